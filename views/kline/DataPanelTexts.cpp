/*
 * Builds the data panel's fields for one bar, each a text with the number of its colour. For
 * settles two things first, the reference price and the bar's direction, then hands each value to
 * a helper for its kind: date, price, quantity or share. The helpers put a dash where a value
 * cannot be shown, so the result can be displayed without further checks. Nothing is kept between
 * calls.
 */
#include "views/kline/DataPanelTexts.h"

#include <cmath>
#include <cwchar>

#include "core/CivilCalendar.h"

namespace Views {

namespace {

constexpr double kEpsilon = 0.00001;
constexpr int kRise = 5;
constexpr int kFall = 6;
constexpr int kPriceFall = 7;
constexpr int kGrey = 8;
constexpr int kWhite = 11;
constexpr int kMissing = 12;
constexpr const wchar_t* kWeekdays[7] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};

std::wstring Format(const wchar_t* format, double value)
{
    // Infinity and NaN become a dash here, but the field keeps the colour its caller chose instead
    // of kMissing.
    if (!std::isfinite(value))
        return L"-";
    wchar_t text[64];
    std::swprintf(text, 64, format, value);
    return text;
}

DataPanelField DateField(int64_t time, int64_t periodSeconds)
{
    const int64_t day = Core::DayNumber(time);
    const Core::CivilDate date = Core::CivilDateOfDay(day);
    const int64_t secondOfDay = time - day * Core::kSecondsPerDay;
    // The table starts at Sunday, so WeekdayOfDay must count from 0 for Sunday to 6 for Saturday.
    const wchar_t* weekday = kWeekdays[Core::WeekdayOfDay(day)];
    // Bars shorter than a day show day, hour and minute: the 15th at 09:30 reads 150930. From a
    // day up, the block below replaces all three with year, month and day, so 5 March 2024 reads
    // 240305/二.
    int first = date.day, second = static_cast<int>(secondOfDay / 3600), third = static_cast<int>(secondOfDay % 3600 / 60);
    if (periodSeconds >= Core::kSecondsPerDay) {
        first = static_cast<int>(date.year - 2000);
        second = date.month;
        third = date.day;
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%2d%02d%02d/%ls", first, second, third, weekday);
    return DataPanelField{text, kGrey};
}

int DirectionColour(double difference, int rise, int fall, int flat)
{
    if (difference > kEpsilon)
        return rise;
    if (difference < -kEpsilon)
        return fall;
    return flat;
}

DataPanelField PriceField(double value, double reference)
{
    // Written as a negation so that NaN counts as a missing price too.
    if (!(value > kEpsilon))
        return DataPanelField{L"-", kMissing};
    // Prices have their own fall entry and turn grey when flat, unlike the volume and amount,
    // which use kFall and kWhite.
    return DataPanelField{Format(L"%.02f", value), DirectionColour(value - reference, kRise, kPriceFall, kGrey)};
}

DataPanelField QuantityField(double value, int colour, const wchar_t* smallFormat)
{
    // 10000 itself is already shortened, to 1.0万; 123456 becomes 12.3万.
    if (value >= 10000)
        return DataPanelField{Format(L"%.01f万", value / 10000), colour};
    return DataPanelField{Format(smallFormat, value), colour};
}

// A percentage of a divisor that may be 0.
DataPanelField ShareField(double value, double divisor, int colour)
{
    // Zero and NaN divisors both fail this test.
    if (!(std::fabs(divisor) > 0.0))
        return DataPanelField{L"-", kMissing};
    const double percent = value * 100 / divisor;
    // A tiny divisor can still overflow the quotient, which must not reach the text.
    if (!std::isfinite(percent))
        return DataPanelField{L"-", kMissing};
    return DataPanelField{Format(L"%.02f%%", percent), colour};
}

}  // namespace

DataPanelTexts DataPanelTexts::For(const Core::KLineBar& bar, const Core::KLineBar* previous, int64_t periodSeconds,
                                   double totalQuantity)
{
    DataPanelTexts texts;
    auto& f = texts.fields;
    const double reference = previous ? previous->close : bar.open;
    const int direction = DirectionColour(bar.close - bar.open, kRise, kFall, kWhite);
    f[Date] = DateField(bar.time, periodSeconds);
    f[Open] = PriceField(bar.open, reference);
    f[High] = PriceField(bar.high, reference);
    f[Low] = PriceField(bar.low, reference);
    f[Close] = PriceField(bar.close, reference);
    if (bar.volume < 10000)
        f[Volume] = DataPanelField{std::to_wstring(bar.volume), direction};
    else
        f[Volume] = DataPanelField{Format(L"%.01f万", static_cast<float>(bar.volume) / 10000.0f), direction};
    f[Amount] = QuantityField(bar.amount, direction, L"%.02f");
    const double change = bar.changeRatio * 100;
    // The text drops the sign and only the colour tells it: a ratio of -0.0123 reads 1.23% in the
    // fall colour.
    f[Change] = DataPanelField{Format(L"%.02f%%", std::fabs(change)), DirectionColour(change, kRise, kFall, kWhite)};
    f[Turnover] = ShareField(static_cast<double>(bar.volume), totalQuantity, kGrey);
    // A high of 11 and a low of 10 against a reference of 10 read 10.00%.
    f[Amplitude] = ShareField(bar.high - bar.low, reference, kRise);
    return texts;
}

}  // namespace Views
