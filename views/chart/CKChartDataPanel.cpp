/*
 * Shows the values of one bar in the panel's controls. Update turns the bar into texts and colours
 * and keeps the texts in `fields`; WriteFields then copies them to the controls. The texts are
 * held apart from the window, so Update and Clear may run before it exists, and OnInitDialog
 * writes whatever is stored by then.
 */
#include "views/chart/CKChartDataPanel.h"

#include "ui/CColorTable.h"

namespace Views {

namespace {

COLORREF Colour(int index)
{
    return Utils::CColorTable::Color(static_cast<size_t>(index));
}

int InitialColour(int control)
{
    if (control == IDC_DATA_PANEL_DATE)
        return 8;
    if (control == IDC_DATA_PANEL_VOLUME)
        return 9;
    return 11;
}

}  // namespace

BOOL CKChartDataPanel::OnInitDialog(HWND, LPARAM)
{
    SetInitialColours();
    WriteFields();
    return TRUE;
}

void CKChartDataPanel::SetInitialColours()
{
    // Relies on the control ids from the drag label to the amplitude being consecutive: an id
    // placed between them is coloured too.
    for (int control = IDC_DATA_PANEL_DRAG_LABEL; control <= IDC_DATA_PANEL_AMPLITUDE; ++control)
        SetCtlColor(control, Colour(InitialColour(control)), kDataPanelBackground);
}

void CKChartDataPanel::Clear()
{
    for (std::wstring& field : fields)
        field.clear();
    if (m_hWnd)
        SetInitialColours();
    WriteFields();
}

void CKChartDataPanel::Update(const Core::CommodityData& data, const Core::KLineBar& bar,
                              const Core::KLineBar* previous)
{
    const DataPanelTexts texts =
        DataPanelTexts::For(bar, previous, static_cast<int64_t>(data.barPeriod), data.detail.totalQuantity);
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i] = texts.fields[i].text;
        if (m_hWnd)
            SetCtlColor(kValueControls[i], Colour(texts.fields[i].colour), kDataPanelBackground);
    }
    WriteFields();
}

void CKChartDataPanel::WriteFields()
{
    if (!m_hWnd)
        return;
    for (size_t i = 0; i < fields.size(); ++i) {
        HWND control = GetDlgItem(kValueControls[i]);
        ::SetWindowTextW(control, fields[i].c_str());
        ::InvalidateRect(control, nullptr, TRUE);
    }
}

}  // namespace Views
