// Opens a web page in the browser the user chose for http addresses, or in
// Internet Explorer when no choice can be read (the mall page goes this
// way). Every opening goes through ATL::ShellOpen.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace Views::Bars {

// Where Windows records the user's browser for http addresses.
inline constexpr const wchar_t* kHttpUserChoiceKey =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice\\";

// The "Progid" value under root\path, read-only; nothing when the key
// cannot be opened or the value cannot be read as text.
std::optional<std::wstring> ReadBrowserProgid(HKEY root, const wchar_t* path);

// Logs "open url ... with ..." (the address without its query) and opens
// the address; false when it is not
// a web address (logged, not opened) or the shell reports a failure.
bool OpenUrlInBrowser(const std::wstring& url);

}  // namespace Views::Bars
