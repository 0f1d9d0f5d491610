#pragma once
// The test's side of the stand-in market-data server (tests/standin/
// marketdata.py): its ports, from the environment that tests/standin/
// run_with.py --marketdata sets up, and its control paths, spoken over a
// plain HTTP/1.1 request on the program's own sockets (no HTTP library is
// needed, so the host build can use it as well).

#include <string>
#include <vector>

#include <json/json.h>

namespace MarketDataTesting {

class MarketDataStandin {
public:
    // Ports 0 when the program runs without a stand-in.
    MarketDataStandin();

    bool Running() const { return port_ != 0 && controlPort_ != 0; }
    int Port() const { return port_; }

    // POSTs the options to /__standin/<command>; the reply's JSON value.
    // Throws std::runtime_error when the control fails.
    Json::Value Control(const std::string& command, const Json::Value& options = Json::Value(Json::objectValue));

    // Waits (at most 20 s) until `count` lines beginning with `prefix` have
    // arrived on the connection (any connection when 0); false on time-out.
    bool WaitForLines(const std::string& prefix, int count = 1, int connection = 0);
    // The texts of every line received on the connection (any when 0).
    std::vector<std::string> Lines(int connection = 0);
    int ConnectionCount();

private:
    int port_ = 0;
    int controlPort_ = 0;
};

} // namespace MarketDataTesting
