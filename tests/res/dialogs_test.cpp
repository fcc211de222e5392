// The dialog templates as the dialog manager finds them: frames, control counts, and the
// facts of the templates that are easy to get wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/win32/commctl.h"
#include "platform/win32/resources.h"
#include "platform/win32/user.h"
#include "res/resource.h"

namespace {

// Throws instead of returning null, so callers can use the reference at once. GoogleTest by
// default reports the exception as a failure of the running test and goes on with the next one.
const DialogTemplate& Dialog(int id)
{
    const DialogTemplate* t = FindDialogResource(id);
    if (!t)
        throw std::runtime_error("dialog " + std::to_string(id) + " is not registered");
    return *t;
}

// The index counts from 0 but the message from 1: a dialog of 60 controls has indexes 0 to 59, and
// asking for 60 throws with "no control #61".
const DialogItemTemplate& Item(int dialog, size_t index)
{
    const DialogTemplate& t = Dialog(dialog);
    if (index >= t.itemCount)
        throw std::runtime_error("no control #" + std::to_string(index + 1));
    return t.items[index];
}

// The label whose row an edit stands on: the nearest label to its left within two units.
std::string LabelBeside(int dialog, int editId)
{
    // The search stays within one dialog because ids repeat across dialogs: 1030 is a list box in
    // 132 and a list view in 133.
    const DialogTemplate& t = Dialog(dialog);
    const DialogItemTemplate* edit = nullptr;
    for (size_t i = 0; i < t.itemCount; ++i)
        if (t.items[i].id == editId)
            edit = &t.items[i];
    // A missing edit or label comes back as a text in parentheses, which matches no real label, so
    // the caller's comparison fails and shows the reason.
    if (!edit)
        return "(no edit " + std::to_string(editId) + ")";
    const DialogItemTemplate* best = nullptr;
    for (size_t i = 0; i < t.itemCount; ++i) {
        const DialogItemTemplate& c = t.items[i];
        // Of the labels on the row, the one furthest right wins, and on a tie the earlier in the
        // template. In the DOS view edit 1002 has y 32: "e_cblp:" at y 34 is 2 units off and
        // counts, "e_cp:" at y 49 is 17 off and does not.
        if (std::string(c.className) == "STATIC" && std::abs(c.y - edit->y) <= 2 && c.x < edit->x &&
            (!best || c.x > best->x))
            best = &c;
    }
    return best ? best->text : "(none)";
}

// Frame style shared by the detail views. It is compared for equality, so an extra bit in a
// template, such as WS_VISIBLE, fails the test just as a lost one does.
constexpr DWORD kView = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;

TEST(ResourcesDialogs, EachTemplateHasItsFrameFontAndControlCount)
{
    const struct {
        int id;
        const char* caption;
        int cx, cy;
        DWORD style, exStyle;
        const char* face;
        // A weight of 0 is FW_DONTCARE and 400 is FW_NORMAL; the main window's template is the one
        // that leaves the weight open.
        WORD points, weight;
        // The whole template is counted, labels and group boxes included. The DOS view's 40 are
        // the OK button, one more control and 19 pairs of label and edit.
        size_t controls;
    } cases[] = {
        {IDD_KORVANE_DIALOG, "Korvane", 304, 284,
         WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
         WS_EX_APPWINDOW, "宋体", 9, 0, 60},
        {IDD_DOS_HEADER, "DOS头详细信息", 207, 179, kView, 0, "MS Shell Dlg", 8, 400, 40},
        {IDD_FILE_HEADER, "文件头详细信息", 170, 163, kView, 0, "MS Shell Dlg", 8, 400, 16},
        {IDD_SECTION_HEADER, "PE节详细信息", 341, 129, kView, 0, "MS Shell Dlg", 8, 400, 2},
        {IDD_OPTION_HEADER, "可选头详细信息", 370, 321, kView, 0, "MS Shell Dlg", 8, 400, 64},
        {IDD_EXPORT_TABLE, "输出表详细信息", 365, 182, kView, 0, "MS Shell Dlg", 8, 400, 23},
        {IDD_IMPORT_TABLE, "输入表详细信息", 378, 193, kView, 0, "MS Shell Dlg", 8, 400, 3},
        {IDD_ABOUT, "", 505, 318, WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, WS_EX_TOPMOST, "MS Shell Dlg",
         8, 400, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DialogTemplate& t = Dialog(c.id);
        EXPECT_STREQ(t.caption, c.caption);
        EXPECT_EQ(t.x, 0);
        EXPECT_EQ(t.y, 0);
        EXPECT_EQ(t.cx, c.cx);
        EXPECT_EQ(t.cy, c.cy);
        EXPECT_EQ(t.style, c.style);
        EXPECT_EQ(t.exStyle, c.exStyle);
        EXPECT_STREQ(t.fontFace, c.face);
        EXPECT_EQ(t.pointSize, c.points);
        EXPECT_EQ(t.weight, c.weight);
        EXPECT_EQ(t.italic, 0);
        EXPECT_EQ(t.charset, 1);  // DEFAULT_CHARSET
        EXPECT_EQ(t.itemCount, c.controls);
    }
}

// The other tests compare Chinese literals with the templates, which would also pass if both sides
// were compiled in another encoding. Spelling out the bytes here pins the encoding itself.
TEST(ResourcesDialogs, TextsAreInCodePage936)
{
    // Two bytes make one character: CB CE is the first, CC E5 the second. A hex escape runs on
    // over following hex digits, so the plain colon after \xFE below is fine, but a letter from A
    // to F there would be swallowed.
    EXPECT_STREQ(Dialog(IDD_KORVANE_DIALOG).fontFace, "\xCB\xCE\xCC\xE5");  // 宋体
    EXPECT_STREQ(Item(IDD_DOS_HEADER, 0).text, "\xC8\xB7\xB6\xA8");          // 确定
    EXPECT_STREQ(Item(IDD_KORVANE_DIALOG, 1).text, "\xCE\xC4\xBC\xFE:");      // 文件:
}

TEST(ResourcesDialogs, EveryControlIsWellFormed)
{
    const std::set<std::string> classes{"BUTTON", "STATIC", "EDIT", "LISTBOX", "SysListView32"};
    for (int id : {102, 129, 130, 131, 132, 133, 134, 135}) {
        const DialogTemplate& t = Dialog(id);
        // A new set for each dialog, since ids need to be unique only within their own template.
        std::set<int> ids;
        for (size_t i = 0; i < t.itemCount; ++i) {
            const DialogItemTemplate& c = t.items[i];
            SCOPED_TRACE("dialog " + std::to_string(id) + " control #" + std::to_string(i + 1));
            EXPECT_TRUE(classes.count(c.className));
            // ASSERT leaves the whole test, so a null text also ends the checks of the remaining
            // controls and dialogs.
            ASSERT_NE(c.text, nullptr);
            EXPECT_TRUE(c.style & WS_CHILD);
            EXPECT_TRUE(c.style & WS_VISIBLE);
            // Controls that nobody looks up share the id -1 and are exempt. For the others
            // insert().second is false when the id was already in the set.
            const bool unique = c.id == -1 || ids.insert(c.id).second;
            EXPECT_TRUE(unique) << "duplicate id " << c.id;
            if (std::string(c.className) == "EDIT") {
                EXPECT_STREQ(c.text, "");
                EXPECT_TRUE(c.style & ES_READONLY);
            }
            // The browse button is the one control allowed an extended style; anywhere else a
            // stray bit fails.
            const DWORD exStyle = (id == IDD_KORVANE_DIALOG && c.id == IDC_BROWSE) ? WS_EX_RTLREADING : 0;
            EXPECT_EQ(c.exStyle, exStyle);
        }
        // The range test relies on the detail views having consecutive ids. A dialog numbered
        // between these two must also begin with a default OK button, while the main window and
        // the About window fall outside.
        if (id >= IDD_DOS_HEADER && id <= IDD_IMPORT_TABLE) {  // each detail view starts with its OK button
            EXPECT_EQ(t.items[0].id, IDOK);
            EXPECT_STREQ(t.items[0].text, "确定");
            EXPECT_EQ(t.items[0].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
        }
    }
}

TEST(ResourcesDialogs, ControlsThatAreEasyToGetWrong)
{
    // These styles are compared bit for bit. kField and kDosEdit differ only in alignment: ES_LEFT
    // is 0, so kDosEdit is kField without the ES_CENTER bit.
    constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT;
    constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL | ES_READONLY;
    constexpr DWORD kDosEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY;
    constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT;
    const struct {
        int dialog;
        // Position matters as well as id, because the dialog manager creates controls in template
        // order and that order is also the tab order.
        size_t position;  // 1-based, in template order
        int id;
        const char* className;
        const char* text;
        int x, y, cx, cy;
        DWORD style, exStyle;
    } cases[] = {
        {102, 3, 1000, "EDIT", "", 54, 21, 207, 13, kDosEdit, 0},
        {102, 4, 1001, "BUTTON", "...", 263, 21, 16, 13, kButton, WS_EX_RTLREADING},
        {102, 17, 1007, "EDIT", "", 81, 119, 46, 12, kField, 0},
        {102, 33, 1015, "EDIT", "", 56, 148, 46, 12, kField, 0},
        {102, 58, 1022, "BUTTON", "退出", 248, 251, 36, 14, kButton, 0},
        {102, 59, 1029, "EDIT", "", 214, 204, 46, 12, kField, 0},
        {102, 60, 1023, "BUTTON", "ABOUT", 170, 251, 53, 14, kButton, 0},
        // Label k then edit 999 + k; edit 1002 stands on the e_cblp row, 1001 on the e_cp row.
        {129, 5, -1, "STATIC", "e_cblp:", 14, 34, 34, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
        {129, 6, 1001, "EDIT", "", 54, 47, 40, 12, kDosEdit, 0},
        {129, 7, -1, "STATIC", "e_cp:", 14, 49, 34, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
        {129, 8, 1002, "EDIT", "", 54, 32, 40, 12, kDosEdit, 0},
        {129, 40, 1018, "EDIT", "", 152, 137, 40, 12, kDosEdit, 0},
        {130, 2, -1, "STATIC", "Machine:", 18, 18, 75, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0},
        {130, 9, -1, "BUTTON", "", 12, 7, 146, 146, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
        {131, 2, 1024, "SysListView32", "", 7, 7, 326, 97, kList | LVS_ALIGNLEFT, 0},
        {132, 61, 1029, "EDIT", "", 299, 184, 49, 12, kField, 0},
        {132, 63, -1, "STATIC", "数据目录", 191, 201, 52, 8, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0},
        // No LBS_SORT: the directory lines keep their order.
        {132, 64, 1030, "LISTBOX", "", 191, 212, 156, 73,
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0},
        {133, 12, 1004, "EDIT", "", 80, 75, 66, 12, kField, 0},
        {133, 23, 1030, "SysListView32", "", 10, 97, 341, 78, kList | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0},
        {134, 2, 1030, "SysListView32", "", 7, 7, 364, 80, kList | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0},
        {134, 3, 1024, "SysListView32", "", 7, 87, 364, 80, kList | LVS_ALIGNLEFT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " control #" + std::to_string(c.position));
        // Item counts from 0, so position 60 of dialog 102 reads index 59.
        const DialogItemTemplate& item = Item(c.dialog, c.position - 1);
        EXPECT_EQ(item.id, c.id);
        EXPECT_STREQ(item.className, c.className);
        EXPECT_STREQ(item.text, c.text);
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.cx, c.cx);
        EXPECT_EQ(item.cy, c.cy);
        EXPECT_EQ(item.style, c.style);
        EXPECT_EQ(item.exStyle, c.exStyle);
        // Zero means that the control carries a text and not the number of a resource, as the
        // About picture does.
        EXPECT_EQ(item.textResource, 0);
    }
}

TEST(ResourcesDialogs, DosViewInterleavesLabelsWithEditsInIdOrder)
{
    // Indexes 0 and 1 come before the pairs. For k = 1 the label is at index 2 and edit 1000 at
    // index 3; for k = 19 they are at 38 and 39, the end of the 40 controls, with edit 1018.
    for (int k = 1; k <= 19; ++k) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(Item(IDD_DOS_HEADER, 2 * k).className, "STATIC");
        EXPECT_EQ(Item(IDD_DOS_HEADER, 2 * k + 1).id, 999 + k);
    }
    // Template order and screen position disagree here: "e_cblp:" is followed by edit 1001 in the
    // template but has edit 1002 beside it. Code that fills the view must go by position on
    // screen, or the two values change places.
    EXPECT_EQ(LabelBeside(IDD_DOS_HEADER, 1002), "e_cblp:");
    EXPECT_EQ(LabelBeside(IDD_DOS_HEADER, 1001), "e_cp:");
    EXPECT_EQ(LabelBeside(IDD_DOS_HEADER, 1018), "e_lfanew:");
}

// Each summary edit of the main window stands beside the label that names its value,
// although that label is not always the control before it in the template.
TEST(ResourcesDialogs, MainWindowEditsStandBesideTheirLabels)
{
    const struct {
        int edit;
        const char* label;
    } pairs[] = {
        {1000, "文件:"},     {1002, "程序入口:"},   {1003, "镜像基址:"},  {1004, "代码基址:"},
        {1005, "数据基址:"}, {1006, "PE头基址:"},   {1007, "可选头基址:"}, {1008, "文件版本:"},
        {1009, "镜像大小:"}, {1010, "代码大小:"},   {1011, "创建时间:"},  {1013, "文件头基址:"},
        {1014, "节基址:"},   {1015, "PE基址:"},     {1017, "节数目:"},    {1019, "基址:"},
        {1025, "子系统:"},   {1026, "检验和:"},     {1027, "文件粒度:"},  {1028, "节粒度:"},
        {1029, "RVA数及大小:"},
    };
    // LabelBeside returns a std::string, so EXPECT_EQ compares the characters and not two
    // pointers.
    for (const auto& p : pairs)
        EXPECT_EQ(LabelBeside(IDD_KORVANE_DIALOG, p.edit), p.label) << "edit " << p.edit;
}

TEST(ResourcesDialogs, AboutPictureShowsBitmap136)
{
    // The picture is the dialog's single control. Its 533 by 328 units are more than the dialog's
    // own 505 by 318, so it reaches past the right and bottom edges of the template.
    const DialogItemTemplate& picture = Item(IDD_ABOUT, 0);
    EXPECT_EQ(picture.id, -1);
    EXPECT_STREQ(picture.className, "STATIC");
    EXPECT_EQ(picture.textResource, IDB_ABOUT_PHOTO);
    EXPECT_EQ(picture.style, WS_CHILD | WS_VISIBLE | SS_BITMAP);
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 0);
    EXPECT_EQ(picture.cx, 533);
    EXPECT_EQ(picture.cy, 328);
}

}  // namespace
