// Figures of the quotes board in a 1920x1080 window over a 2,000-row
// category.
//
// 1. A frame in which every row changed (the model's reset path) and one in
//    which 1,999 of 2,000 changed (the partial path): the milliseconds to
//    merge the frame's records into the model and notify the board, and
//    the milliseconds to repaint what the notification invalidated (target:
//    5 ms or less). 20 rounds each.
// 2. Under tests/standin/run_with.py --marketdata: the board shows the
//    stand-in's large category; the server changes one quote 40 times; the
//    time from the server's write to the end of the grid's next paint
//    (target: one screen frame, 16 ms).

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "core/RootViewController.h"
#include "tests/core/MarketDataStandin.h"
#include "views/CClientRootDlg.h"

namespace {

constexpr int kRows = 2000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLargeCategory = 90;

double WallSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The main window's controller part, reduced to what reaches the board.
class BoardObserver : public Core::NullMarketDataObserver {
public:
    Views::CClientRootDlg* board = nullptr;
    void OnCategoriesChanged()
    {
        if (board)
            board->RebuildCategoryButtons();
    }
    void OnQuotesReset()
    {
        if (board)
            board->ResetGrid();
    }
    void OnQuotesChanged(const std::vector<int>& rows)
    {
        if (board)
            board->OnQuotesChanged(rows);
    }
};

using Model = Core::ClientCore<BoardObserver>;

class NoOwner : public Views::QuotesBoardOwner {
public:
    unsigned PageCount() override { return 1; }
    void PopAndDeleteTopPage() override {}
    void PushPage(Utils::WindowStackWnd*) override {}
    Views::ChartWindowPage* CreateChartWindow(HWND) override { return nullptr; }
    void EnableCommodityButtons(bool) override {}
    void EnableBackButton() override {}
    void OnQuotesBoardGone(Views::CClientRootDlg*) override {}
};

Core::QuoteRecord Record(int index, int round)
{
    Core::QuoteRecord quote;
    quote.id = static_cast<uint32_t>(index);
    // The codes of the stand-in's large category ("9" and five digits), so
    // that its rows replace these.
    wchar_t code[16];
    std::swprintf(code, 16, L"9%05d", index);
    quote.code = code;
    quote.name = L"大盘藏品" + std::to_wstring(index);
    quote.prevClose = 10.0;
    quote.last = 10.0 + ((index + round) % 19 - 9) * 0.1;
    quote.change = quote.last - quote.prevClose;
    quote.changePct = static_cast<float>(quote.change * 10);
    quote.totalVolume = static_cast<uint32_t>(round * 7 + index);
    quote.stock = 100000;
    return quote;
}

void Summarise(const char* what, std::vector<double> samples)
{
    if (samples.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double sample : samples)
        sum += sample;
    std::printf("%s: %zu samples, median %.3f ms, mean %.3f ms, max %.3f ms\n", what, samples.size(),
                samples[samples.size() / 2], sum / samples.size(), samples.back());
}

// Applies one frame of `changed` records (from the first) and repaints.
void MeasureFrames(Model& model, Views::CClientRootDlg& board, int changed, const char* label)
{
    std::vector<double> apply;
    std::vector<double> paint;
    for (int round = 1; round <= 20; ++round) {
        const double start = NowMs();
        std::vector<int> rows;
        rows.reserve(changed);
        for (int i = 0; i < changed; ++i)
            rows.push_back(model.MergeQuote(Record(i, round)));
        model.NotifyQuotesChanged(rows);
        const double applied = NowMs();
        ::RedrawWindow(board.grid.m_hWnd, nullptr, nullptr, RDW_UPDATENOW);
        const double painted = NowMs();
        apply.push_back(applied - start);
        paint.push_back(painted - applied);
    }
    std::printf("%s\n", label);
    Summarise("  apply to the model and notify", apply);
    Summarise("  repaint the visible board", paint);
}

void PumpFor(int milliseconds)
{
    const double until = NowMs() + milliseconds;
    MSG msg;
    while (NowMs() < until) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (Model* model = Model::Instance())
                model->Poll();
            ::DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// One changed quote from the stand-in's write to the end of the grid's paint.
void MeasureLatency(Model& model, Views::CClientRootDlg& board, HWND host)
{
    MarketDataTesting::MarketDataStandin standin;
    if (!standin.Running()) {
        std::printf("one changed quote, server write to row painted: skipped (no stand-in)\n");
        return;
    }
    Json::Value quiet;
    quiet["pushes"] = false;
    standin.Control("config", quiet);
    model.Connection().SetWakeTarget(reinterpret_cast<uintptr_t>(host), Controllers::WM_QUOTE_SOCKET);
    model.ConnectQuoteServer("127.0.0.1", standin.Port());
    if (!model.IsQuoteConnected()) {
        std::printf("no connection to the stand-in\n");
        return;
    }
    ::SetTimer(host, Controllers::ID_TIMER_QUOTE_PUMP, 1000, nullptr);
    PumpFor(500);
    Json::Value large;
    large["large"]["id"] = kLargeCategory;
    large["large"]["count"] = kRows;
    Json::Value category(Json::arrayValue);
    category.append(kLargeCategory);
    category.append("大盘藏品");
    large["categories"].append(category);
    standin.Control("board", large);
    for (int i = 0; i < 100 && model.QuoteCount() < kRows; ++i)
        PumpFor(50);
    std::printf("large category on the board: %d rows\n", model.QuoteCount());

    std::vector<double> latencies;
    MSG msg;
    for (int round = 0; round < 40; ++round) {
        PumpFor(60);
        Json::Value step;
        step["largeStep"] = 1;
        step["wait"] = false;
        const double sentAt = standin.Control("board", step)["sentAt"].asDouble();
        double paintedAt = 0;
        const double giveUp = NowMs() + 2000;
        while (paintedAt == 0 && NowMs() < giveUp) {
            if (!::GetMessageW(&msg, nullptr, 0, 0))
                break;
            model.Poll();
            ::DispatchMessageW(&msg);
            if (msg.message == WM_PAINT && msg.hwnd == board.grid.m_hWnd)
                paintedAt = WallSeconds();
        }
        if (paintedAt != 0)
            latencies.push_back((paintedAt - sentAt) * 1000);
    }
    Summarise("one changed quote, server write to its row painted", latencies);
    model.DisconnectQuoteServer();
}

}  // namespace

int main()
{
    BoardObserver observer;
    Model model;
    model.SetObserver(&observer);
    model.categories = {{L"大盘藏品", kLargeCategory}};

    HWND host = ::CreateWindowExW(0, L"STATIC", L"quotes board benchmark", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    NoOwner owner;
    auto* board = new Views::CClientRootDlg(&owner, &model);
    observer.board = board;
    if (!host || !board->Create(host)) {
        std::printf("no window\n");
        return 1;
    }
    board->MoveWindow(0, 0, kWidth, kHeight);
    board->ShowWindow(SW_SHOW);
    for (int i = 0; i < kRows; ++i)
        model.MergeQuote(Record(i, 0));
    board->ResetGrid();
    ::UpdateWindow(host);
    ::RedrawWindow(board->grid.m_hWnd, nullptr, nullptr, RDW_UPDATENOW);
    std::printf("board %dx%d, grid %d visible row slots of %d rows\n", kWidth, kHeight,
                board->grid.rows.VisibleSlots(), model.QuoteCount());

    MeasureFrames(model, *board, kRows, "every row changed (reset path)");
    MeasureFrames(model, *board, kRows - 1, "1,999 of 2,000 rows changed (partial path)");
    MeasureLatency(model, *board, host);

    observer.board = nullptr;
    delete board;
    ::DestroyWindow(host);
    return 0;
}
