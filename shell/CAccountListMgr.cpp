/*
 * Keeps the remembered accounts as "account?password" lines, in the order they were added. In
 * memory the passwords are readable text; in the file they are encrypted by the Windows data
 * protection API, written as base64 behind a marker. ReadAccountFile decrypts on the way in and
 * WriteAccountFile encrypts on the way out, so the lookups and changes between them work on the
 * lines alone. Adding or removing an account changes only memory until WriteAccountFile is called.
 */
#include "shell/CAccountListMgr.h"

#include <windows.h>

#include <wincrypt.h>

#include <string_view>

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "foundation/Base64.h"
#include "foundation/TextConversion.h"

namespace Utils {
namespace {

// The first one in a line ends the account name. A password may contain more of them, an account
// may not: "ann?p?1" is account "ann" with password "p?1".
constexpr wchar_t kSeparator = L'?';
constexpr std::size_t kBase64LineLength = 64;

// Base64 as one line: the encoder breaks its output every 64 characters.
std::string EncodeOneLine(const BYTE* bytes, DWORD count)
{
    std::string text = pando::Utility::Base64Encode(bytes, count);
    std::erase(text, '\n');
    return text;
}

// The decoder reads lines of at most 64 characters: break the text again.
// Empty when the text is not base64.
std::string DecodeOneLine(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
                            std::string::npos) {
        return {};
    }
    std::string wrapped;
    // Text of 150 characters becomes lines of 64, 64 and 22; substr stops at the end of the text
    // by itself.
    for (std::size_t at = 0; at < text.size(); at += kBase64LineLength) {
        wrapped += text.substr(at, kBase64LineLength);
        wrapped += '\n';
    }
    // Base64 carries 3 bytes in 4 characters, so a buffer as long as the text is large enough: 8
    // characters hold at most 6 bytes. count enters as the buffer size and is then used as the
    // decoded length.
    std::string bytes(text.size(), '\0');
    std::size_t count = bytes.size();
    pando::Utility::Base64Decode(wrapped, reinterpret_cast<unsigned char*>(bytes.data()), count);
    bytes.resize(count);
    return bytes;
}

// Owns the buffer that the data protection calls allocate for their output and that the caller
// must release with LocalFree. A blob that was never filled holds null, which LocalFree accepts.
// Copying is barred because two owners would free the same buffer.
class LocalBlob {
public:
    LocalBlob() = default;
    ~LocalBlob() { ::LocalFree(blob.pbData); }
    LocalBlob(const LocalBlob&) = delete;
    LocalBlob& operator=(const LocalBlob&) = delete;
    DATA_BLOB blob{};
};

}  // namespace

bool CAccountListMgr::ReadAccountFile(const CAppProfile& profile)
{
    std::vector<std::wstring> fileLines;
    // The file is read before the old lines are cleared, so a failed read leaves the accounts in
    // memory as they were.
    if (!profile.ReadLines(kFileName, fileLines)) {
        return false;
    }
    lines.clear();
    for (const std::wstring& line : fileLines) {
        std::wstring account;
        std::wstring stored;
        if (SplitLine(line, account, stored)) {
            lines.push_back(account + kSeparator + OpenPassword(stored));
        }
    }
    return true;
}

bool CAccountListMgr::WriteAccountFile(const CAppProfile& profile) const
{
    std::vector<std::wstring> fileLines;
    fileLines.reserve(lines.size());
    for (const std::wstring& line : lines) {
        std::wstring account;
        std::wstring password;
        SplitLine(line, account, password);
        // A password that cannot be protected comes back empty, so the line is written as "ann?"
        // and the account survives without its password.
        fileLines.push_back(account + kSeparator + ProtectPassword(password));
    }
    return profile.WriteLines(kFileName, fileLines);
}

bool CAccountListMgr::GetAccount(int index, std::wstring& account, std::wstring& password) const
{
    if (index < 0 || index >= AccountCount()) {
        return false;
    }
    std::wstring lineAccount;
    std::wstring linePassword;
    SplitLine(lines[static_cast<std::size_t>(index)], lineAccount, linePassword);
    account = lineAccount;
    password = linePassword;
    return true;
}

// An unknown account leaves password untouched, so the caller has to set it to a sensible value
// beforehand.
void CAccountListMgr::FindPassword(const std::wstring& account, std::wstring& password) const
{
    const int index = FindLine(account);
    if (index >= 0) {
        std::wstring ignored;
        GetAccount(index, ignored, password);
    }
}

void CAccountListMgr::AddAccount(const std::wstring& account, const std::wstring& password)
{
    // Removing first replaces an existing entry and moves the account to the end of the list. For
    // a name containing the separator this finds nothing, since the names compared end before the
    // first separator.
    RemoveAccount(account);
    if (account.find(kSeparator) != std::wstring::npos) {
        return;  // its line could not be read back as this account
    }
    lines.push_back(account + kSeparator + password);
}

void CAccountListMgr::RemoveAccount(const std::wstring& account)
{
    const int index = FindLine(account);
    if (index >= 0) {
        lines.erase(lines.begin() + index);
    }
}

// Without a separator the whole line becomes the account, the password is emptied and the result
// is false; ReadAccountFile and FindLine skip such a line.
bool CAccountListMgr::SplitLine(const std::wstring& line, std::wstring& account, std::wstring& password)
{
    const std::size_t separator = line.find(kSeparator);
    if (separator == std::wstring::npos) {
        account = line;
        password.clear();
        return false;
    }
    account = line.substr(0, separator);
    password = line.substr(separator + 1);
    return true;
}

std::wstring CAccountListMgr::ProtectPassword(const std::wstring& password)
{
    if (password.empty()) {
        return {};
    }
    // A named UTF-8 copy, as the call needs a byte buffer and the copy is wiped right after it,
    // whether or not encryption succeeded.
    std::string plain = pando::Utility::WideToUtf8(password);
    DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())};
    LocalBlob output;
    const BOOL protectedOk =
        ::CryptProtectData(&input, L"Ostrane", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob);
    ::SecureZeroMemory(plain.data(), plain.size());
    if (!protectedOk) {
        // Never fall back to the plain text: the account is kept without it.
        g_logger.Write("accounts: the password cannot be protected (" + std::to_string(::GetLastError()) + ")");
        return {};
    }
    // The marker is what lets OpenPassword tell an encrypted password from one stored as plain
    // text.
    return kProtectedMarker + pando::Utility::Utf8ToWide(EncodeOneLine(output.blob.pbData, output.blob.cbData));
}

std::wstring CAccountListMgr::OpenPassword(const std::wstring& stored)
{
    const std::wstring_view marker(kProtectedMarker);
    // Text without the marker is taken as the password itself; the next WriteAccountFile stores it
    // encrypted.
    if (!stored.starts_with(marker)) {
        return stored;
    }
    // Protected by another user or on another machine (the data folder may
    // roam), or damaged: no password is remembered, the user types it.
    std::string bytes = DecodeOneLine(pando::Utility::WideToUtf8(stored.substr(marker.size())));
    if (bytes.empty()) {
        return {};
    }
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    LocalBlob output;
    if (!::CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob)) {
        g_logger.Write("accounts: a remembered password cannot be opened (" + std::to_string(::GetLastError()) + ")");
        return {};
    }
    // The decrypted bytes have no terminating zero, so the length has to come from cbData.
    std::string plain(reinterpret_cast<const char*>(output.blob.pbData), output.blob.cbData);
    ::SecureZeroMemory(output.blob.pbData, output.blob.cbData);
    std::wstring password = pando::Utility::Utf8ToWide(plain);
    ::SecureZeroMemory(plain.data(), plain.size());
    return password;
}

// Gives the index of the first line whose account matches exactly, case included, or -1.
int CAccountListMgr::FindLine(const std::wstring& account) const
{
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::wstring lineAccount;
        std::wstring password;
        if (SplitLine(lines[index], lineAccount, password) && lineAccount == account) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

}  // namespace Utils
