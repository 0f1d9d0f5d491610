/*
 * Runs the ticker on two lists of links, shown and idle, between which Park and TakeLink move list
 * nodes, so windows are reused instead of recreated. Step turns the time since lastStepTick_ into
 * a distance, scrolls the shown links and, if the right end has room, lets FillFrom add more. New
 * links join the back of shownLinks_, which keeps that list in left-to-right order. The host must
 * be set and Relayout called before the first Step, because area_ is taken there.
 */
#include "shell/bars/NoticeTicker.h"

#include "foundation/Clock.h"

namespace Views::Bars {

namespace {

constexpr DWORD kLinkStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// However narrow the links, one step never creates more than this many.
constexpr int kMostLinksPerStep = 1000;

}  // namespace

NoticeTicker::~NoticeTicker()
{
    Reset();
}

void NoticeTicker::SetNotices(const std::list<Networking::NoticeItem>& notices)
{
    // Links already on screen keep their old titles; the new list is used as further links enter.
    // The index restarts because the new list may be shorter.
    notices_.assign(notices.begin(), notices.end());
    nextNotice_ = 0;
    lastStepTick_ = pando::Utility::GetMilliseconds();
}

void NoticeTicker::Pause()
{
    lastStepTick_ = pando::Utility::GetMilliseconds();
}

void NoticeTicker::Step()
{
    if (notices_.empty() || host == nullptr)
        return;
    const int64_t now = pando::Utility::GetMilliseconds();
    // A clock that went backwards counts as no time; the unsigned cast would otherwise turn the
    // negative difference into a huge one.
    const uint64_t elapsed = now > lastStepTick_ ? static_cast<uint64_t>(now - lastStepTick_) : 0;
    lastStepTick_ = now;
    const int lastRight = ScrollShownLinks(TickerStepPixels(speed, elapsed));
    if (TickerNeedsAnotherLink(lastRight, area_))
        FillFrom(lastRight);
}

int NoticeTicker::ScrollShownLinks(int dx)
{
    // Since the list runs left to right, the last link kept is the rightmost one. With none left,
    // 0 makes the row start again from the host's left edge.
    int lastRight = 0;
    for (auto link = shownLinks_.begin(); link != shownLinks_.end();) {
        const TickerBox box = MoveTickerBox(BoxInHost((*link)->m_hWnd), dx);
        if (!TickerBoxInArea(box, area_)) {
            // The iterator advances before parking: the splice carries the node into idleLinks_,
            // and stepping on from there would walk the wrong list.
            const auto parked = link++;
            Park(parked);
            continue;
        }
        MoveLink((*link)->m_hWnd, box);
        lastRight = box.right;
        ++link;
    }
    return lastRight;
}

void NoticeTicker::Park(LinkList::iterator link)
{
    HWND window = (*link)->m_hWnd;
    ::ShowWindow(window, SW_HIDE);
    ::SendMessageW(window, WM_KILLFOCUS, 0, 0);
    idleLinks_.splice(idleLinks_.end(), shownLinks_, link);
}

// Each pass takes the next notice, fits a link to it and appends it to the row. It relies on
// notices_ not being empty, which Step has checked.
void NoticeTicker::FillFrom(int lastRight)
{
    for (int made = 0; made < kMostLinksPerStep && TickerNeedsAnotherLink(lastRight, area_); ++made) {
        const Networking::NoticeItem& notice = TakeNextNotice();
        NoticeLink& link = TakeLink();
        link.SetNotice(notice.title, notice.url);
        // The link gets the whole area before it is measured; a new one was created with an empty
        // rectangle and a reused one still has the size of its former title.
        MoveLink(link.m_hWnd, area_);
        SIZE ideal{};
        link.GetIdealSize(ideal);
        const TickerBox box = PlaceEnteringLink(lastRight, area_, ideal.cx, ideal.cy);
        MoveLink(link.m_hWnd, box);
        // A reused link was hidden when parked, so it is shown once it stands in its final place.
        link.ShowWindow(SW_SHOW);
        lastRight = box.right;
    }
}

// Returns a link already at the back of shownLinks_, taken from the idle ones if possible. The
// reference stays valid while the list owns the link.
NoticeLink& NoticeTicker::TakeLink()
{
    if (!idleLinks_.empty()) {
        shownLinks_.splice(shownLinks_.end(), idleLinks_, idleLinks_.begin());
        return *shownLinks_.back();
    }
    auto link = std::make_unique<NoticeLink>();
    const RECT nowhere{};
    link->Create(host, nowhere, nullptr, kLinkStyle);
    link->SetHyperLinkExtendedStyle(WTL::HLINK_UNDERLINEHOVER);
    link->m_clrLink = linkColour;
    link->m_clrVisited = linkColour;
    link->UpdateWindow();
    shownLinks_.push_back(std::move(link));
    return *shownLinks_.back();
}

// Must not be called with an empty list. With three notices the indices run 0, 1, 2, 0; the
// reference points into notices_ and lasts until the list is replaced or cleared.
const Networking::NoticeItem& NoticeTicker::TakeNextNotice()
{
    if (nextNotice_ >= notices_.size())
        nextNotice_ = 0;
    const Networking::NoticeItem& notice = notices_[nextNotice_];
    ++nextNotice_;
    if (nextNotice_ >= notices_.size())
        nextNotice_ = 0;
    return notice;
}

void NoticeTicker::Relayout()
{
    RECT client{};
    if (host != nullptr)
        ::GetClientRect(host, &client);
    area_ = TickerBox{client.left, client.top, client.right, client.bottom};
    for (const auto& link : shownLinks_)
        MoveLink(link->m_hWnd, RecentreTickerBox(BoxInHost(link->m_hWnd), area_));
}

// Both lists are joined so that one loop covers every link. Windows are destroyed before their
// objects are freed, because a live window would still send messages to its object.
void NoticeTicker::Reset()
{
    idleLinks_.splice(idleLinks_.end(), shownLinks_);
    for (const auto& link : idleLinks_) {
        if (link->m_hWnd != nullptr)
            link->DestroyWindow();
    }
    idleLinks_.clear();
    notices_.clear();
    nextNotice_ = 0;
}

// Right and bottom edges are exclusive, as in Windows rectangles.
bool NoticeTicker::PointInArea(POINT clientPoint) const
{
    return clientPoint.x >= area_.left && clientPoint.x < area_.right && clientPoint.y >= area_.top &&
           clientPoint.y < area_.bottom;
}

std::vector<NoticeTicker::ShownLink> NoticeTicker::ShownLinks() const
{
    std::vector<ShownLink> shown;
    for (const auto& link : shownLinks_)
        shown.push_back(ShownLink{link->GetLabel().GetStdString(), BoxInHost(link->m_hWnd), link->m_hWnd});
    return shown;
}

TickerBox NoticeTicker::BoxInHost(HWND link) const
{
    // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates. The rectangle is therefore mapped as two points.
    RECT rect{};
    ::GetWindowRect(link, &rect);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
    return TickerBox{rect.left, rect.top, rect.right, rect.bottom};
}

void NoticeTicker::MoveLink(HWND link, const TickerBox& box) const
{
    ::MoveWindow(link, box.left, box.top, box.Width(), box.Height(), TRUE);
}

}  // namespace Views::Bars
