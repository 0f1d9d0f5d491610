// The status bar's scrolling row of notices. Each notice is a NoticeLink
// on the host window (the ticker static); every step moves the shown links
// leftwards by speed x elapsed time, parks the links that left the area for
// reuse and lets further notices enter on the right, 20 pixels apart,
// cycling through the list for ever. The ticker owns its links.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "networking/NoticeItem.h"
#include "shell/bars/NoticeLink.h"
#include "shell/bars/TickerGeometry.h"

namespace Views::Bars {

class NoticeTicker {
public:
    NoticeTicker() = default;
    ~NoticeTicker();
    NoticeTicker(const NoticeTicker&) = delete;
    NoticeTicker& operator=(const NoticeTicker&) = delete;

    HWND host = nullptr;
    float speed = kTickerSpeed;
    COLORREF linkColour = 0x999999;

    // Replaces the notices; the next to enter is the first. The step clock
    // starts now.
    void SetNotices(const std::list<Networking::NoticeItem>& notices);
    bool HasNotices() const { return !notices_.empty(); }

    // One step of the scroll (the ticker timer's tick).
    void Step();
    // The mouse rests on the ticker: nothing moves, and the next step
    // counts from now.
    void Pause();
    // The host was resized: take its new area and re-centre the shown
    // links vertically, leaving them where they are horizontally.
    void Relayout();
    // Destroys every link and forgets the notices.
    void Reset();

    const TickerBox& Area() const { return area_; }
    bool PointInArea(POINT clientPoint) const;

    // What is in view, left to right (for the status bar's tests).
    struct ShownLink {
        std::wstring title;
        TickerBox box;
        HWND window = nullptr;
    };
    std::vector<ShownLink> ShownLinks() const;
    size_t IdleLinkCount() const { return idleLinks_.size(); }

private:
    using LinkList = std::list<std::unique_ptr<NoticeLink>>;

    TickerBox BoxInHost(HWND link) const;
    void MoveLink(HWND link, const TickerBox& box) const;
    // Moves the shown links by dx and parks those that left; returns the
    // right edge of the rightmost link still shown (0 when none is).
    int ScrollShownLinks(int dx);
    void Park(LinkList::iterator link);
    void FillFrom(int lastRight);
    NoticeLink& TakeLink();
    const Networking::NoticeItem& TakeNextNotice();

    LinkList idleLinks_;
    LinkList shownLinks_;
    std::vector<Networking::NoticeItem> notices_;
    size_t nextNotice_ = 0;
    int64_t lastStepTick_ = 0;
    TickerBox area_;
};

}  // namespace Views::Bars
