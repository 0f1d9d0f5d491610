#include "SignedForm.h"

#include "FormEncoding.h"
#include "SecretMasking.h"
#include "foundation/TextConversion.h"

namespace Networking {
namespace {

// Shared with the web service and never sent.
constexpr std::string_view kSigningSecret = "A983BB1848B22C4ECD18E816D486984E";

constexpr size_t kPictureLogLength = 16;

std::wstring LogValue(const std::wstring& key, const std::wstring& value)
{
    // A picture's start (its file header) and length tell what was sent.
    if (IsPictureKey(key))
        return value.size() > kPictureLogLength
            ? value.substr(0, kPictureLogLength) + L"...(" + std::to_wstring(value.size()) + L")"
            : value;
    const KeyMasking masking = MaskingOf(key);
    if (masking != KeyMasking::kShown)
        return pando::Utility::Utf8ToWide(MaskedValue(masking, pando::Utility::WideToUtf8(value)));
    return value;
}

ParameterMap WithCommonParameters(const ParameterMap* params, const SigningInput& input)
{
    ParameterMap all = params ? *params : ParameterMap();
    all[L"appkey"] = input.appKey;
    all[L"ts"] = TimestampText(input.tick);
    all[L"mobileType"] = L"windows";
    all[L"versionNumber"] = input.versionNumber;
    if (!input.oauthToken.empty())
        all[L"oauthToken"] = input.oauthToken;
    return all;
}

} // namespace

bool IsPictureKey(std::wstring_view key)
{
    return key == L"bankPic" || key == L"idPic" || key == L"bankCardPic" || key == L"idHandPic"
        || key == L"idBackPic";
}

std::wstring TimestampText(int64_t tick)
{
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(tick));
    return std::to_wstring(static_cast<int32_t>(low));
}

std::wstring SignatureOf(std::wstring_view signatureBase)
{
    const std::string firstDigest = Md5LowerHex(pando::Utility::WideToUtf8(signatureBase));
    return Md5Hex(pando::Utility::Utf8ToWide(firstDigest + std::string(kSigningSecret)));
}

SignedForm BuildSignedForm(const ParameterMap* params, const SigningInput& input)
{
    std::wstring form;
    std::wstring logForm;
    std::wstring signatureBase;
    for (const auto& [key, value] : WithCommonParameters(params, input)) {
        form += key + L"=" + value + L"&";
        logForm += key + L"=" + LogValue(key, value) + L"&";
        if (!IsPictureKey(key))
            signatureBase += key + L"=" + value;
    }
    form += L"signa=" + SignatureOf(signatureBase);
    // The signature is a digest over every other value, the password digest
    // included, and a secret built into the program: beside the other pairs
    // of the line it would let a reader of the log try passwords offline.
    logForm += L"signa=" + std::wstring(kMaskedValue.begin(), kMaskedValue.end());
    return {pando::Utility::WideToUtf8(form), pando::Utility::WideToUtf8(logForm)};
}

} // namespace Networking
