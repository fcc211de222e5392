// SysListView32 in report view, in a modeless dialog that records the notifications it gets.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "platform/win32/testing.h"
#include "platform/win32/user/host/host_internal.h"

namespace {

const int kListId = 100;

struct Notification {
    UINT code;
    int item;
    int subItem;
    POINT pt;
};
std::vector<Notification> g_notes;

INT_PTR CALLBACK RecordingProc(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        Notification n{hdr->code, -2, -2, {0, 0}};
        if (hdr->code == NM_CLICK || hdr->code == NM_RCLICK || hdr->code == NM_DBLCLK) {
            const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            n = {hdr->code, nm->iItem, nm->iSubItem, nm->ptAction};
        } else if (hdr->code == LVN_COLUMNCLICK) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            n = {hdr->code, nm->iItem, nm->iSubItem, nm->ptAction};
        }
        g_notes.push_back(n);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

int Count(UINT code)
{
    int n = 0;
    for (const Notification& note : g_notes)
        n += note.code == code ? 1 : 0;
    return n;
}

// A dialog holding one list view with the given styles, three columns and `rows` rows.
class ListViewTest : public ::testing::Test {
protected:
    void Open(DWORD listStyle, int rows = 5, DWORD dialogVisible = WS_VISIBLE)
    {
        m_item = {kListId, "SysListView32", "", 5, 5, 190, 140,
                  (DWORD)(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT) | listStyle, 0, 0};
        m_tmpl = {"Lists", 0, 0, 200, 150, (DWORD)(WS_POPUP | dialogVisible | WS_CAPTION | DS_SETFONT), 0, "MS Shell Dlg", 8, 400,
                  0, 1, &m_item, 1};
        g_notes.clear();
        m_dlg = CreateDialogIndirectParamA(nullptr, &m_tmpl, nullptr, &RecordingProc, 0);
        ASSERT_NE(m_dlg, nullptr);
        m_hList = GetDlgItem(m_dlg, kListId);
        ASSERT_NE(m_hList, nullptr);
        m_list.Attach(m_hList);
        for (int c = 0; c < 3; ++c)
            m_list.InsertColumn(c, c == 0 ? "Name" : "Value", LVCFMT_LEFT, 60);
        for (int r = 0; r < rows; ++r) {
            m_list.InsertItem(r, ("row" + std::to_string(r)).c_str());
            m_list.SetItemText(r, 1, ("value" + std::to_string(r)).c_str());
        }
        kv::testing::ProcessEvents();
    }

    void TearDown() override
    {
        m_list.Detach();
        if (m_dlg)
            DestroyWindow(m_dlg);
        kv::testing::ProcessEvents();
    }

    RECT Row(int row)
    {
        RECT rc{};
        rc.left = LVIR_BOUNDS;
        EXPECT_TRUE(SendMessageA(m_hList, LVM_GETITEMRECT, (WPARAM)row, (LPARAM)&rc));
        return rc;
    }
    POINT Middle(int row)
    {
        const RECT rc = Row(row);
        return POINT{rc.left + 20, (rc.top + rc.bottom) / 2};
    }
    POINT BelowLastRow()
    {
        const RECT rc = Row(m_list.GetItemCount() - 1);
        return POINT{rc.left + 20, rc.bottom + 8};
    }
    int Selected(int after = -1) { return (int)SendMessageA(m_hList, LVM_GETNEXTITEM, (WPARAM)after, LVNI_SELECTED); }
    void Select(int row)
    {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessageA(m_hList, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&state);
    }

    DialogItemTemplate m_item{};
    DialogTemplate m_tmpl{};
    HWND m_dlg = nullptr;
    HWND m_hList = nullptr;
    CListCtrl m_list;
};

TEST_F(ListViewTest, ColumnsKeepTheirTitlesAndPixelWidths)
{
    Open(0, 0);
    EXPECT_EQ(m_list.GetColumnWidth(0), 60);
    // Without a width the column gets a default one; the program then sets pixels.
    EXPECT_EQ(m_list.InsertColumn(1, "Middle"), 1);
    EXPECT_GT(m_list.GetColumnWidth(1), 0);
    EXPECT_TRUE(SendMessageA(m_hList, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(85, 0)));
    EXPECT_EQ(m_list.GetColumnWidth(1), 85);
    EXPECT_EQ(m_list.InsertColumn(99, "Last"), 4);  // past the end: appended

    char title[32] = {};
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = title;
    col.cchTextMax = sizeof(title);
    ASSERT_TRUE(SendMessageA(m_hList, LVM_GETCOLUMNA, 2, (LPARAM)&col));  // the old column 1
    EXPECT_STREQ(title, "Value");
    EXPECT_EQ(col.cx, 60);
    EXPECT_EQ(col.fmt, LVCFMT_LEFT);
    EXPECT_FALSE(SendMessageA(m_hList, LVM_GETCOLUMNA, 5, (LPARAM)&col));
}

TEST_F(ListViewTest, HoldsAHundredThousandRowsAndFindsTheLast)
{
    Open(0, 0);
    const int kRows = 100000;
    for (int r = 0; r < kRows; ++r) {
        const std::string n = std::to_string(r);
        m_list.InsertItem(r, n.c_str());
        m_list.SetItemText(r, 2, ("c" + n).c_str());
    }
    EXPECT_EQ(m_list.GetItemCount(), kRows);
    EXPECT_EQ(m_list.GetItemText(kRows - 1, 0), "99999");
    EXPECT_EQ(m_list.GetItemText(kRows - 1, 2), "c99999");
    EXPECT_EQ(m_list.GetItemText(kRows - 1, 1), "");

    // The view knows every row: the last one can be scrolled to and hit.
    ASSERT_TRUE(SendMessageA(m_hList, LVM_ENSUREVISIBLE, kRows - 1, FALSE));
    LVHITTESTINFO hit{};
    hit.pt = Middle(kRows - 1);
    EXPECT_EQ(SendMessageA(m_hList, LVM_HITTEST, 0, (LPARAM)&hit), kRows - 1);
    EXPECT_EQ(hit.flags & LVHT_ONITEM, (UINT)LVHT_ONITEMLABEL);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// As a dialog filled in WM_INITDIALOG is first shown.
TEST_F(ListViewTest, AListFilledBeforeItsDialogShowsIsPaintedOnceWithItsScrollBar)
{
    Open(0, 0, 0);
    auto* view = qobject_cast<QAbstractScrollArea*>(kv::win::FrameOf(*kv::win::FindWindowRecord(m_hList)));
    ASSERT_NE(view, nullptr);
    for (int r = 0; r < 500; ++r) {
        m_list.InsertItem(r, std::to_string(r).c_str());
        m_list.SetItemText(r, 1, "x");
    }
    PaintCounter counter(view->viewport());
    ShowWindow(m_dlg, SW_SHOW);
    kv::testing::ProcessEvents();
    // Not once without the scroll bar and again with it.
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(m_list.GetItemCount(), 500);
    EXPECT_EQ(m_list.GetItemText(499, 0), "499");

    // Emptied again, the scroll bar goes.
    m_list.DeleteAllItems();
    kv::testing::ProcessEvents();
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

TEST_F(ListViewTest, InsertItemAppendsPastTheEndAndTextIsCutToTheBuffer)
{
    Open(0, 3);
    EXPECT_EQ(m_list.InsertItem(50, "appended"), 3);
    EXPECT_EQ(m_list.InsertItem(0, "first"), 0);
    EXPECT_EQ(m_list.GetItemText(1, 0), "row0");
    EXPECT_EQ(m_list.GetItemText(1, 1), "value0");
    EXPECT_EQ(m_list.GetItemText(4, 0), "appended");

    char buffer[4] = {'x', 'x', 'x', 'x'};
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    EXPECT_EQ(SendMessageA(m_hList, LVM_GETITEMTEXTA, 1, (LPARAM)&item), 3);
    EXPECT_STREQ(buffer, "val");
    EXPECT_EQ(SendMessageA(m_hList, LVM_GETITEMTEXTA, 77, (LPARAM)&item), 0);
    EXPECT_STREQ(buffer, "");

    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

// A cell keeps what common controls show of it: the first 259 characters, a double-byte
// character of code page 936 counting as one and never cut in two.
TEST_F(ListViewTest, ACellKeepsTheFirst259Characters)
{
    Open(0, 1);
    const std::string dbcs = "\xC3\xFB";  // one character, two bytes
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += dbcs;
    struct Case {
        std::string text, kept;
    };
    const Case cases[] = {
        {std::string(259, 'a'), std::string(259, 'a')},
        {std::string(5000, 'b'), std::string(259, 'b')},
        {wide, wide.substr(0, 2 * 259)},
        {"x" + wide, "x" + wide.substr(0, 2 * 258)},
        {std::string(258, 'c') + "\x81", std::string(258, 'c') + "\x81"},  // a lone lead byte at the end
        {std::string(258, 'd') + dbcs + "e", std::string(258, 'd') + dbcs},
        // A lead byte before a byte that cannot trail it is a character of its own, as the
        // conversion reads it.
        {std::string(258, 'f') + "\x81 g", std::string(258, 'f') + "\x81"},
    };
    for (const Case& c : cases) {
        m_list.SetItemText(0, 1, c.text.c_str());
        EXPECT_EQ(std::string(m_list.GetItemText(0, 1).GetString()), c.kept) << c.text.size();
        EXPECT_EQ(m_list.InsertItem(1, c.text.c_str()), 1);
        EXPECT_EQ(std::string(m_list.GetItemText(1, 0).GetString()), c.kept);
        SendMessageA(m_hList, LVM_DELETEITEM, 1, 0);
    }
}

// Texts replaced again and again, longer each time, and columns inserted and removed while
// rows exist: every cell reads back what was last written into it.
TEST_F(ListViewTest, CellsSurviveRewritesAndColumnChanges)
{
    Open(0, 0);
    const int kRows = 3000;
    const auto text = [](int row, int col, int round) {
        return std::to_string(row) + "/" + std::to_string(col) + std::string((size_t)round * 60, '#');
    };
    for (int r = 0; r < kRows; ++r)
        m_list.InsertItem(r, "");
    for (int round = 0; round < 5; ++round) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 3; ++c)
                m_list.SetItemText(r, c, text(r, c, round).c_str());
        }
    }
    for (int r = 0; r < kRows; r += 97) {
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(std::string(m_list.GetItemText(r, c).GetString()), text(r, c, 4)) << r << "," << c;
    }

    EXPECT_EQ(m_list.InsertColumn(1, "New"), 1);
    EXPECT_EQ(std::string(m_list.GetItemText(7, 0).GetString()), text(7, 0, 4));
    EXPECT_EQ(std::string(m_list.GetItemText(7, 1).GetString()), "");
    EXPECT_EQ(std::string(m_list.GetItemText(7, 2).GetString()), text(7, 1, 4));
    EXPECT_EQ(std::string(m_list.GetItemText(7, 3).GetString()), text(7, 2, 4));
    EXPECT_TRUE(SendMessageA(m_hList, LVM_DELETECOLUMN, 0, 0));
    EXPECT_EQ(std::string(m_list.GetItemText(7, 0).GetString()), "");
    EXPECT_EQ(std::string(m_list.GetItemText(7, 1).GetString()), text(7, 1, 4));
    EXPECT_EQ(std::string(m_list.GetItemText(kRows - 1, 2).GetString()), text(kRows - 1, 2, 4));
}

TEST_F(ListViewTest, ExtendedStyleMaskZeroReplacesAllBits)
{
    Open(0, 0);
    struct Case {
        DWORD mask, style, old, now;
    };
    const Case cases[] = {
        {0, 0x129, 0, 0x129},
        {0, 0x121, 0x129, 0x121},  // mask 0: the bits not given are cleared
        {LVS_EX_GRIDLINES, 0, 0x121, 0x120},
        {LVS_EX_TRACKSELECT, 0xFFFF, 0x120, 0x128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((DWORD)SendMessageA(m_hList, LVM_SETEXTENDEDLISTVIEWSTYLE, c.mask, c.style), c.old);
        EXPECT_EQ(m_list.GetExtendedStyle(), c.now);
    }
}

TEST_F(ListViewTest, OnlyALeftClickReportsNmClick)
{
    Open(LVS_SHOWSELALWAYS);
    kv::testing::MouseClick(m_hList, Middle(2), 0);
    kv::testing::ProcessEvents();
    ASSERT_EQ(Count(NM_CLICK), 1);
    EXPECT_EQ(g_notes.back().item, 2);
    const RECT row2 = Row(2);
    EXPECT_GE(g_notes.back().pt.y, row2.top);
    EXPECT_LT(g_notes.back().pt.y, row2.bottom);
    EXPECT_EQ(Selected(), 2);

    // The keyboard moves the selection without a click.
    kv::testing::KeyPress(m_dlg, VK_DOWN);
    kv::testing::ProcessEvents();
    EXPECT_EQ(Selected(), 3);

    // The right button reports NM_RCLICK.
    kv::testing::MouseClick(m_hList, Middle(1), 1);
    kv::testing::ProcessEvents();
    EXPECT_EQ(Count(NM_RCLICK), 1);

    // Below the last row: a click on no item.
    kv::testing::MouseClick(m_hList, BelowLastRow(), 0);
    kv::testing::ProcessEvents();
    ASSERT_EQ(Count(NM_CLICK), 2);
    EXPECT_EQ(g_notes.back().item, -1);
}

TEST_F(ListViewTest, HotItemFollowsThePointerWhileTracking)
{
    Open(LVS_SINGLESEL, 4);
    m_list.SetExtendedStyle(LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(m_list.GetHotItem(), -1);
    kv::testing::MouseMove(m_hList, Middle(3));
    kv::testing::ProcessEvents();
    EXPECT_EQ(m_list.GetHotItem(), 3);
    kv::testing::MouseMove(m_hList, Middle(1));
    kv::testing::ProcessEvents();
    EXPECT_EQ(m_list.GetHotItem(), 1);
    kv::testing::MouseMove(m_hList, BelowLastRow());
    kv::testing::ProcessEvents();
    EXPECT_EQ(m_list.GetHotItem(), -1);

    // Without LVS_EX_TRACKSELECT nothing is hot.
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    kv::testing::MouseMove(m_hList, Middle(2));
    kv::testing::ProcessEvents();
    EXPECT_EQ(m_list.GetHotItem(), -1);
    EXPECT_EQ(Count(NM_CLICK), 0);
}

TEST_F(ListViewTest, SingleSelectionKeepsOneRow)
{
    struct Case {
        DWORD style;
        int count, first;
    };
    for (const Case& c : {Case{LVS_SINGLESEL, 1, 3}, Case{0, 2, 1}}) {
        Open(c.style);
        Select(1);
        Select(3);
        EXPECT_EQ(SendMessageA(m_hList, LVM_GETSELECTEDCOUNT, 0, 0), c.count);
        EXPECT_EQ(Selected(), c.first);
        EXPECT_EQ(SendMessageA(m_hList, LVM_GETITEMSTATE, 3, LVIS_SELECTED), LVIS_SELECTED);
        TearDown();
        m_dlg = nullptr;
    }
}

TEST_F(ListViewTest, HeadersReportClicksUnlessNoSortHeaderAndNeverSort)
{
    for (DWORD style : {DWORD(0), DWORD(LVS_NOSORTHEADER)}) {
        Open(style, 3);
        m_list.SetItemText(0, 0, "zzz");
        const RECT first = Row(0);
        kv::testing::MouseClick(m_hList, POINT{first.left + 10, first.top / 2}, 0);
        kv::testing::ProcessEvents();
        if (style & LVS_NOSORTHEADER) {
            EXPECT_EQ(Count(LVN_COLUMNCLICK), 0);
        } else {
            ASSERT_EQ(Count(LVN_COLUMNCLICK), 1);
            EXPECT_EQ(g_notes.back().subItem, 0);
        }
        EXPECT_EQ(Count(NM_CLICK), 0);
        EXPECT_EQ(m_list.GetItemText(0, 0), "zzz");
        EXPECT_EQ(m_list.GetItemText(2, 0), "row2");
        TearDown();
        m_dlg = nullptr;
    }
}

// The rows selected, in order.
std::vector<int> SelectedRows(HWND list)
{
    std::vector<int> rows;
    for (int row = -1; (row = (int)SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)row, LVNI_SELECTED)) >= 0;)
        rows.push_back(row);
    return rows;
}

int FocusedRow(HWND list) { return (int)SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_FOCUSED); }

// The keyboard as item views have it: the arrows move the focus and select its row, Shift
// selects from the anchor, Control moves the focus alone and Space selects its row.
TEST_F(ListViewTest, KeysMoveTheFocusAndExtendTheSelection)
{
    using kv::testing::kControl;
    using kv::testing::kShift;
    struct Step {
        int vk, modifiers;
        int focus;
        std::vector<int> selected;
    };
    const Step steps[] = {
        {VK_DOWN, kShift, 3, {2, 3}},
        {VK_DOWN, kShift, 4, {2, 3, 4}},
        {VK_UP, kShift, 3, {2, 3}},
        {VK_DOWN, kControl, 4, {2, 3}},
        {VK_DOWN, kControl, 5, {2, 3}},
        {VK_SPACE, 0, 5, {2, 3, 5}},
        {VK_SPACE, kControl, 5, {2, 3}},  // Control toggles the focused row, and only it
        {VK_SPACE, kControl, 5, {2, 3, 5}},
        {VK_END, 0, 29, {29}},
        {VK_HOME, kShift, 0, {}},  // filled in below: every row
        {VK_DOWN, 0, 1, {1}},
        {VK_NEXT, 0, -1, {}},  // a page further: checked by its distance below
    };
    Open(0, 30);
    kv::testing::MouseClick(m_hList, Middle(2), 0);
    kv::testing::ProcessEvents();
    ASSERT_EQ(SelectedRows(m_hList), std::vector<int>{2});
    for (const Step& step : steps) {
        kv::testing::KeyPress(m_dlg, step.vk, step.modifiers);
        kv::testing::ProcessEvents();
        if (step.vk == VK_HOME) {
            EXPECT_EQ(SelectedRows(m_hList).size(), 30u);
            EXPECT_EQ(FocusedRow(m_hList), 0);
        } else if (step.vk == VK_NEXT) {
            // A page down goes as far as the rows shown, less the one it starts from.
            const RECT first = Row(1);
            RECT client{};
            GetClientRect(m_hList, &client);
            const int shown = (client.bottom - first.top) / (first.bottom - first.top);
            EXPECT_GE(FocusedRow(m_hList), shown - 1);
            EXPECT_LE(FocusedRow(m_hList), shown + 1);
            EXPECT_EQ(SelectedRows(m_hList), std::vector<int>{FocusedRow(m_hList)});
        } else {
            EXPECT_EQ(FocusedRow(m_hList), step.focus) << step.vk;
            EXPECT_EQ(SelectedRows(m_hList), step.selected) << step.vk;
        }
    }
}

// A drag held below the rows scrolls them a row at a time, and the selection follows to the
// row at the bottom edge; one held above scrolls back.
TEST_F(ListViewTest, ADragHeldPastTheRowsScrollsAndSelectsOnward)
{
    Open(0, 60);
    const int firstTop = Row(0).top;
    RECT client{};
    GetClientRect(m_hList, &client);
    const POINT below{Middle(1).x, client.bottom + 10};
    kv::testing::MouseDrag(m_hList, Middle(1), below, 0, 300);
    kv::testing::ProcessEvents();
    const std::vector<int> selected = SelectedRows(m_hList);
    const int last = FocusedRow(m_hList);
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), 1);
    EXPECT_EQ(selected.back(), last);
    EXPECT_EQ(selected.size(), size_t(last));
    // Scrolled: the first row went up out of sight; the focused one is at the bottom edge.
    const int scrolledTop = Row(0).top;
    EXPECT_LT(scrolledTop, firstTop);
    const RECT focused = Row(last);
    EXPECT_GT(focused.bottom, client.bottom - 2 * (focused.bottom - focused.top));
    EXPECT_LT(focused.top, client.bottom);

    const POINT above{Middle(last - 1).x, -10};
    kv::testing::MouseDrag(m_hList, Middle(last - 1), above, 0, 200);
    kv::testing::ProcessEvents();
    EXPECT_GT(Row(0).top, scrolledTop);
    EXPECT_LT(FocusedRow(m_hList), last - 1);
    EXPECT_EQ(SelectedRows(m_hList).back(), last - 1);
}

// Rows inserted and deleted around the selection and the focus: both stay with their rows;
// the focus on a row that goes moves to a neighbour.
TEST_F(ListViewTest, SelectionAndFocusStayWithTheirRows)
{
    struct Case {
        DWORD style;
        int focusAfter;
        std::vector<int> selectedAfter;
    };
    // Rows 1 and 4 selected, the focus on 4; a row inserted before 1, then the focused row deleted.
    for (const Case& c : {Case{0, 4, {2}}, Case{LVS_SINGLESEL, 5, {5}}}) {
        Open(c.style, 8);
        Select(1);
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(m_hList, LVM_SETITEMSTATE, 4, (LPARAM)&state);
        m_list.InsertItem(0, "new");
        EXPECT_EQ(FocusedRow(m_hList), 5);
        EXPECT_EQ(m_list.GetItemText(5, 0), "row4");
        if (c.style & LVS_SINGLESEL)
            EXPECT_EQ(SelectedRows(m_hList), std::vector<int>{5});
        else
            EXPECT_EQ(SelectedRows(m_hList), (std::vector<int>{2, 5}));
        EXPECT_TRUE(SendMessageA(m_hList, LVM_DELETEITEM, 5, 0));
        EXPECT_EQ(FocusedRow(m_hList), c.focusAfter);
        EXPECT_EQ(SelectedRows(m_hList), c.selectedAfter);
        TearDown();
        m_dlg = nullptr;
    }
}

// Whether the title painted in a header ends in an ellipsis: the ink of its last glyph lies
// on the text's bottom rows only (dots on the baseline), where a letter also rises above them.
bool HeaderEndsInEllipsis(HWND list, int column)
{
    QWidget* widget = kv::win::FrameOf(*kv::win::FindWindowRecord(list));
    QHeaderView* header = widget->findChild<QHeaderView*>();
    const QImage image = header->grab().toImage();
    const QRect section = QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                header->height()).adjusted(3, 3, -3, -3);  // inside the raised frame
    const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 64; };
    int top = section.bottom(), bottom = section.top(), right = section.left();
    for (int y = section.top(); y <= section.bottom(); ++y) {
        for (int x = section.left(); x <= section.right(); ++x) {
            if (ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_LT(top, bottom) << "no title painted";
    for (int x = right - 6; x <= right; ++x) {
        for (int y = top; y < bottom - 2; ++y) {
            if (ink(x, y))
                return false;
        }
    }
    return true;
}

TEST_F(ListViewTest, AHeaderTooNarrowForItsTitleEndsInAnEllipsis)
{
    Open(0, 1);
    struct Case {
        const char* title;
        int width;
        bool cut;
    };
    const Case cases[] = {
        {"ForwarderChain", 90, true},  // as the import view's upper list has it
        {"ForwarderChain", 200, false},
        {"OriginalFirstThunk", 70, true},
        {"Thunk", 60, false},
    };
    for (const Case& c : cases) {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<char*>(c.title);
        col.cx = c.width;
        ASSERT_TRUE(SendMessageA(m_hList, LVM_SETCOLUMNA, 1, (LPARAM)&col));
        kv::testing::ProcessEvents();
        EXPECT_EQ(HeaderEndsInEllipsis(m_hList, 1), c.cut) << c.title << " in " << c.width << " px";
    }
}

}  // namespace
