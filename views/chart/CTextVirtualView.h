// Views::VirtualViews::CTextVirtualView: the text page (F10) of the current
// commodity, word-wrapped in a 14-point font and scrolled vertically 10
// pixels per arrow key or wheel notch. The text is measured again when it
// or the view's width changes, so the scroll limits follow the view's size;
// wrapping a long text is the costly part, done only when something shown
// changed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "views/chart/CChartVirtualView.h"

namespace Views::VirtualViews {

class CTextVirtualView : public CChartVirtualView {
public:
    static constexpr int kMargin = 20;
    static constexpr int kScrollStep = 10;

    ~CTextVirtualView() override;

    // Back at the top; the view is invalidated when what it shows changed.
    void SetText(const std::wstring& newText);
    // The text draws none of the bars.
    bool DrawsSeries() const override { return false; }

    void OnAttach() override;
    void Draw(HDC dc, const RECT& clip) override;
    void Layout() override;
    void AdjustHeight(SIZE&) override {}
    void Scroll(int delta) override;
    bool OnKey(UINT key) override;

    std::wstring text;
    HFONT font = nullptr;
    RECT textRect{};
    int scrollOffset = 0;
    // Times the text was wrapped, to measure or to draw it.
    uint64_t wraps = 0;

protected:
    // Height of the wrapped text at the width.
    virtual int MeasureTextHeight(int width);

private:
    void Measure();
    int ViewHeight() const { return rect.bottom - rect.top; }
    int TextHeight() const { return textRect.bottom - textRect.top; }

    // The text width and height last measured; -1: not measured.
    int measuredWidth_ = -1;
    int measuredHeight_ = 0;
};

}  // namespace Views::VirtualViews
