// The replies still expected from the last confirmed cancel batch, started
// from what the batch's sends returned (SendBatch, BatchSends.h): the
// requests that will be answered, never the rows chosen. Start replaces the
// count (it does not add to it); every batch reply takes one
// off, and a reply that leaves the count at 0 or below ends a batch: a report
// and a reload. A batch started over one still out would so end twice, but
// the cancel panel starts none while Running(): its command buttons and the
// rows' cancel buttons wait for the batch's last reply, and a panel closed
// with a batch out sets the count to 0 as its replies are withdrawn. So each
// batch ends once.
//
// The counter also tallies what the replies said since the batch started:
// the report is "操作完成" when every cancel went through, otherwise
// "撤单成功%d笔，失败%d笔：%s" with the first refusal's message.
//
// Portable: no window code.
#pragma once

#include <string>

namespace Views::Trade {

class CancelReplyCounter {
public:
    void Start(int replies)
    {
        pending_ = replies;
        succeeded_ = 0;
        refused_ = 0;
        firstRefusal_.clear();
    }
    // True when this reply ends a batch.
    bool OnReply(bool succeeded = true, const std::wstring& message = std::wstring())
    {
        if (succeeded) {
            ++succeeded_;
        } else if (refused_++ == 0) {
            firstRefusal_ = message;
        }
        return --pending_ <= 0;
    }
    int Pending() const { return pending_; }
    // Whether a batch still waits for replies.
    bool Running() const { return pending_ > 0; }
    std::wstring Report() const
    {
        if (refused_ == 0)
            return L"操作完成";
        return L"撤单成功" + std::to_wstring(succeeded_) + L"笔，失败" + std::to_wstring(refused_) + L"笔：" +
               firstRefusal_;
    }

private:
    int pending_ = 0;
    int succeeded_ = 0;
    int refused_ = 0;
    std::wstring firstRefusal_;
};

}  // namespace Views::Trade
