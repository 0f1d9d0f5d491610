#pragma once
// Every request-sending operation of the web service client, with the
// arguments a test calls it with and what must come of it: the path and
// the operation's own form pairs in key order, whether its reply handler
// runs the session-lost check, how it delivers its values, and a reply
// with the summary of the values its callback must receive. The unit test
// answers through a test transport, the loopback test through the stand-in.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "networking/RestApi.h"

namespace Networking::Testing {

// What a callback received, in a form the table can state.
struct Outcome {
    int calls = 0;
    int code = -1;
    std::wstring message;
    std::wstring summary;  // the values, "" when all are empty
};

enum class Delivery {
    kStandard,     // values read on success only, callback for every code
    kStoreFirst,   // standard, and a success writes the session first
    kTakeFirst,    // values read whatever the code
    kSuccessOnly,  // callback on success only
};

struct OperationCase {
    const char* name;
    std::function<int(RestApi&, Outcome&)> call;
    std::string path;
    // The operation's own pairs in key order, as sent with kTableToken.
    std::vector<std::pair<std::string, std::string>> form;
    bool checksSession;
    Delivery delivery;
    // A success's "resData" and the summary of the values it gives.
    std::string replyData;
    std::wstring replySummary;
    // The summary when no value is read (the login and the registration
    // pass the client's tokens "tok" and "ref").
    std::wstring emptySummary;
    // What the stand-in answers the request with, as it starts.
    int standinCode;
};

// The session the table's operations run with.
inline constexpr const wchar_t* kTableToken = L"tok";
inline constexpr const wchar_t* kTableRefreshToken = L"ref";

// The gateway digest of the payment password "112233" with kTableToken:
// MD5(MD5("112233") + "tok"), computed apart from the client.
inline constexpr const char* kTableGatewayDigest = "051852DDFF9EE66008300B03D3B0002B";

const std::vector<OperationCase>& OperationTable();

// The form value the client must send for a table value in a session with
// the given token: the table's own value with kTableToken; with another
// token (the stand-in's sessions) the gateway digest is that token's.
std::string ExpectedFormValue(const std::string& value, const std::wstring& oauthToken);

// Every pair of a raw form as the service reads them (split on "&", each at
// its first "="), in the order sent.
std::vector<std::pair<std::string, std::string>> AllPairs(const std::string& body);

// The pairs of a raw form as the service reads them (split on "&", each at
// its first "="), without the common parameters and the signature.
std::vector<std::pair<std::string, std::string>> OwnPairs(const std::string& body);

} // namespace Networking::Testing
