// Every box's text is cut to the box's bound before it is laid out, on the
// way to the real box and to a test's handler alike.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windowlayer/CWindow.h"
#include "windowlayer/MessageBoxes.h"

namespace {

TEST(MessageBoxText, PastTheBoundItIsCutWithTheMark)
{
    constexpr std::size_t kBound = ATL::kMessageBoxTextLimit;
    std::vector<std::wstring> shown;
    ATL::ScopedMessageBoxHandler boxes([&](const ATL::MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    const std::wstring atBound(kBound, L'错');
    const std::wstring farPast(4'000'000, L'错');
    const std::wstring pairAtCut = std::wstring(kBound - 2, L'错') + L"\U0001F600" + L"尾";

    ATL::RunMessageBox(nullptr, atBound.c_str(), L"", MB_OK);
    ATL::RunMessageBox(nullptr, (atBound + L"多").c_str(), L"", MB_OK);
    ATL::CWindow().MessageBox(farPast.c_str(), L"");
    ATL::RunMessageBox(nullptr, pairAtCut.c_str(), L"", MB_OK);
    ATL::RunMessageBox(nullptr, nullptr, nullptr, MB_OK);

    const std::wstring cut = std::wstring(kBound - 1, L'错') + L"…";
    const std::vector<std::wstring> expected = {atBound, cut, cut, std::wstring(kBound - 2, L'错') + L"…", L""};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].size(), expected[i].size()) << "box " << i;
        EXPECT_TRUE(shown[i] == expected[i]) << "box " << i;
    }
}

}  // namespace
