// Utils::CAccountListMgr: the remembered login accounts of "accounts.dat" in
// the profile's data folder, offered by the login dialog and the trade
// window's lock panel.
//
// The file: UTF-8 lines "account?password" ended by CR LF, the most recently
// saved account last. The trade window reads the accounts (the text before
// the first "?") on its own, so that part never changes. A remembered
// password is written protected for the current user (CryptProtectData) as
// "{DPAPI}" and base64; older clients wrote it as typed, which is still
// read. A protected password that cannot be opened (another user, another
// machine, a damaged file) reads as none. A line without "?" is not an
// account line and is left out.
//
// In memory `lines` hold "account?password" with the password as typed
// (empty when none is remembered); only the file holds the protected form.
#pragma once

#include <string>
#include <vector>

namespace Utils {

class CAppProfile;

class CAccountListMgr {
public:
    static constexpr const char* kFileName = "accounts.dat";
    // Tells a protected password apart from a plain one of an older client.
    static constexpr const wchar_t* kProtectedMarker = L"{DPAPI}";

    std::vector<std::wstring> lines;

    // Replaces the lines with those of the profile's "accounts.dat" (none when
    // the file is missing); false when the file cannot be read.
    bool ReadAccountFile(const CAppProfile& profile);
    // Writes the lines whole, passwords protected; false when it fails.
    bool WriteAccountFile(const CAppProfile& profile) const;

    int AccountCount() const { return static_cast<int>(lines.size()); }
    // The account and password of line `index`; false (outputs untouched)
    // for an index outside the lines.
    bool GetAccount(int index, std::wstring& account, std::wstring& password) const;
    // The password of the first line of the account; untouched when the
    // account is not remembered.
    void FindPassword(const std::wstring& account, std::wstring& password) const;
    // Moves the account to the end with this password (empty: none kept).
    // An account containing "?" is not remembered.
    void AddAccount(const std::wstring& account, const std::wstring& password);
    void RemoveAccount(const std::wstring& account);

    // A line split at its first "?"; false when it has none.
    static bool SplitLine(const std::wstring& line, std::wstring& account, std::wstring& password);

    // The password as the file keeps it, and back (a plain password reads as
    // it stands; a marked one that cannot be opened reads as empty).
    static std::wstring ProtectPassword(const std::wstring& password);
    static std::wstring OpenPassword(const std::wstring& stored);

private:
    int FindLine(const std::wstring& account) const;
};

}  // namespace Utils
