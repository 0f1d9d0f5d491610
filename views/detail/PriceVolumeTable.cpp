#include "views/detail/PriceVolumeTable.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "ui/CColorTable.h"

namespace Views {

namespace {

std::wstring Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void PriceVolumeTable::Rebuild(const std::map<int32_t, uint32_t>& table)
{
    priceVolumes = table;
    totalVolume = 0;
    maxVolume = 0;
    for (const auto& [price, volume] : priceVolumes) {
        totalVolume += volume;
        maxVolume = std::max(maxVolume, volume);
    }
    firstRow = 0;
}

void PriceVolumeTable::AwaitAnswer()
{
    Rebuild({});
    awaitingAnswer_ = true;
}

bool PriceVolumeTable::Follow(const std::map<int32_t, uint32_t>& table)
{
    if (awaitingAnswer_)
        return false;
    Rebuild(table);
    return true;
}

void PriceVolumeTable::TakeAnswer(const std::map<int32_t, uint32_t>& table)
{
    awaitingAnswer_ = false;
    Rebuild(table);
}

int PriceVolumeTable::VisibleRowCount(int height)
{
    return std::max(0, height / kRowHeight - 1);
}

int PriceVolumeTable::ScrollMax(int height) const
{
    return std::max(0, Size() - VisibleRowCount(height));
}

void PriceVolumeTable::ScrollTo(int n)
{
    firstRow = std::clamp(n, 0, std::max(0, Size() - 1));
}

std::vector<PriceVolumeTable::Row> PriceVolumeTable::VisibleRows(int height) const
{
    std::vector<Row> rows;
    const int count = VisibleRowCount(height);
    auto level = priceVolumes.rbegin();
    std::advance(level, std::min(firstRow, Size()));
    for (int k = 0; k < count && level != priceVolumes.rend(); ++k, ++level) {
        Row row;
        row.number = firstRow + k + 1;
        const double price = level->first / 100.0;
        row.price = Formatted("%.02f", price);
        const double difference = price - referencePrice;
        row.priceColor = Utils::CColorTable::Color(difference > 0.00001 ? 5 : difference < -0.00001 ? 6 : 11);
        row.volume = std::to_wstring(level->second);
        row.maxFraction = maxVolume == 0 ? 0.0f : static_cast<float>(level->second) / static_cast<float>(maxVolume);
        row.totalFraction =
            totalVolume == 0 ? 0.0f : static_cast<float>(level->second) / static_cast<float>(totalVolume);
        row.percent = Formatted("%.02f%%", static_cast<double>(row.totalFraction * 100.0f));
        rows.push_back(std::move(row));
    }
    return rows;
}

int PriceVolumeTable::BarRight(int x0, int right, float fraction)
{
    return static_cast<int>((1.0f - fraction) * static_cast<float>(x0) + static_cast<float>(right) * fraction);
}

}  // namespace Views
