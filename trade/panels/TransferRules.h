// The rules of the bank transfer and points panels as plain functions: the
// amount field's filter, the checks before a transfer is sent, the question
// before points leave for the mall and the limit on asking for the points.
#pragma once

#include <cstdint>
#include <string>

namespace Views::Trade {

// One pass of the amount field's filter: characters other than digits and
// "." go, and so do digits more than two places after the last "." seen.
// After a deletion the character moving into its place is not looked at in
// this pass (the field filters again when its text is set). True when the
// text changed.
bool FilterAmountText(std::wstring& text);

// What a check refused, and the field that gets the focus.
enum class FormField { kNone, kAmount, kPassword };

struct FormRefusal {
    FormField field = FormField::kNone;
    const wchar_t* message = nullptr;  // null: accepted
    bool notANumber = false;           // the amount did not read (the field beeps first)
};

// A deposit or withdrawal: the amount must read as a number above 0.00001
// and at most 1e10, the payment password must be given. The amount read is
// stored only when it is a number.
FormRefusal CheckTransfer(const std::wstring& amountText, const std::wstring& password, double& amount);

// What keeps the transfer form locked: the bank cards asked for when the
// panel opens, and a deposit or withdrawal on its way. One transfer is out
// at a time; a card list asked for with the list button while the form is
// free locks nothing, so its reply frees nothing either.
class TransferFormLock {
public:
    void OpeningListSent() { openingList_ = true; }
    void ListAnswered() { openingList_ = false; }
    void TransferSent() { transfer_ = true; }
    void TransferAnswered() { transfer_ = false; }
    bool Locked() const { return openingList_ || transfer_; }

private:
    bool openingList_ = false;
    bool transfer_ = false;
};

// Points to the mall: a number of at least 0.00001 and at most the points
// available (as shown), and the payment password.
FormRefusal CheckPointsTransfer(const std::wstring& pointsText, const std::wstring& availableText,
                                const std::wstring& password, double& points);

// "您确定要将%.02f积分转入商城吗？"
std::wstring PointsQuestion(double points);

// The points are asked for at most every 5 s; the first request always
// goes out.
class PointsRequestLimit {
public:
    static constexpr int64_t kInterval = 5000;

    explicit PointsRequestLimit(int64_t now) : last_(now) {}

    // Whether a request may go out now; when it may, now is its time.
    bool Allow(int64_t now);

private:
    int64_t last_;
    int64_t allowance_ = kInterval;
};

}  // namespace Views::Trade
