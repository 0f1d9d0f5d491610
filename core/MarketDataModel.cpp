/*
 * Keeps the quote rows together with their lookup structures, and decides when a board
 * subscription goes out. Rows sit in quotes_, and quoteIndex_ maps a code's text to its row;
 * quoteRowKeys_ does the same for received bytes, so most merges need no conversion. A selection
 * passes through ChooseCategory or ChooseCustomGroup to Subscribe, which sends at once or holds
 * the request while a category list is awaited. ReplaceCategories ends that wait, then
 * SendHeldSubscription sends what is still held; StopWaitingForOverdueCategories does both after a
 * timeout.
 */
#include "MarketDataModel.h"

#include <cstdio>
#include <utility>

#include "CMVEProtocol.h"
#include "MVEBodyReader.h"
#include "TradingCalendar.h"
#include "core/AppProfile.h"
#include "core/Logger.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"

namespace Core {

using Networking::CMVEProtocol;

MarketDataModel::MarketDataModel()
{
    CMVEProtocol::Attach(socket_);
    tradingSessions = DefaultTradingSessions();
    // Until SetServerTime synchronises it, the clock runs on the computer's time, so the session
    // and calendar queries work before the server has answered.
    serverClock.StartFromComputerClock();
    currentCommodity.UseCalendar(seriesCalendar_);
}

int MarketDataModel::MergeQuote(const QuoteRecord& record)
{
    // QuoteCount() is taken before the row is appended, so it is the new row's index: with 3 rows
    // held, a new code maps to 3 and push_back fills quotes_[3].
    auto [entry, inserted] = quoteIndex_.try_emplace(record.code, QuoteCount());
    if (inserted)
        quotes_.push_back(record);
    else
        quotes_[static_cast<size_t>(entry->second)] = record;
    // The name now comes from the record, not from received bytes. Remembered bytes could let
    // MergeQuoteBytes take a name for unchanged and leave the wrong text.
    quoteRowKeys_.ForgetName(entry->second);
    return entry->second;
}

namespace {

// Every field of `from` but the code and the name.
void CopyAllButCodeAndName(const QuoteRecord& from, QuoteRecord& to)
{
    // Moving both strings aside lets one assignment copy the whole record, so a field added to
    // QuoteRecord later is carried over without a change here.
    std::wstring code = std::move(to.code);
    std::wstring name = std::move(to.name);
    to = from;
    to.code = std::move(code);
    to.name = std::move(name);
}

} // namespace

int MarketDataModel::MergeQuoteBytes(std::string_view code, std::string_view name, const QuoteRecord& record,
                                     int hint)
{
    int row = quoteRowKeys_.FindRow(code, hint);
    if (row < 0) {
        // The text decides which row a code has: bytes that read as the
        // text of a held code belong to its row.
        std::wstring text = Networking::TextOf(code);
        // The map copies the text as its key, so it can still be moved into the new row below.
        auto [entry, inserted] = quoteIndex_.try_emplace(text, QuoteCount());
        row = entry->second;
        if (inserted) {
            quotes_.emplace_back();
            quotes_.back().code = std::move(text);
        }
        // Also done for a row that existed already, for instance one added by MergeQuote, so that
        // the next record with these bytes is found without conversion.
        quoteRowKeys_.SetCode(row, code);
    }
    // Taken only after the possible emplace_back, which may reallocate the rows and would leave an
    // earlier reference dangling.
    QuoteRecord& target = quotes_[static_cast<size_t>(row)];
    if (!quoteRowKeys_.NameIs(row, name)) {
        target.name = Networking::NameOf(name);
        quoteRowKeys_.SetName(row, name);
    }
    CopyAllButCodeAndName(record, target);
    return row;
}

int MarketDataModel::FindQuoteRow(const std::wstring& code) const
{
    auto found = quoteIndex_.find(code);
    return found == quoteIndex_.end() ? -1 : found->second;
}

// The rows and both lookups must be emptied together: an index entry left behind would point past
// the end of quotes_.
void MarketDataModel::ClearQuotes()
{
    quoteIndex_.clear();
    quotes_.clear();
    ++quoteListNumber_;
    quoteRowKeys_.Clear();
}

// Null before any category was set, and also when a replaced list no longer has the current id.
// The pointer lasts only until the list changes.
const CategoryRecord* MarketDataModel::CurrentCategory() const
{
    if (!currentCategoryId_)
        return nullptr;
    for (const CategoryRecord& category : categories) {
        if (category.id == *currentCategoryId_)
            return &category;
    }
    return nullptr;
}

// An id absent from the list leaves the current category as it was; this holds for the 0 passed by
// ChooseCustomGroup too.
void MarketDataModel::SetCurrentCategory(int id)
{
    const uint32_t wanted = static_cast<uint32_t>(id);
    for (const CategoryRecord& category : categories) {
        if (category.id == wanted) {
            currentCategoryId_ = wanted;
            return;
        }
    }
}

void MarketDataModel::Subscribe(int id, bool depthLayout)
{
    // Only the last choice is kept, so several selections made while the list is awaited lead to
    // one request.
    subscription_ = Subscription{id, depthLayout};
    subscriptionHeld_ = categoriesAsked_;
    if (!subscriptionHeld_)
        SendSubscription();
}

// Requires subscription_ to be set; callers check it or have just assigned it.
void MarketDataModel::SendSubscription()
{
    if (subscription_->depthLayout)
        CMVEProtocol::SubscribeCategoryDepth(socket_, subscription_->id);
    else
        CMVEProtocol::SubscribeCategory(socket_, subscription_->id);
}

void MarketDataModel::ReplaceCategories(std::vector<CategoryRecord> list)
{
    if (list.size() > kCategoryLimit) {
        g_logger.Write("Category list of " + std::to_string(list.size()) + " categories: the first " +
                       std::to_string(kCategoryLimit) + " kept");
        list.resize(kCategoryLimit);
    }
    categories = std::move(list);
    // From here Subscribe sends directly. A selection made in response to the new list therefore
    // clears subscriptionHeld_, and SendHeldSubscription then sends nothing more.
    categoriesAsked_ = false;
}

void MarketDataModel::SendHeldSubscription()
{
    if (!subscriptionHeld_ || categoriesAsked_ || !subscription_)
        return;
    subscriptionHeld_ = false;
    SendSubscription();
}

void MarketDataModel::StopWaitingForOverdueCategories()
{
    // Asked for at 10000 ms, the list is still awaited at 14999 and given up at 15000.
    if (!categoriesAsked_ || pando::Utility::GetMilliseconds() - categoriesAskedAtMs_ < kCategoryListWaitMs)
        return;
    g_logger.Write("Category list not received within " + std::to_string(kCategoryListWaitMs) +
                   " ms: the board's subscription is no longer held");
    categoriesAsked_ = false;
    if (subscriptionHeld_ && subscription_) {
        subscriptionHeld_ = false;
        SendSubscription();
    }
}

bool MarketDataModel::RenewSubscription()
{
    if (!subscription_)
        return false;
    Subscribe(subscription_->id, subscription_->depthLayout);
    return true;
}

void MarketDataModel::ChooseCategory(int id, bool depthLayout)
{
    const CategoryRecord* current = CurrentCategory();
    // Evaluated before customGroup_ is reset below, since leaving a custom group must clear its
    // rows even if the category is the same. A change of layout alone keeps them.
    const bool alreadyShown = current && current->id == static_cast<uint32_t>(id) && customGroup_ == 0;
    if (!alreadyShown)
        ClearQuotes();
    customGroup_ = 0;
    SetCurrentCategory(id);
    Subscribe(id, depthLayout);
}

void MarketDataModel::ChooseCustomGroup(int group, bool depthLayout)
{
    ClearQuotes();
    SetCurrentCategory(0);
    customGroup_ = group;
    Subscribe(0, depthLayout);
}

void MarketDataModel::SelectCategory(int id)
{
    ChooseCategory(id, false);
}

void MarketDataModel::SelectCategoryDepth(int id)
{
    ChooseCategory(id, true);
}

void MarketDataModel::SelectCustomGroup(int group)
{
    ChooseCustomGroup(group, false);
}

void MarketDataModel::SelectCustomGroupDepth(int group)
{
    ChooseCustomGroup(group, true);
}

const std::set<std::wstring>* MarketDataModel::QuoteFilter()
{
    if (customGroup_ == 0)
        return nullptr;
    // Indexing creates a missing group, which is why this method is not const. An empty set
    // differs from null: it lets no code through, while null means no filter.
    return &customLists[customGroup_];
}

const CommodityInfo* MarketDataModel::FindCommodity(const std::wstring& code) const
{
    auto found = commodities.find(code);
    return found == commodities.end() ? nullptr : &found->second;
}

void MarketDataModel::FindCommoditiesByCode(const std::wstring& text, std::vector<const CommodityInfo*>& found,
                                            std::size_t limit) const
{
    for (const auto& [code, info] : commodities) {
        // The limit counts what the caller's vector already holds: with a limit of 10 and 4
        // entries present, at most 6 are added. An empty text matches every code.
        if (found.size() >= limit)
            return;
        if (code.find(text) != std::wstring::npos)
            found.push_back(&info);
    }
}

void MarketDataModel::RequestCommodityData(const std::wstring& code, CommodityDataKind kind, int start, int count)
{
    if (code != currentCommodity.code) {
        currentCommodity.Reset();
        currentCommodity.code = code;
    }
    // The kind is noted as asked for only when the request call reports success.
    if (CMVEProtocol::RequestCommodity(socket_, pando::Utility::WideToUtf8(code), static_cast<int>(kind), start, count))
        currentCommodity.NoteAsked(kind);
}

void MarketDataModel::RequestCategories()
{
    categoriesAsked_ = true;
    categoriesAskedAtMs_ = pando::Utility::GetMilliseconds();
    CMVEProtocol::RequestCategories(socket_);
}

void MarketDataModel::RequestIndex()
{
    CMVEProtocol::RequestIndex(socket_);
}

void MarketDataModel::SendServerTime()
{
    CMVEProtocol::SendServerTime(socket_, pando::Utility::CurrentTime());
}

void MarketDataModel::RequestAvailableBuyOrders(const std::wstring& code, int first, int count)
{
    CMVEProtocol::RequestAvailableOrders(socket_, pando::Utility::WideToUtf8(code), 1, first, count);
}

void MarketDataModel::RequestAvailableSellOrders(const std::wstring& code, int first, int count)
{
    CMVEProtocol::RequestAvailableOrders(socket_, pando::Utility::WideToUtf8(code), 2, first, count);
}

void MarketDataModel::SetServerTime(int64_t seconds)
{
    serverClock.Synchronise(seconds);
}

std::string MarketDataModel::GetServerTimeText() const
{
    return ClockText(GetServerTime());
}

int64_t MarketDataModel::GetTradingDayClose() const
{
    return TradingDayClose(tradingSessions, GetServerTime());
}

bool MarketDataModel::IsInTradingSession(int64_t secondOfDay) const
{
    // Core:: is required, because the unqualified name would find this member function instead of
    // the free one.
    return Core::IsInTradingSession(tradingSessions, secondOfDay);
}

bool MarketDataModel::IsSessionStart(int64_t secondOfDay) const
{
    return Core::IsSessionStart(tradingSessions, secondOfDay);
}

bool MarketDataModel::IsTradingTime() const
{
    return Core::IsTradingTime(tradingSessions, closedDates, GetServerTime());
}

std::string MarketDataModel::CustomListPath()
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::Instance();
    // The folder and file name are joined as they stand, so dataFolder must end with its
    // separator. Without a profile the path is relative to the working directory.
    return (profile ? profile->dataFolder : std::string()) + "custom.lst";
}

void MarketDataModel::LoadCustomItems()
{
    g_logger.Write("Load custom items");
    std::FILE* file = std::fopen(CustomListPath().c_str(), "rb");
    if (!file) {
        g_logger.Write("custom.lst not found");
        return;
    }
    std::string text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    std::fclose(file);

    const int64_t total = ParseCustomLists(text, customLists);
    g_logger.Write(std::to_string(total) + " custom items loaded");
    g_logger.Write("Load custom items completed");
}

void MarketDataModel::SaveCustomItems()
{
    g_logger.Write("Save custom items");
    std::FILE* file = std::fopen(CustomListPath().c_str(), "wb");
    if (!file) {
        g_logger.Write("cannot open custom.lst for writing");
        return;
    }
    int written = 0;
    const std::string text = FormatCustomLists(customLists, written);
    // A full disk takes the open and fails the write or the close, which
    // flushes what the buffer still holds.
    const bool wrote = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closed in its own statement, so the file is released even when the write failed.
    const bool closed = std::fclose(file) == 0;
    if (!wrote || !closed) {
        g_logger.Write("cannot write custom.lst");
        return;
    }
    g_logger.Write(std::to_string(written) + " custom items saved");
    g_logger.Write("Save custom items completed");
}

void MarketDataModel::AddCustomItem(int group, const std::wstring& code)
{
    // Group 0 stands for no custom group, so it can hold no codes.
    if (group <= 0)
        return;
    customLists[group].insert(code);
    SaveCustomItems();
}

} // namespace Core
