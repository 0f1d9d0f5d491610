// gui_probe: looks at the windows of the running client from outside and
// acts on them, for the GUI tests. Output is JSON, one object per line.
//
//   gui_probe list [--pid N] [--title TEXT]     the window trees of the top-level windows
//   gui_probe find --title TEXT [--timeout-ms N]  waits for a top-level window
//   gui_probe messagebox [--timeout-ms N]        the open message box: caption, text, buttons
//   gui_probe click (--hwnd 0x.. | --title TEXT --id N)   presses a button
//   gui_probe settext --hwnd 0x.. --text TEXT     sets a control's text (WM_SETTEXT)
//   gui_probe close --title TEXT                 asks a top-level window to close
//
// Exit code 0 on success, 1 when nothing matched, 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Converts in two calls: the first measures the bytes needed, the second fills a string of that
// size. The length is passed explicitly, so no terminator is counted into the result.
std::string Utf8(const std::wstring& text)
{
    // A source length of zero is an error to WideCharToMultiByte, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Escapes the UTF-8 bytes one at a time and returns the value with its quotes. Bytes of multi-byte
// characters pass through unchanged, which is valid because JSON text may carry UTF-8 directly.
std::string JsonString(const std::wstring& text)
{
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Without the cast, a byte from 0x80 up would be negative where char is signed, and
            // would be escaped as a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Returns the value already quoted, as a JSON string: a handle of 0x1a2b gives "0x1a2b" and null
// gives "0x0". Parse reads the same form back for --hwnd.
std::string Hex(const void* value)
{
    char text[32];
    std::snprintf(text, sizeof text, "\"0x%llx\"", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(value)));
    return text;
}

// Goes straight to the standard output handle, so the C runtime neither buffers the line nor turns
// its newline into CR LF.
void WriteLine(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring TextOf(HWND window)
{
    // Through the window's own procedure, so owner-drawn and other-process
    // windows answer too; bounded so a hung window cannot stop the probe.
    DWORD_PTR length = 0;
    // The length and the text are two separate messages with 2 seconds each, so one window can
    // hold the probe for about 4 seconds. A failure here is reported as empty text.
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
        return L"";
    }
    // One extra unit holds the terminator. The zero fill means that a second message which fails
    // or times out leaves an empty string.
    std::vector<wchar_t> buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                          2000, &copied);
    return std::wstring(buffer.data());
}

// The title a window keeps, read without a message, so that a busy window
// of any other program under the same Wine server cannot hold a search up.
std::wstring TitleOf(HWND window)
{
    // At most 511 characters fit beside the terminator; a longer title arrives cut and cannot
    // equal a longer --title text.
    wchar_t title[512] = {};
    ::InternalGetWindowText(window, title, 512);
    return title;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// Builds one JSON object for one window. The position is in screen coordinates, and the depth is
// whatever the caller passes, 0 for a top-level window. Reading the text sends messages to the
// window, so this can take as long as TextOf does.
std::string Describe(HWND window, int depth)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "\"id\":%d,\"rect\":[%ld,%ld,%ld,%ld],\"visible\":%s,\"enabled\":%s,\"pid\":%lu,\"depth\":%d",
                  ::GetDlgCtrlID(window), rect.left, rect.top, rect.right, rect.bottom,
                  ::IsWindowVisible(window) ? "true" : "false", ::IsWindowEnabled(window) ? "true" : "false",
                  static_cast<unsigned long>(pid), depth);
    // GA_PARENT names the desktop as the parent of a top-level window; it is turned into null so
    // that the output shows "0x0" for a root.
    HWND parent = ::GetAncestor(window, GA_PARENT);
    if (parent == ::GetDesktopWindow()) {
        parent = nullptr;
    }
    return "{\"hwnd\":" + Hex(window) + ",\"parent\":" + Hex(parent) + ",\"class\":" + JsonString(ClassOf(window)) +
           ",\"text\":" + JsonString(TextOf(window)) + "," + numbers + "}";
}

// The parsed command line. A pid of 0 means any process and a timeout of 0 means a single try. The
// two flags tell an option given with empty text from one not given at all, since both leave the
// string empty.
struct Options {
    std::wstring command;
    DWORD pid = 0;
    bool hasTitle = false;
    std::wstring title;
    HWND hwnd = nullptr;
    int id = -1;
    DWORD timeoutMs = 0;
    bool hasText = false;
    std::wstring text;
};

// Collects the top-level windows that pass the given filters, hidden ones included. The title must
// match exactly, and with neither --pid nor --title nothing is filtered out.
std::vector<HWND> TopLevelWindows(const Options& options)
{
    struct Search {
        const Options* options;
        std::vector<HWND> found;
    } search{&options, {}};
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(window, &pid);
            // Returning TRUE skips this window and goes on with the enumeration; FALSE would end
            // it.
            if (s->options->pid != 0 && pid != s->options->pid) return TRUE;
            if (s->options->hasTitle && TitleOf(window) != s->options->title) return TRUE;
            s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Writes a window before its children, depth first, so a reader can rebuild the tree from the
// order and the depth numbers.
void ListTree(HWND window, int depth)
{
    WriteLine(Describe(window, depth));
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ListTree(child, depth + 1);
    }
}

// Calls the test about every 100 ms until it succeeds or the time is up. The test comes before the
// clock check, so a timeout of 0 still makes one attempt. The caller's callable keeps what it
// found, and the callers here look at that instead of the result.
template <class Found>
bool WaitFor(DWORD timeoutMs, Found found)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (found()) {
            return true;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it gives 0x20, or 32 ms.
        if (::GetTickCount() - start >= timeoutMs) {
            return false;
        }
        ::Sleep(100);
    }
}

int List(const Options& options)
{
    const std::vector<HWND> windows = TopLevelWindows(options);
    for (HWND window : windows) {
        ListTree(window, 0);
    }
    return windows.empty() ? 1 : 0;
}

// Unlike the list command, this passes over hidden windows, so a window created but not yet shown
// keeps the wait going.
int Find(const Options& options)
{
    HWND found = nullptr;
    WaitFor(options.timeoutMs, [&] {
        for (HWND window : TopLevelWindows(options)) {
            if (::IsWindowVisible(window)) {
                found = window;
                return true;
            }
        }
        return false;
    });
    if (found == nullptr) {
        return 1;
    }
    WriteLine(Describe(found, 0));
    return 0;
}

// A message box is a dialog of class "#32770" whose text is the static 0xFFFF.
HWND FindMessageBox()
{
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            // The class alone is shared by ordinary dialogs, so the static with this id is what
            // tells a message box apart.
            if (ClassOf(window) == L"#32770" && ::IsWindowVisible(window) && ::GetDlgItem(window, 0xFFFF) != nullptr) {
                *reinterpret_cast<HWND*>(context) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Reports the first visible message box found on the desktop; --pid and --title do not narrow the
// search.
int MessageBoxInfo(const Options& options)
{
    HWND box = nullptr;
    WaitFor(options.timeoutMs, [&] { return (box = FindMessageBox()) != nullptr; });
    if (box == nullptr) {
        return 1;
    }
    std::string buttons;
    // Walks the direct children and keeps the visible buttons, each with its handle and id, so
    // that a following click command can press one by --hwnd.
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Button" && ::IsWindowVisible(child)) {
            char id[16];
            std::snprintf(id, sizeof id, "%d", ::GetDlgCtrlID(child));
            buttons += std::string(buttons.empty() ? "" : ",") + "{\"hwnd\":" + Hex(child) + ",\"id\":" + id +
                       ",\"text\":" + JsonString(TextOf(child)) + "}";
        }
    }
    WriteLine("{\"hwnd\":" + Hex(box) + ",\"caption\":" + JsonString(TextOf(box)) + ",\"text\":" +
              JsonString(TextOf(::GetDlgItem(box, 0xFFFF))) + ",\"buttons\":[" + buttons + "]}");
    return 0;
}

// A popup menu is a top-level window of class "#32768" while it is shown.
int PopupMenu(const Options& options)
{
    HWND menu = nullptr;
    // The search is repeated as a whole on each try, since the menu window may appear at any
    // moment during the wait.
    WaitFor(options.timeoutMs, [&] {
        ::EnumWindows(
            [](HWND window, LPARAM context) -> BOOL {
                if (ClassOf(window) == L"#32768" && ::IsWindowVisible(window)) {
                    *reinterpret_cast<HWND*>(context) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&menu));
        return menu != nullptr;
    });
    if (menu == nullptr) {
        return 1;
    }
    WriteLine(Describe(menu, 0));
    return 0;
}

// A given handle wins over a title. With a title, the first matching window that has a control
// with the id supplies the target. The click is posted, not sent, so the probe returns at once
// even if the button opens a modal dialog; exit code 0 means posted, not handled.
int Click(const Options& options)
{
    HWND target = options.hwnd;
    if (target == nullptr && options.hasTitle) {
        for (HWND window : TopLevelWindows(options)) {
            if (HWND item = ::GetDlgItem(window, options.id)) {
                target = item;
                break;
            }
        }
    }
    if (target == nullptr || !::IsWindow(target)) {
        return 1;
    }
    ::PostMessageW(target, BM_CLICK, 0, 0);
    return 0;
}

// Text with characters a keyboard map lacks cannot be typed reliably;
// it is put in as a whole.
int SetText(const Options& options)
{
    // An empty --text is accepted and clears the control; leaving the option out is a failure. The
    // message is sent, not posted, because it carries a pointer that the system copies into the
    // other process during the call.
    if (options.hwnd == nullptr || !::IsWindow(options.hwnd) || !options.hasText) {
        return 1;
    }
    ::SendMessageW(options.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(options.text.c_str()));
    return 0;
}

// Posts the request to each matching window, not just the first. Success means that a window
// matched; the window may still refuse to close or ask first.
int Close(const Options& options)
{
    const std::vector<HWND> windows = TopLevelWindows(options);
    for (HWND window : windows) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return windows.empty() ? 1 : 0;
}

bool Parse(int argc, wchar_t** argv, Options& options)
{
    if (argc < 2) {
        return false;
    }
    options.command = argv[1];
    // Options come in pairs of name and value after the command. A repeated option overwrites the
    // earlier value.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::wstring name = argv[i];
        const wchar_t* value = argv[i + 1];
        if (name == L"--pid") {
            options.pid = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
        } else if (name == L"--title") {
            options.hasTitle = true;
            options.title = value;
        } else if (name == L"--hwnd") {
            // Base 16 accepts the digits with or without the 0x prefix, so a handle can be pasted
            // from the probe's own output.
            options.hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(value, nullptr, 16)));
        } else if (name == L"--id") {
            options.id = static_cast<int>(std::wcstol(value, nullptr, 10));
        } else if (name == L"--text") {
            options.hasText = true;
            options.text = value;
        } else if (name == L"--timeout-ms") {
            options.timeoutMs = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// The wide entry point receives the arguments as UTF-16, so titles and texts outside the ANSI code
// page arrive whole. Parse does not judge the command name; an unknown one falls through to the
// end. Messages go to stderr, which keeps stdout pure JSON.
int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs("usage: gui_probe list|find|messagebox|popupmenu|click|settext|close [options]\n", stderr);
        return 2;
    }
    if (options.command == L"list") return List(options);
    if (options.command == L"find") return Find(options);
    if (options.command == L"messagebox") return MessageBoxInfo(options);
    if (options.command == L"popupmenu") return PopupMenu(options);
    if (options.command == L"click") return Click(options);
    if (options.command == L"settext") return SetText(options);
    if (options.command == L"close") return Close(options);
    std::fputs("unknown command\n", stderr);
    return 2;
}
