// The list view's message logic over the recording host: the rows and cells it keeps and
// answers with, and what it asks of its native list while a program fills it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/user/controls/listview.h"
#include "window_logic.h"

using namespace kv::testing;
using kv::win::ControlChange;

namespace {

class ListViewLogic : public WindowLogic {
protected:
    void SetUp() override
    {
        WindowLogic::SetUp();
        ASSERT_TRUE(ControlClassesRegistered());
        m_top = TopLevel();
        m_list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 5, 5, 200,
                                 100, m_top, reinterpret_cast<HMENU>(intptr_t(9)), nullptr, nullptr);
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override { DestroyWindow(m_top); }

    int Insert(int row, const char* text)
    {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(text);
        return int(SendMessageA(m_list, LVM_INSERTITEMA, 0, LPARAM(&item)));
    }
    bool SetText(int row, int sub, const char* text)
    {
        LVITEMA item{};
        item.iSubItem = sub;
        item.pszText = const_cast<char*>(text);
        return SendMessageA(m_list, LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&item)) != 0;
    }
    std::string Text(int row, int sub)
    {
        char text[64] = {};
        LVITEMA item{};
        item.iSubItem = sub;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(m_list, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
        return text;
    }
    int InsertColumn(int at, const char* title, int width = -1)
    {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0);
        column.pszText = const_cast<char*>(title);
        column.cx = width;
        return int(SendMessageA(m_list, LVM_INSERTCOLUMNA, WPARAM(at), LPARAM(&column)));
    }
    void SetState(int row, UINT state, UINT mask)
    {
        LVITEMA item{};
        item.state = state;
        item.stateMask = mask;
        SendMessageA(m_list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    }
    // The rows told to show anew, in order (-1: every row).
    std::vector<int> RowsRepainted() const
    {
        std::vector<int> rows;
        for (const HostCall& c : host.CallsOf("ListViewRowChanged"))
            rows.push_back(c.value);
        return rows;
    }
    int Layouts() const
    {
        int n = 0;
        for (const HostCall& c : host.CallsOf("ControlChanged"))
            n += c.hwnd == m_list && c.value == int(ControlChange::rows);
        return n;
    }

    HWND m_top = nullptr;
    HWND m_list = nullptr;
};

// A program fills a list one message a cell: the rows of the run are laid out once, and no
// cell repaints its row before that; once laid out, a cell set repaints its own row alone.
TEST_F(ListViewLogic, ARunOfRowsIsLaidOutOnceAndACellSetAfterRepaintsItsRowAlone)
{
    EXPECT_EQ(InsertColumn(0, "名称", 80), 0);
    EXPECT_EQ(InsertColumn(5, "地址"), 1) << "past the end appends";
    EXPECT_EQ(SendMessageA(m_list, LVM_GETCOLUMNWIDTH, 0, 0), 80);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETCOLUMNWIDTH, 1, 0), kv::win::kListDefaultColumnWidth);
    host.calls.clear();

    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Insert(row, ("函数" + std::to_string(row)).c_str()), row);
        EXPECT_TRUE(SetText(row, 1, ("0000100" + std::to_string(row)).c_str()));
    }
    EXPECT_EQ(Insert(1, "插入"), 1) << "an insertion before the end moves the rows after it";
    EXPECT_FALSE(SetText(4, 1, "x")) << "no such row";
    EXPECT_FALSE(SetText(0, 2, "x")) << "no such column";
    EXPECT_EQ(Layouts(), 1);
    EXPECT_EQ(RowsRepainted(), std::vector<int>{});
    EXPECT_EQ(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0), 4);
    const std::vector<std::vector<std::string>> rows = {
        {"函数0", "00001000"}, {"插入", ""}, {"函数1", "00001001"}, {"函数2", "00001002"}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Text(row, 0), rows[size_t(row)][0]);
        EXPECT_EQ(Text(row, 1), rows[size_t(row)][1]);
    }

    kv::win::ListViewClass::Of(m_list)->layoutPending = false;  // as the native list does once it has laid them out
    EXPECT_TRUE(SetText(2, 1, "0000FFFF"));
    EXPECT_EQ(RowsRepainted(), std::vector<int>{2});
    EXPECT_EQ(Layouts(), 1);
    EXPECT_EQ(Insert(4, "末尾"), 4);
    EXPECT_EQ(Layouts(), 2) << "a new run after the layout";
}

// The focus and the selection kept by the list: a single-selection list selects one row, the
// focus moves where LVIS_FOCUSED puts it and is scrolled into sight, and deleting the focused
// row gives the focus, and here the selection, to the row that takes its place.
TEST_F(ListViewLogic, TheFocusAndTheSelectionFollowTheMessagesAndTheRowsDeleted)
{
    InsertColumn(0, "名称", 80);
    for (int row = 0; row < 4; ++row)
        Insert(row, ("行" + std::to_string(row)).c_str());
    host.calls.clear();

    SetState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED), LRESULT(LVIS_FOCUSED));
    const std::vector<HostCall> moves = host.CallsOf("ListViewFocusMoved");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].rect.left, -1) << "from no row";
    EXPECT_EQ(moves[0].value, 1) << "scrolled into sight";

    EXPECT_TRUE(SendMessageA(m_list, LVM_DELETEITEM, 2, 0));
    EXPECT_EQ(SendMessageA(m_list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(Text(2, 0), "行3");
    EXPECT_FALSE(SendMessageA(m_list, LVM_DELETEITEM, 3, 0)) << "no such row";
}

}  // namespace
