// The control wrappers: each call is one message to the control.
#include <string>

#include "platform/mfc/controls.h"

// Turns method calls on list boxes and list views into window messages, packing the arguments into
// the message parameters and casting the answer back. Items and texts live in the control, not in
// these objects, so each getter asks the control afresh. SendMessage returns after the message is
// handled, which is why local structures and buffers can be passed by address.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListBox::AddString(LPCSTR text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text); }
int CListBox::GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }

int CListBox::GetText(int index, CString& text) const
{
    // Emptied first, so the caller gets no stale text when a later step fails.
    text.Empty();
    const int length = (int)SendMessage(LB_GETTEXTLEN, (WPARAM)index);
    // Must come before the size is computed: LB_ERR is -1, and adding 1 would give an empty buffer
    // for the control to write into.
    if (length == LB_ERR)
        return LB_ERR;
    // The reported length leaves out the terminating zero: a text of 3 characters needs 4 bytes,
    // and the resize below cuts the zero off again.
    std::string buffer((size_t)length + 1, '\0');
    const int copied = (int)SendMessage(LB_GETTEXT, (WPARAM)index, (LPARAM)buffer.data());
    if (copied == LB_ERR)
        return LB_ERR;
    buffer.resize((size_t)copied);
    text = CString(std::move(buffer));
    return copied;
}

int CListCtrl::InsertColumn(int col, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = format;
    column.pszText = const_cast<LPSTR>(heading);
    // -1 means the argument was not given; its mask bit then stays clear and the control ignores
    // the field.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return (int)SendMessage(LVM_INSERTCOLUMNA, (WPARAM)col, (LPARAM)&column);
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // Grows the buffer until the text fits with room to spare.
    LVITEMA lvi{};
    lvi.iSubItem = subItem;
    std::string buffer;
    for (size_t size = 256;; size *= 2) {
        buffer.assign(size, '\0');
        // Set again on each pass, since growing the buffer can move it.
        lvi.pszText = buffer.data();
        lvi.cchTextMax = (int)size;
        const int length = (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)item, (LPARAM)&lvi);
        // A result of size - 1 may be a cut-off text, so it is tried again. With 300 characters
        // the first pass returns 255, which is not below 255; the second, with 512 bytes, returns
        // 300 and ends the loop.
        if (length < (int)size - 1) {
            buffer.resize(length > 0 ? (size_t)length : 0);
            return CString(std::move(buffer));
        }
    }
}

int CListCtrl::GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
BOOL CListCtrl::DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
BOOL CListCtrl::SetColumnWidth(int col, int width)
{
    // Only the low 16 bits of the width travel: -1, LVSCW_AUTOSIZE, is sent as 0xFFFF.
    return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)col, MAKELPARAM(width, 0));
}
int CListCtrl::GetColumnWidth(int col) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)col); }
DWORD CListCtrl::GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
// The zero mask in wParam makes style replace the whole set, so to add one bit, combine it with
// GetExtendedStyle first. The previous styles are returned.
DWORD CListCtrl::SetExtendedStyle(DWORD style) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)style); }
int CListCtrl::GetHotItem() const { return (int)SendMessage(LVM_GETHOTITEM); }
