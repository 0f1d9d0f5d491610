#pragma once
// The signed form of a web-service request: the operation's parameters plus
// the common ones, in key order, each "key=value" joined by "&", closed by
// "signa". Values go out raw (no escaping): the service reads them so and
// signs the same raw text.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Networking {

// Ordered by the keys' code units (ordinal, case-sensitive).
using ParameterMap = std::map<std::wstring, std::wstring>;

// What the form takes from outside the operation.
struct SigningInput {
    std::wstring appKey;
    int64_t tick = 0;            // millisecond tick; its low 32 bits become "ts"
    std::wstring versionNumber;  // "versionNumber"
    std::wstring oauthToken;     // sent only when not empty
};

struct SignedForm {
    std::string body;     // UTF-8, as sent
    std::string logText;  // the same form for the log: secret and personal values and the signature masked, pictures shortened
};

// Picture values travel in the form but stay out of the signature.
bool IsPictureKey(std::wstring_view key);
// The low 32 bits of the tick as a signed decimal (negative once bit 31 is set).
std::wstring TimestampText(int64_t tick);
// The signature over the signature base (the "key=value" texts of the
// signed pairs, in key order, without separators).
std::wstring SignatureOf(std::wstring_view signatureBase);

// params may be null (an operation without parameters of its own).
SignedForm BuildSignedForm(const ParameterMap* params, const SigningInput& input);

} // namespace Networking
