// One notice of the status bar's ticker: a hyperlink showing the notice's
// title that opens its page. The page address comes from the server, so a
// link opens it only when it is a web address; otherwise the title shows
// and clicking it does nothing.
#pragma once

#include <cstddef>
#include <string>

#include "windowlayer/CHyperLink.h"

namespace Views::Bars {

class NoticeLink : public WTL::CHyperLink {
public:
    // A title longer than this (far wider than any screen) is cut to it,
    // ending in "…": the link measures its title once and paints it at every
    // step of the ticker. An untitled notice shows its address, cut the same.
    static constexpr std::size_t kTitleLimit = 1000;

    void SetNotice(const std::wstring& title, const std::wstring& url);
    bool OpensPage() const { return opensPage_; }

    BEGIN_MSG_MAP(NoticeLink)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnInertInput)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnInertInput)
        MESSAGE_HANDLER(WM_CHAR, OnInertInput)
        MESSAGE_HANDLER(WM_SETCURSOR, OnInertInput)
        CHAIN_MSG_MAP(WTL::CHyperLink)
    END_MSG_MAP()

private:
    // The title, or the page's address for a notice without one, cut to
    // kTitleLimit either way.
    std::wstring ShownText(const std::wstring& title, const std::wstring& url) const;
    LRESULT OnInertInput(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    bool opensPage_ = false;
};

}  // namespace Views::Bars
