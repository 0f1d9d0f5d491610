#include "MarketDataStandin.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "foundation/BaseSocket.h"
#include "foundation/IPAddress.h"
#include "foundation/SocketError.h"

namespace MarketDataTesting {
namespace {

using pando::Socket::BaseSocket;

int PortFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

// One request on a connection of its own; the whole reply.
std::string Exchange(int port, const std::string& request)
{
    BaseSocket socket;
    socket.Create();
    pando::Socket::IPAddress loopback;
    pando::Socket::IPAddress::ParseDotted("127.0.0.1", loopback);
    socket.Connect(loopback, static_cast<uint16_t>(port), 10000);
    for (size_t sent = 0; sent < request.size();)
        sent += socket.Send(request.data() + sent, request.size() - sent);
    std::string reply;
    char buffer[4096];
    for (;;) {
        try {
            reply.append(buffer, socket.Receive(buffer, sizeof buffer));
        } catch (const BaseSocket::Exception& error) {
            if (error.code == pando::Socket::kSocketErrorConnectionClosed)
                break;
            throw;
        }
    }
    return reply;
}

} // namespace

MarketDataStandin::MarketDataStandin()
    : port_(PortFromEnvironment("OSTRANE_STANDIN_MARKETDATA_PORT")),
      controlPort_(PortFromEnvironment("OSTRANE_STANDIN_MARKETDATA_CONTROL_PORT"))
{
}

Json::Value MarketDataStandin::Control(const std::string& command, const Json::Value& options)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string body = Json::writeString(writer, options);
    const std::string request = "POST /__standin/" + command + " HTTP/1.1\r\n" +
                                "Host: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n" +
                                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    const std::string reply = Exchange(controlPort_, request);
    const size_t bodyStart = reply.find("\r\n\r\n");
    if (reply.compare(0, 12, "HTTP/1.0 200") != 0 && reply.compare(0, 12, "HTTP/1.1 200") != 0)
        throw std::runtime_error("stand-in control " + command + " failed: " + reply);
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    const std::string json = bodyStart == std::string::npos ? std::string() : reply.substr(bodyStart + 4);
    if (!reader->parse(json.data(), json.data() + json.size(), &value, &errors))
        throw std::runtime_error("stand-in control " + command + ": " + errors);
    return value;
}

bool MarketDataStandin::WaitForLines(const std::string& prefix, int count, int connection)
{
    Json::Value options;
    options["prefix"] = prefix;
    options["count"] = count;
    options["timeout"] = 20;
    if (connection != 0)
        options["connection"] = connection;
    return Control("wait", options)["found"].asBool();
}

std::vector<std::string> MarketDataStandin::Lines(int connection)
{
    Json::Value options(Json::objectValue);
    if (connection != 0)
        options["connection"] = connection;
    std::vector<std::string> lines;
    for (const Json::Value& record : Control("lines", options))
        lines.push_back(record["line"].asString());
    return lines;
}

int MarketDataStandin::ConnectionCount()
{
    return static_cast<int>(Control("connections").size());
}

} // namespace MarketDataTesting
