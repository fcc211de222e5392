// Control wrappers: CButton, CEdit, CStatic, CListBox, CListCtrl.
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/win32/commctl.h"

// DECLARE_DYNAMIC gives the wrapper its own runtime class record, which lets IsKindOf tell it from
// other windows.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    // The edit control's convention applies: 0 and -1 select all the text.
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, (WPARAM)start, (LPARAM)end); }
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int AddString(LPCSTR text);
    int GetCount() const;
    int GetText(int index, CString& text) const;
    void ResetContent();
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    // mask LVCF_FMT | LVCF_TEXT, plus LVCF_WIDTH when width != -1 and LVCF_SUBITEM when subItem != -1
    int InsertColumn(int col, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    // Inline: a program sends one of these per cell.
    int InsertItem(int item, LPCSTR text)  // mask LVIF_TEXT alone
    {
        LVITEMA lvi{};
        lvi.mask = LVIF_TEXT;
        lvi.iItem = item;
        lvi.pszText = const_cast<LPSTR>(text);
        return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)&lvi);
    }
    BOOL SetItemText(int item, int subItem, LPCSTR text)
    {
        LVITEMA lvi{};
        lvi.iSubItem = subItem;
        lvi.pszText = const_cast<LPSTR>(text);
        return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)item, (LPARAM)&lvi);
    }
    CString GetItemText(int item, int subItem) const;
    int GetItemCount() const;
    BOOL DeleteAllItems();
    BOOL SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    int GetHotItem() const;
};
