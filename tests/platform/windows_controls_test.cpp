// The built-in controls: buttons report clicks (also through a group box drawn over them),
// read-only edits keep their text but let it be selected and copied, an edit holds a text set
// past its limit whole but takes no typing past it, a bitmap static takes
// its bitmap's size; an edit's and a list box's selection is the same in their answers and on
// screen, whoever moved it; the default button's black frame and a read-only edit's caret.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/resources.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

constexpr int kPress = 201;
constexpr int kFixed = 202;
constexpr int kFree = 203;
constexpr int kPicture = 204;
constexpr int kBox = 205;
// Ties the kPicture static in the template to the bitmap that the fixture registers, which must be
// done before a dialog is created.
constexpr int kBitmapId = 9301;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The group box comes after the button it surrounds, as in some of the program's templates.
const DialogItemTemplate kItems[] = {
    {kPress, "BUTTON", "按下", 20, 20, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT, 0, 0},
    {-1, "BUTTON", "组", 5, 5, 140, 45, kChild | BS_GROUPBOX, 0, 0},
    {kFixed, "EDIT", "0000014C", 10, 60, 60, 12, kChild | WS_TABSTOP | WS_BORDER | ES_READONLY | ES_CENTER, 0, 0},
    {kFree, "EDIT", "", 80, 60, 60, 12, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 0},
    {kPicture, "STATIC", "", 0, 80, 10, 10, kChild | SS_BITMAP, 0, kBitmapId},
    {kBox, "LISTBOX", "", 100, 60, 50, 30, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 0},
};
const DialogTemplate kDialog = {"控件", 0, 0, 160, 110, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                0, "MS Shell Dlg", 8, 400, 0, DEFAULT_CHARSET, kItems, std::size(kItems)};

struct Command {
    int id;
    int code;
    HWND from;
    LRESULT selection;  // an edit's EM_GETSEL as its parent hears EN_CHANGE
};
// Global because a dialog procedure is a plain function with nowhere to keep a test's state. It
// outlives each dialog, so tests that read it must start from an empty list.
std::vector<Command> g_commands;

INT_PTR CALLBACK RecordCommands(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) {
        const auto from = reinterpret_cast<HWND>(lParam);
        const LRESULT selection = HIWORD(wParam) == EN_CHANGE ? SendMessageA(from, EM_GETSEL, 0, 0) : 0;
        g_commands.push_back({LOWORD(wParam), HIWORD(wParam), from, selection});
    }
    return msg == WM_INITDIALOG;
}

// A 3 x 2 bitmap, 24 bits per pixel, rows padded to 12 bytes.
std::vector<unsigned char> SmallBitmap()
{
    // 14 bytes of file header, 40 of info header and two rows make 78 bytes. A row has 3 x 3 = 9
    // bytes of pixels, padded to the next multiple of four, 12. The zero fill leaves every pixel
    // black.
    std::vector<unsigned char> bmp(14 + 40 + 2 * 12, 0);
    // Copies bytes instead of writing through a pointer, because offsets such as 2 and 10 are not
    // multiples of four. The value lands in the machine's byte order, which matches the format on
    // a little-endian machine.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    // The pixels start right after both headers, 14 + 40 = 54.
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    // Planes and bits per pixel are 16-bit fields. Only the low byte is written, as the high byte
    // is already zero.
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    return bmp;
}

class Controls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static because the resource is registered as a pointer and a size. The bytes must stay
        // in place for as long as dialogs may load the bitmap, well after this function has
        // returned.
        static const std::vector<unsigned char> bitmap = SmallBitmap();
        RegisterBitmapResource(kBitmapId, BinaryResource{bitmap.data(), bitmap.size()});
    }
    void SetUp() override
    {
        // Cleared before the dialog is created, so commands sent during creation are kept and
        // those of the previous test are not.
        g_commands.clear();
        m_dlg = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, &RecordCommands, 0);
        ShowWindow(m_dlg, SW_SHOW);
        kv::testing::ProcessEvents();
    }
    void TearDown() override { DestroyWindow(m_dlg); }

    std::string Text(int id) const
    {
        // Text of 64 bytes or more would be cut to fit, so this is meant for the short values used
        // here.
        char buffer[64];
        GetDlgItemTextA(m_dlg, id, buffer, sizeof buffer);
        return buffer;
    }
    bool Commanded(int id, int code) const
    {
        for (const Command& c : g_commands) {
            // The window is compared as well as the id and the code, so a notification that
            // carries the wrong control handle does not count.
            if (c.id == id && c.code == code && c.from == GetDlgItem(m_dlg, id))
                return true;
        }
        return false;
    }

    HWND m_dlg = nullptr;
};

TEST_F(Controls, AButtonReportsItsClickToItsParentThroughTheGroupBoxOverIt)
{
    ASSERT_NE(m_dlg, nullptr);
    const HWND press = GetDlgItem(m_dlg, kPress);
    RECT r{};
    GetClientRect(press, &r);
    // Aims at the middle of the button in its own client coordinates. The group box comes later in
    // the template and covers this spot, so the click arrives only if the group box lets it
    // through.
    kv::testing::MouseClick(press, POINT{r.right / 2, r.bottom / 2});
    EXPECT_TRUE(Commanded(kPress, BN_CLICKED));

    // Without this the record of the mouse click would satisfy the next check, even if BM_CLICK
    // did nothing.
    g_commands.clear();
    SendMessageA(press, BM_CLICK, 0, 0);
    EXPECT_TRUE(Commanded(kPress, BN_CLICKED));

    // A click on the group box's own area is nobody's command.
    g_commands.clear();
    kv::testing::MouseClick(m_dlg, POINT{230, 20});
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(Controls, AReadOnlyEditKeepsItsTextButLetsItBeSelectedAndCopied)
{
    const HWND fixed = GetDlgItem(m_dlg, kFixed);
    SetFocus(fixed);
    kv::testing::KeyPress(fixed, 'X');
    EXPECT_EQ(Text(kFixed), "0000014C");

    // From 0 to -1 selects the whole text.
    SendMessageA(fixed, EM_SETSEL, 0, -1);
    // 99 is neither of the expected results, so both values must have been written by EM_GETSEL.
    // The end is the position after the last selected character, 8 for "0000014C".
    DWORD start = 99, end = 99;
    SendMessageA(fixed, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 8u);
    SendMessageA(fixed, WM_COPY, 0, 0);

    const HWND free = GetDlgItem(m_dlg, kFree);
    SetFocus(free);
    // Pastes what WM_COPY took from the read-only edit, so this also checks the copy. The caret is
    // left behind the pasted text, and the Q key without Shift adds a small q there, giving
    // "0000014Cq".
    SendMessageA(free, WM_PASTE, 0, 0);
    kv::testing::KeyPress(free, 'Q');
    EXPECT_EQ(Text(kFree), "0000014Cq");
    EXPECT_TRUE(Commanded(kFree, EN_CHANGE));
}

// The text limit holds what the user types, not a text set with WM_SETTEXT: such a text is
// held and shown whole (the selection of all of it spans every character), also when the
// same text is set again, while typing at its end adds nothing.
TEST_F(Controls, AnEditHoldsATextSetPastItsLimitWholeWhileTypingStopsAtTheLimit)
{
    const HWND free = GetDlgItem(m_dlg, kFree);
    for (const int length : {32767, 40000, 40000}) {
        SCOPED_TRACE(length);
        const std::string text(size_t(length) - 1, 'x');
        SetDlgItemTextA(m_dlg, kFree, (text + "\xB0\xA1").c_str());  // a double-byte character last
        EXPECT_EQ(GetWindowTextLengthA(free), length + 1);
        std::string held(size_t(length) + 2, '\0');
        held.resize(size_t(GetWindowTextA(free, held.data(), int(held.size()))));
        EXPECT_TRUE(held == text + "\xB0\xA1") << "held as it was set";

        SendMessageA(free, EM_SETSEL, 0, -1);
        DWORD start = 99, end = 99;
        SendMessageA(free, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        EXPECT_EQ(end, DWORD(length)) << "every character shows";

        SetFocus(free);
        SendMessageA(free, EM_SETSEL, WPARAM(length), length);
        kv::testing::KeyPress(free, 'Q');
        EXPECT_EQ(GetWindowTextLengthA(free), length + 1) << "nothing typed past the limit";
    }
    SetDlgItemTextA(m_dlg, kFree, "");
    SetFocus(free);
    kv::testing::KeyPress(free, 'Q');
    EXPECT_EQ(Text(kFree), "q") << "below the limit, typing goes on";
}

// What EM_GETSEL answers is what the edit shows selected, whether EM_SETSEL or the user's keys
// moved it; a start of -1 leaves the caret at whichever end of the selection it was.
TEST_F(Controls, AnEditsSelectionIsTheSameInItsAnswerAndOnScreen)
{
    const HWND free = GetDlgItem(m_dlg, kFree);
    SetDlgItemTextA(m_dlg, kFree, "0123456789");
    QLineEdit* line = nullptr;
    for (QLineEdit* l : QApplication::activeWindow()->findChildren<QLineEdit*>())
        line = l->text() == QStringLiteral("0123456789") ? l : line;
    ASSERT_NE(line, nullptr);
    SetFocus(free);
    kv::testing::ProcessEvents();

    struct Case {
        intptr_t firstStart, firstEnd;  // an EM_SETSEL
        int shiftLefts;                 // then Shift+Left pressed so often
        intptr_t thenStart, thenEnd;    // then another EM_SETSEL, unless thenStart is -2
        DWORD start, end;
    } const cases[] = {
        {2, 5, 0, -2, 0, 2, 5},    {5, 2, 0, -2, 0, 2, 5},     {3, 3, 0, -2, 0, 3, 3},
        {0, -1, 0, -2, 0, 0, 10},  {4, 99, 0, -2, 0, 4, 10},   {99, 99, 0, -2, 0, 10, 10},
        {2, 5, 0, -1, 0, 5, 5},    {5, 2, 0, -1, 0, 2, 2},     {10, 10, 2, -2, 0, 8, 10},
        {10, 10, 2, -1, 0, 8, 8},  {3, 6, 1, -2, 0, 3, 5},     {6, 3, 1, -2, 0, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstStart << "," << c.firstEnd << " left " << c.shiftLefts << " then "
                                        << c.thenStart << "," << c.thenEnd);
        SendMessageA(free, EM_SETSEL, WPARAM(c.firstStart), c.firstEnd);
        for (int i = 0; i < c.shiftLefts; ++i)
            kv::testing::KeyPress(free, VK_LEFT, kv::testing::kShift);
        if (c.thenStart != -2)
            SendMessageA(free, EM_SETSEL, WPARAM(c.thenStart), c.thenEnd);
        DWORD start = 99, end = 99;
        SendMessageA(free, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        const int shownStart = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        EXPECT_EQ(shownStart, int(c.start)) << "shown";
        EXPECT_EQ(shownStart + int(line->selectedText().size()), int(c.end)) << "shown";
    }
}

// EN_CHANGE comes when the text changes, by WM_SETTEXT or by typing, not for the same text
// set again; the parent hearing of typing finds the caret already after what was typed.
TEST_F(Controls, AnEditReportsEachChangeOfItsTextOnce)
{
    const HWND free = GetDlgItem(m_dlg, kFree);
    const auto changes = [] {
        return std::count_if(g_commands.begin(), g_commands.end(), [](const Command& c) {
            return c.id == kFree && c.code == EN_CHANGE;
        });
    };
    SetDlgItemTextA(m_dlg, kFree, "甲乙");
    EXPECT_EQ(changes(), 1);
    SetDlgItemTextA(m_dlg, kFree, "甲乙");
    EXPECT_EQ(changes(), 1) << "the same text again";

    SetFocus(free);
    SendMessageA(free, EM_SETSEL, 1, 1);
    g_commands.clear();
    kv::testing::KeyPress(free, 'Z');
    ASSERT_EQ(changes(), 1);
    EXPECT_EQ(g_commands.back().selection, MAKELRESULT(2, 2));
    EXPECT_EQ(Text(kFree), "甲z乙");
    EXPECT_EQ(GetWindowTextLengthA(free), 5);
}

// The list box's selection follows the rows inserted and removed before it, and goes with the
// row removed; what LB_GETCURSEL answers is the row the list shows selected, with the item's
// text, and only the user's choice is reported.
TEST_F(Controls, AListBoxsSelectionMovesWithItsRowsAsItShows)
{
    const HWND box = GetDlgItem(m_dlg, kBox);
    QListView* view = QApplication::activeWindow()->findChild<QListView*>();
    ASSERT_NE(view, nullptr);
    const auto shownSelection = [view] {
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? LB_ERR : selected.first().row();
    };
    for (const char* item : {"乙", "丙", "丁"})
        SendMessageA(box, LB_ADDSTRING, 0, LPARAM(item));
    EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 1, 0), 1);

    struct Step {
        UINT msg;
        WPARAM index;
        const char* text;
        LRESULT selected;
        const char16_t* selectedText;  // as the list shows it
    } const steps[] = {
        {LB_INSERTSTRING, 0, "甲", 2, u"丙"},        // before the selection
        {LB_INSERTSTRING, WPARAM(-1), "戊", 2, u"丙"},  // at the end, after it
        {LB_DELETESTRING, 0, nullptr, 1, u"丙"},
        {LB_DELETESTRING, 2, nullptr, 1, u"丙"},
        {LB_DELETESTRING, 1, nullptr, LB_ERR, nullptr},  // the selected row itself
        {LB_SETCURSEL, 5, nullptr, LB_ERR, nullptr},
        {LB_SETCURSEL, 1, nullptr, 1, u"戊"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << step.msg << std::dec << " " << int(step.index));
        SendMessageA(box, step.msg, step.index, LPARAM(step.text));
        EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), step.selected);
        EXPECT_EQ(shownSelection(), int(step.selected)) << "shown";
        if (step.selectedText) {
            EXPECT_EQ(view->model()->index(int(step.selected), 0).data().toString(), QString::fromUtf16(step.selectedText));
            EXPECT_EQ(SendMessageA(box, LB_GETSEL, step.selected, 0), 1);
        }
    }
    EXPECT_TRUE(g_commands.empty()) << "no selection made by message is reported";

    kv::testing::MouseClick(box, POINT{5, 3});  // the first row
    kv::testing::ProcessEvents();
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(box, LB_GETSEL, 1, 0), 0);
    EXPECT_TRUE(Commanded(kBox, LBN_SELCHANGE));
}

// Selecting a row below the list's end scrolls it into view, and the top row says how far.
TEST_F(Controls, AListBoxShowsTheRowItSelects)
{
    const HWND box = GetDlgItem(m_dlg, kBox);
    for (int i = 0; i < 20; ++i)
        SendMessageA(box, LB_ADDSTRING, 0, LPARAM(std::to_string(i).c_str()));
    kv::testing::ProcessEvents();
    EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 0);
    SendMessageA(box, LB_SETCURSEL, 19, 0);
    kv::testing::ProcessEvents();
    const LRESULT top = SendMessageA(box, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(top, 10);
    EXPECT_LT(top, 19);
    SendMessageA(box, LB_SETCURSEL, 0, 0);
    kv::testing::ProcessEvents();
    EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(Controls, ABitmapStaticShowsItsBitmapAtTheBitmapsSize)
{
    const HWND picture = GetDlgItem(m_dlg, kPicture);
    EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    RECT r{};
    GetClientRect(picture, &r);
    // The template asks for 10 x 10 dialog units, so 3 x 2 pixels can only come from the bitmap.
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 2);
}

}  // namespace

namespace {

constexpr int kShownValue = 301;
// One edit and two buttons, of which only IDOK has the default style. The focus can thus rest on a
// control that is no button, or on a button that is not the default.
const DialogItemTemplate kClassicItems[] = {
    {kShownValue, "EDIT", "0000014C", 10, 10, 60, 12, kChild | WS_TABSTOP | WS_BORDER | ES_READONLY, 0, 0},
    {IDOK, "BUTTON", "确定", 10, 30, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0},
    {IDCANCEL, "BUTTON", "取消", 60, 30, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0},
};
const DialogTemplate kClassicDialog = {"细节", 0, 0, 120, 60, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0,
                                       "MS Shell Dlg", 8, 400, 0, DEFAULT_CHARSET, kClassicItems,
                                       std::size(kClassicItems)};

template <class Widget>
Widget* WidgetWithText(const QString& text)
{
    // Goes through all top-level windows and their children at every depth and returns the first
    // visible match, or null. Texts must be unique among the visible widgets of that type, or
    // another window's widget may be found.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (Widget* w : top->findChildren<Widget*>())
            if (w->isVisible() && w->text() == text)
                return w;
    return nullptr;
}

// The button's left edge, half way down: black where the default button's frame is.
bool BlackFramed(QPushButton* button)
{
    // Draws the button into an image of its own, so the result does not depend on what covers it
    // on screen. Column 0 at half height lies on the outer edge and clear of the corners.
    const QImage image = button->grab().toImage();
    return QColor(image.pixel(0, image.height() / 2)) == Qt::black;
}

TEST(ClassicDetails, TheDefaultButtonHasItsBlackFrameAndItMovesWithTheFocusToAPushButton)
{
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &kClassicDialog, nullptr, &RecordCommands, 0);
    ShowWindow(dlg, SW_SHOW);
    // With the focus in the edit no push button can claim the frame, so it must be on the button
    // with the default style.
    SetFocus(GetDlgItem(dlg, kShownValue));
    kv::testing::ProcessEvents();
    QPushButton* ok = WidgetWithText<QPushButton>(QStringLiteral("确定"));
    QPushButton* cancel = WidgetWithText<QPushButton>(QStringLiteral("取消"));
    ASSERT_TRUE(ok && cancel);
    EXPECT_TRUE(BlackFramed(ok)) << "the default button, the focus in an edit";
    EXPECT_FALSE(BlackFramed(cancel));
    // The focus alone moves the frame. The template's default button is still IDOK, but it must
    // lose the frame while another push button has the focus.
    SetFocus(GetDlgItem(dlg, IDCANCEL));
    kv::testing::ProcessEvents();
    EXPECT_TRUE(BlackFramed(cancel)) << "a push button with the focus is the default meanwhile";
    EXPECT_FALSE(BlackFramed(ok));
    DestroyWindow(dlg);
}

TEST(ClassicDetails, AFocusedReadOnlyEditShowsItsCaret)
{
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &kClassicDialog, nullptr, &RecordCommands, 0);
    ShowWindow(dlg, SW_SHOW);
    const HWND edit = GetDlgItem(dlg, kShownValue);
    // The focus starts on the button so that the first picture shows the edit without a caret.
    SetFocus(GetDlgItem(dlg, IDOK));
    kv::testing::ProcessEvents();
    QLineEdit* line = WidgetWithText<QLineEdit>(QStringLiteral("0000014C"));
    ASSERT_NE(line, nullptr);
    const QImage without = line->grab().toImage();
    SetFocus(edit);
    // An empty selection matters here, because highlighted text would change many columns and hide
    // the caret among them.
    SendMessageA(edit, EM_SETSEL, 0, 0);  // the caret before the first digit, nothing selected
    kv::testing::ProcessEvents();
    const QImage with = line->grab().toImage();
    // The pixels are compared at equal coordinates, so pictures of different sizes would make the
    // loop below meaningless or read outside one of them.
    ASSERT_EQ(with.size(), without.size());
    // What the focus changed is the caret: one column, most of the text's height.
    std::vector<int> columns;
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                // Counts every differing pixel but notes each column once. An edit 20 pixels high
                // thus needs one column and at least 10 changed pixels to pass, which rules out
                // both a stray dot and a redrawn border.
                ++changed;
                if (std::find(columns.begin(), columns.end(), x) == columns.end())
                    columns.push_back(x);
            }
    EXPECT_EQ(columns.size(), 1u);
    EXPECT_GE(changed, with.height() / 2);
    DestroyWindow(dlg);
}

}  // namespace
