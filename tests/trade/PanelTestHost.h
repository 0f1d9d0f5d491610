// What the panel tests share: a client of the stand-in web service with a
// session of the demo account, the test's thread as its user-interface
// thread, a visible parent window for the panels, and recorders for the
// message boxes and the browser. The controls are read and worked through
// DialogItems.h.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "tests/networking/StandinControl.h"
#include "tests/networking/UiThreadPump.h"
#include "tests/trade/DialogItems.h"
#include "tests/trade/WebStandinTools.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade::Testing {

class PanelTestHost : public ::testing::Test {
protected:
    PanelTestHost() : PanelTestHost(std::make_unique<Networking::CurlTransport>()) {}

    // With a transport of the test's own (one that records what is sent and
    // passes it on, say).
    explicit PanelTestHost(std::unique_ptr<Networking::RequestTransport> transport)
        : client(standin.BaseUrl(), std::move(transport)),
          pump(client),
          messageBoxes_([this](const ATL::MessageBoxRequest& request) {
              boxes.push_back(request);
              return boxAnswer;
          })
    {
        Networking::RestApi::SetUrlOpener([this](const std::wstring& url) { openedUrls.push_back(url); });
    }

    ~PanelTestHost() override
    {
        Networking::RestApi::SetUrlOpener(nullptr);
        if (parent != nullptr) {
            ::DestroyWindow(parent);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(standin.Running()) << "run through tests/standin/run_with.py --webservice (ctest does so)";
        standin.Reset();
        SignIn(standin, client);
        parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200, 420,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }

    std::vector<Json::Value> FormsTo(const std::string& path) { return FormsSentTo(standin, path); }

    // Pumps until the stand-in has `count` requests to the path and every
    // reply is handled (nothing pending in the client).
    bool PumpUntilAnswered(const std::string& path, std::size_t count)
    {
        return pump.PumpUntil([&] { return client.pendingRequests.empty() && FormsTo(path).size() >= count; },
                              std::chrono::seconds(30));
    }

    bool PumpUntilIdle()
    {
        return pump.PumpUntil([&] { return client.pendingRequests.empty(); }, std::chrono::seconds(30));
    }

    // Lets the thread take its messages for a while (nothing must arrive).
    void PumpFor(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        pump.PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, std::chrono::seconds(5));
    }

    void Rule(const std::string& path, int code, const std::string& message, const Json::Value& data, int times = 1)
    {
        ScriptReply(standin, path, code, message, data, times);
    }

    Networking::Testing::StandinControl standin;
    Networking::RestApi client;
    Networking::Testing::UiThreadPump pump;
    std::vector<ATL::MessageBoxRequest> boxes;
    int boxAnswer = IDOK;
    std::vector<std::wstring> openedUrls;
    HWND parent = nullptr;

private:
    ATL::ScopedMessageBoxHandler messageBoxes_;
};

}  // namespace Views::Trade::Testing
