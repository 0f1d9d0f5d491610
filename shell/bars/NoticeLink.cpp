#include "shell/bars/NoticeLink.h"

#include "foundation/TextCut.h"
#include "shell/bars/SiteAddresses.h"

namespace Views::Bars {

void NoticeLink::SetNotice(const std::wstring& title, const std::wstring& url)
{
    opensPage_ = IsOpenableWebAddress(url);
    SetLabel(ShownText(title, url).c_str());
    SetHyperLink(opensPage_ ? url.c_str() : L"");
}

std::wstring NoticeLink::ShownText(const std::wstring& title, const std::wstring& url) const
{
    // Without a label a hyperlink paints its address whole: an untitled
    // notice gets its address as the label, cut like any title.
    const std::wstring& shown = title.empty() && opensPage_ ? url : title;
    return pando::Utility::CutText(shown, kTitleLimit);
}

LRESULT NoticeLink::OnInertInput(UINT message, WPARAM, LPARAM, BOOL& handled)
{
    // A link with a page behaves as any hyperlink.
    if (opensPage_) {
        handled = FALSE;
        return 0;
    }
    if (message == WM_SETCURSOR) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    return 0;
}

}  // namespace Views::Bars
