// Utils::CPagedPanel<T>: "上一页" (1217) and "下一页" (1266) of a paged list
// panel. Each changes T's `page` (1-based) within T's `pageCount` (0 or
// less: not known; PageNumbers.h) and then has the panel reload through
// T::Refresh(). Chain it from the panel's map.
#pragma once

#include <windows.h>

#include "ui/PageNumbers.h"
#include "windowlayer/MessageMap.h"

namespace Utils {

constexpr int ID_PREVIOUS_PAGE = 1217;
constexpr int ID_NEXT_PAGE = 1266;

template <class T>
class CPagedPanel {
public:
    void NextPage()
    {
        T& panel = *static_cast<T*>(this);
        panel.page = NextPageNumber(panel.page, panel.pageCount);
        panel.Refresh();
    }

    void PreviousPage()
    {
        T& panel = *static_cast<T*>(this);
        if (const std::optional<int> previous = PreviousPageNumber(panel.page, panel.pageCount)) {
            panel.page = *previous;
            panel.Refresh();
        }
    }

    BEGIN_MSG_MAP(CPagedPanel)
        COMMAND_ID_HANDLER(ID_NEXT_PAGE, OnNextPage)
        COMMAND_ID_HANDLER(ID_PREVIOUS_PAGE, OnPreviousPage)
    END_MSG_MAP()

private:
    LRESULT OnNextPage(WORD, WORD, HWND, BOOL&)
    {
        NextPage();
        return 0;
    }

    LRESULT OnPreviousPage(WORD, WORD, HWND, BOOL&)
    {
        PreviousPage();
        return 0;
    }
};

}  // namespace Utils
