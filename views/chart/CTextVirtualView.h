// Views::VirtualViews::CTextVirtualView: the text page (F10) of the current
// commodity, word-wrapped in a 14-point font and scrolled vertically 10
// pixels per arrow key or wheel notch. The text is measured again on every
// layout, so the scroll limits follow the view's size.
#pragma once

#include <windows.h>

#include <string>

#include "views/chart/CChartVirtualView.h"

namespace Views::VirtualViews {

class CTextVirtualView : public CChartVirtualView {
public:
    static constexpr int kMargin = 20;
    static constexpr int kScrollStep = 10;

    ~CTextVirtualView() override;

    void SetText(const std::wstring& newText);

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

protected:
    // Height of the wrapped text at the width.
    virtual int MeasureTextHeight(int width);

private:
    void Measure();
    int ViewHeight() const { return rect.bottom - rect.top; }
    int TextHeight() const { return textRect.bottom - textRect.top; }
};

}  // namespace Views::VirtualViews
