// The program's windows through the toolkit's accessibility interfaces, as a screen reader
// reads them: each summary edit named by the label on its row, each MORE button described by
// its group box, the windows' roles and names, the caption's buttons, the export list as a
// table holding the control's cells, the About window named by its text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "about/AboutText.h"
#include "platform/win32/testing.h"
#include "platform/win32/user/controls/listview.h"
#include "platform/win32/user/host/host_internal.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/program/ProgramHarness.h"

using kv::fixtures::TempDir;

// Failures show the texts, not their UTF-16 units.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace {

// Goes from the handle to the window's record and from there to the interface of the record's
// frame object, which is the outer widget and not the client area. A handle without a record gives
// null, so tests assert on the result before they call through it. FrameOf needs no namespace
// because its argument is a kv::win type.
QAccessibleInterface* Accessible(HWND hWnd)
{
    const kv::win::WindowRecord* rec = kv::win::FindWindowRecord(hWnd);
    return rec ? QAccessible::queryAccessibleInterface(FrameOf(*rec)) : nullptr;
}

// A null interface reads as "(none)", which differs from the empty name of an unnamed control. A
// missing interface therefore fails the comparison with readable text, and the two cases stay
// apart.
QString Name(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

// Accessibility as an assistive technology turns it on: the dialogs get described.
void TurnAccessibilityOn()
{
    // This is one setting for the whole toolkit, not one per window, so tests that need it from
    // the start call it before the harness opens anything.
    QAccessible::setActive(true);
}

// Runs the main window with the sample DLL loaded, accessibility on first unless `on` is false.
void WithLoadedMainWindow(const std::function<void(ProgramHarness&, HWND main)>& drive, bool on = true)
{
    // With `on` false the setting is left as it stands; nothing is switched off here.
    if (on)
        TurnAccessibilityOn();
    // Declared before the harness and so destroyed after it: the directory outlives the program
    // that has the DLL loaded.
    TempDir dir;
    const std::string path = kv::fixtures::SampleDll().Write(dir.File("sample.dll"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        // An ASSERT in a lambda returns from the lambda only. If loading shows a message box,
        // `drive` is not called and the test is already marked as failed.
        ASSERT_TRUE(h.boxes.empty());
        drive(h, main);
    });
}

}  // namespace

// Each edit is checked from two sides: its own name must be the label's text, and its label
// relation must lead to a static text with that same name. Looking the edits up by id keeps the
// test independent of the order in which the template holds them.
TEST(Accessibility, EveryMainWindowEditIsNamedAndLabelledByTheLabelOnItsRow)
{
    // The pairs of the summary table, several of them not neighbours in template order.
    const struct {
        int id;
        const char* label;
    } pairs[] = {
        {IDC_PATH, "文件:"},
        {IDC_ENTRY_POINT, "程序入口:"},
        {IDC_IMAGE_BASE, "镜像基址:"},
        {IDC_CODE_BASE, "代码基址:"},
        {IDC_DATA_BASE, "数据基址:"},
        {IDC_PE_HEADER_OFFSET, "PE头基址:"},
        {IDC_OPTIONAL_HEADER_OFFSET, "可选头基址:"},
        {IDC_FILE_VERSION, "文件版本:"},
        {IDC_IMAGE_SIZE, "镜像大小:"},
        {IDC_CODE_SIZE, "代码大小:"},
        {IDC_CREATION_TIME, "创建时间:"},
        {IDC_FILE_HEADER_OFFSET, "文件头基址:"},
        {IDC_SECTION_TABLE_OFFSET, "节基址:"},
        {IDC_PE_OFFSET, "PE基址:"},
        {IDC_SECTION_COUNT, "节数目:"},
        {IDC_SECTION_BASE, "基址:"},
        {IDC_SUBSYSTEM, "子系统:"},
        {IDC_CHECKSUM, "检验和:"},
        {IDC_FILE_ALIGNMENT, "文件粒度:"},
        {IDC_SECTION_ALIGNMENT, "节粒度:"},
        {IDC_RVA_COUNT, "RVA数及大小:"},
    };
    WithLoadedMainWindow([&](ProgramHarness&, HWND main) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(pair.label);
            QAccessibleInterface* edit = Accessible(GetDlgItem(main, pair.id));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->role(), QAccessible::EditableText);
            EXPECT_EQ(Name(edit), kv::win::ToQt(pair.label));
            // The relations come as pairs of interface and relation kind, filtered here to labels.
            // Exactly one is required, so an edit that also picked up a neighbouring row's label
            // would fail, and front() below is valid.
            const auto labels = edit->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels.front().first->role(), QAccessible::StaticText);
            EXPECT_EQ(Name(labels.front().first), kv::win::ToQt(pair.label));
            // What it holds is its value, not its name.
            ASSERT_NE(edit->textInterface(), nullptr);
            // The range from 0 to characterCount() is the whole text. It is compared with what
            // ItemText reads from the same control, so the reader's view and the window's own must
            // agree.
            EXPECT_EQ(edit->textInterface()->text(0, edit->textInterface()->characterCount()),
                      kv::win::ToQt(ItemText(main, pair.id)));
        }
    });
}

TEST(Accessibility, EachMoreButtonIsDescribedByItsGroupBox)
{
    // The six buttons all have the name MORE, so only the description tells a listener which one
    // has the focus. `group` is the title expected there.
    const struct {
        int id;
        const char* group;
    } buttons[] = {
        {IDC_MORE_DOS, "DOS头信息"},     {IDC_MORE_FILE, "文件头信息"}, {IDC_MORE_SECTIONS, "节信息"},
        {IDC_MORE_OPTIONAL, "可选头信息"}, {IDC_MORE_IMPORTS, "导入表"}, {IDC_MORE_EXPORTS, "导出表"},
    };
    WithLoadedMainWindow([&](ProgramHarness&, HWND main) {
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.group);
            QAccessibleInterface* button = Accessible(GetDlgItem(main, b.id));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->role(), QAccessible::Button);
            EXPECT_EQ(Name(button), QStringLiteral("MORE"));
            EXPECT_EQ(button->text(QAccessible::Description), kv::win::ToQt(b.group));
        }
        // Outside every group box: no description.
        EXPECT_EQ(Accessible(GetDlgItem(main, IDC_EXIT))->text(QAccessible::Description), QString());
    });
}

TEST(Accessibility, TheMainWindowIsAFrameOfItsCaptionButtonsAndClientAreaInTemplateOrder)
{
    // The frame has to expose indexes 0 to 2 as caption buttons and index 3 as the client area;
    // the loop and the checks after it rely on that order.
    WithLoadedMainWindow([&](ProgramHarness&, HWND main) {
        QAccessibleInterface* frame = Accessible(main);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->role(), QAccessible::Window);
        EXPECT_EQ(Name(frame), QStringLiteral("Korvane"));

        // Minimise, maximise (shown, greyed: the window has no maximise box) and close, then
        // the client area; the surface over the window is not among them.
        ASSERT_EQ(frame->childCount(), 4);
        const QStringList names{QStringLiteral(u"最小化"), QStringLiteral(u"最大化"), QStringLiteral(u"关闭")};
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* button = frame->child(i);
            EXPECT_EQ(button->role(), QAccessible::Button);
            EXPECT_EQ(Name(button), names[i]);
            // Parent, child and index must agree in both directions, because a reader walks the
            // tree up as well as down.
            EXPECT_EQ(button->parent(), frame);
            EXPECT_EQ(frame->indexOfChild(button), i);
            EXPECT_TRUE(frame->rect().contains(button->rect())) << i;
            ASSERT_NE(button->actionInterface(), nullptr);
            EXPECT_EQ(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        }
        // Index 1 is maximise and index 2 is close, in the order of `names`.
        EXPECT_TRUE(frame->child(1)->state().disabled);
        EXPECT_FALSE(frame->child(2)->state().disabled);

        QAccessibleInterface* client = frame->child(3);
        // The client area is recognised by the widget behind the interface, which must be the very
        // object that the window's record gives as its client.
        EXPECT_EQ(client->object(), kv::win::ClientOf(*kv::win::FindWindowRecord(main)));
        EXPECT_EQ(client->parent(), frame);
        // Reading order is template order, which is the tab order.
        std::vector<HWND> inTemplateOrder;
        // GW_CHILD gives the first child and GW_HWNDNEXT steps through its siblings until null, so
        // the expected order comes from the window functions and not from the accessibility tree
        // under test.
        for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            inTemplateOrder.push_back(c);
        ASSERT_EQ(client->childCount(), int(inTemplateOrder.size()));
        // The children are compared by their frame widgets, the same objects that Accessible()
        // starts from. The sizes were asserted equal above, so the index is valid for both lists.
        for (int i = 0; i < client->childCount(); ++i)
            EXPECT_EQ(client->child(i)->object(), kv::win::FrameOf(*kv::win::FindWindowRecord(inTemplateOrder[size_t(i)]))) << i;
    });
}

TEST(Accessibility, TheCaptionsCloseButtonPressedClosesTheWindowAsAClickDoes)
{
    TurnAccessibilityOn();
    ProgramHarness h;
    // Starts as false and is set only after the press, so a driver that stops early at its ASSERT
    // cannot pass the check below.
    bool stillOpen = false;
    const INT_PTR result = h.Run([&](HWND main) {
        // Child 2 of the frame is the close button; the name check on the next line guards against
        // a change in that order.
        QAccessibleInterface* close = Accessible(main)->child(2);
        ASSERT_EQ(Name(close), QStringLiteral(u"关闭"));
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        stillOpen = IsWindowVisible(main);  // posted: the reader's request does not wait for it
        // The posted close has to run while the driver is still in control, so that the result of
        // Run comes from the close itself.
        kv::testing::ProcessEvents(600);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDCANCEL) << "WM_CLOSE's path ends the window with IDCANCEL";
}

TEST(Accessibility, TheExportListIsATableOfTheControlsHeadersAndCells)
{
    WithLoadedMainWindow([&](ProgramHarness& h, HWND main) {
        // Press clicks the button and hands the view it opens to the callback. All checks on the
        // list belong inside it, while the view is open.
        EXPECT_TRUE(h.Press(main, IDC_MORE_EXPORTS, [&](HWND view) {
            QAccessibleInterface* dialog = Accessible(view);
            EXPECT_EQ(dialog->role(), QAccessible::Dialog);
            EXPECT_EQ(Name(dialog), kv::win::ToQt(WindowText(view)));

            const HWND list = GetDlgItem(view, IDC_LIST_EXPORTS);
            QAccessibleInterface* iface = Accessible(list);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), QAccessible::Table);
            QAccessibleTableInterface* table = iface->tableInterface();
            ASSERT_NE(table, nullptr);
            // The sample DLL gives three export rows. The count is read from the control first and
            // the table is then held against it, so a fixture change shows up separately from a
            // table fault.
            const int rows = RowCount(list);
            ASSERT_EQ(rows, 3);
            ASSERT_EQ(table->rowCount(), rows);
            ASSERT_EQ(table->columnCount(), 4);
            // The expected cell texts are read from the control itself, so the table is compared
            // with what the list holds and not with a second copy of the fixture's data.
            const auto cells = ListRows(list, 4);
            // Headers count as children too: with 3 rows and 4 columns that makes (3 + 1) * 4 =
            // 16.
            EXPECT_EQ(iface->childCount(), (rows + 1) * 4) << "a row of column headers, then the cells";
            for (int col = 0; col < 4; ++col) {
                char title[64] = {};
                LVCOLUMNA column{};
                // The mask asks for the text alone, and cchTextMax tells the control how much room
                // `title` has. Column and buffer are fresh and zeroed on each pass, so no title
                // carries over to the next column.
                column.mask = LVCF_TEXT;
                column.pszText = title;
                column.cchTextMax = sizeof(title);
                SendMessageA(list, LVM_GETCOLUMNA, WPARAM(col), LPARAM(&column));
                EXPECT_EQ(table->columnDescription(col), kv::win::ToQt(title));
                // The header row comes first among the children, so child 0 to 3 are the headers
                // of columns 0 to 3.
                QAccessibleInterface* header = iface->child(col);
                EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
                EXPECT_EQ(Name(header), kv::win::ToQt(title));
                for (int row = 0; row < rows; ++row) {
                    QAccessibleInterface* cell = table->cellAt(row, col);
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->role(), QAccessible::Cell);
                    EXPECT_EQ(Name(cell), kv::win::ToQt(cells[size_t(row)][size_t(col)]));
                    EXPECT_EQ(cell->parent(), iface);
                    // Going from cell to index and back must give the same interface, so the
                    // numbering of indexOfChild has to count the header row just as child() does.
                    EXPECT_EQ(iface->child(iface->indexOfChild(cell)), cell);
                    EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells(), QList<QAccessibleInterface*>{header});
                    // Only the centre has to lie inside the list, so a cell cut off at the edge
                    // still passes.
                    EXPECT_TRUE(iface->rect().contains(cell->rect().center())) << row << "," << col;
                }
            }
            // Valid rows are 0 to 2, so row 3 is the first one past the end and must give null,
            // not a cell without content.
            EXPECT_EQ(table->cellAt(rows, 0), nullptr);

            // Selecting a row through the table selects it in the control, and the reverse.
            EXPECT_TRUE(table->selectRow(1));
            // A start index of -1 begins the search before the first item, so the answer is the
            // first selected row: 1, as just selected through the table.
            EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
            EXPECT_EQ(table->selectedRows(), QList<int>{1});
            EXPECT_TRUE(table->cellAt(1, 0)->state().selected);
            // The other direction: the row index 2 travels in wParam, and the mask limits the
            // change to the selected bit, leaving the item's other states alone.
            LVITEMA item{};
            item.stateMask = LVIS_SELECTED;
            item.state = LVIS_SELECTED;
            SendMessageA(list, LVM_SETITEMSTATE, 2, LPARAM(&item));
            EXPECT_TRUE(table->isRowSelected(2));
            // The row count comes from the control, so the check holds whether or not row 1 stays
            // selected beside row 2: one selected row means 4 cells, two mean 8.
            EXPECT_EQ(table->selectedCellCount(), 4 * int(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)));
        }));
    });
}

// A reader may have made a list's table before it turned accessibility on: from then on the
// list tells the table of its changes (on this platform the toolkit passes no event on, so the
// list's own record says whether it tells), and stops when the table goes.
TEST(Accessibility, AListTellsItsTableOfItsChangesOnceAccessibilityIsOnWhenEverTheTableWasMade)
{
    // The last argument is false, so the main window and the view open before accessibility is
    // turned on. The steps below then cover each order: table first, setting later, table removed,
    // and a new table made with the setting on.
    WithLoadedMainWindow(
        [&](ProgramHarness& h, HWND main) {
            EXPECT_TRUE(h.Press(main, IDC_MORE_EXPORTS, [&](HWND view) {
                const HWND list = GetDlgItem(view, IDC_LIST_EXPORTS);
                // This points at the list's own state, so `watched` is read afresh at every check
                // and shows the changes made in between.
                const kv::win::ListViewState* state = kv::win::ListViewClass::Of(list);
                ASSERT_NE(state, nullptr);
                EXPECT_FALSE(state->watched) << "no reader's table yet";
                QAccessibleInterface* table = Accessible(list);
                ASSERT_NE(table, nullptr);
                ASSERT_NE(table->tableInterface(), nullptr);
                EXPECT_FALSE(state->watched) << "accessibility is off";
                TurnAccessibilityOn();
                EXPECT_TRUE(state->watched);
                // The toolkit finds the interface by its id and destroys it. The pointer in
                // `table` is dead from here on and must not be used until it is assigned again
                // below.
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table));
                EXPECT_FALSE(state->watched) << "the table is gone";
                table = Accessible(list);
                ASSERT_NE(table, nullptr);
                EXPECT_TRUE(state->watched) << "a table made with accessibility on";
            }));
        },
        false);
}

TEST(Accessibility, TheAboutWindowIsNamedByItsEightLines)
{
    WithLoadedMainWindow([&](ProgramHarness& h, HWND main) {
        // The expected name is built from the same kAboutText table that holds the window's lines,
        // joined by newlines without one at the end.
        QStringList lines;
        for (const AboutTextLine& line : kAboutText)
            lines.append(kv::win::ToQt(line.text));
        EXPECT_TRUE(h.Press(main, IDC_ABOUT, [&](HWND about) {
            QAccessibleInterface* window = Accessible(about);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(Name(window), lines.join(QLatin1Char('\n')));
            // Neither its picture nor the surface over it comes between: the client area only.
            ASSERT_EQ(window->childCount(), 1);
            EXPECT_EQ(window->child(0)->object(), kv::win::ClientOf(*kv::win::FindWindowRecord(about)));
        }));
    });
}

TEST(Accessibility, AListIsNamedByTheLabelBeforeItUnlessAnotherControlStandsBetween)
{
    // The export list must have an empty name and not borrow one from further up. The ASSERT on
    // the interface below makes sure that the empty name comes from a real list.
    const struct {
        int button;
        int list;
        const char* name;
    } lists[] = {
        {IDC_MORE_OPTIONAL, IDC_LIST_DIRECTORIES, "数据目录"},  // the list box under its title
        {IDC_MORE_EXPORTS, IDC_LIST_EXPORTS, ""},              // after the last edit: unnamed
    };
    WithLoadedMainWindow([&](ProgramHarness& h, HWND main) {
        for (const auto& l : lists) {
            SCOPED_TRACE(l.name);
            EXPECT_TRUE(h.Press(main, l.button, [&](HWND view) {
                QAccessibleInterface* list = Accessible(GetDlgItem(view, l.list));
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(Name(list), kv::win::ToQt(l.name));
            }));
        }
    });
}

TEST(Accessibility, APushButtonPressedFromAReaderActsAsAClickWithoutKeepingTheReaderWaiting)
{
    WithLoadedMainWindow([&](ProgramHarness&, HWND main) {
        std::string opened;
        // The hook receives the view that the press opens, notes its title and ends it at once;
        // otherwise the modal view would wait for input that does not come.
        kv::testing::SetModalHook([&](HWND view) {
            opened = WindowText(view);
            EndDialog(view, IDOK);
        });
        QAccessibleInterface* more = Accessible(GetDlgItem(main, IDC_MORE_EXPORTS));
        ASSERT_NE(more->actionInterface(), nullptr);
        // value(0) gives an empty string when there are no actions, so a button without any fails
        // the comparison instead of reading past the list.
        EXPECT_EQ(more->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
        more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(opened, "") << "the press returns before the view it opens has ended";
        // The click was only queued, so the view opens, meets the hook and ends within this call.
        // Only then does `opened` hold the title.
        kv::testing::ProcessEvents(100);
        EXPECT_EQ(opened, "输出表详细信息");
        kv::testing::SetModalHook(nullptr);

        // A disabled button is not pressed.
        opened.clear();
        // The hook is set again so that a press which did get through would leave a title in
        // `opened`; without it, the empty string below would prove nothing.
        kv::testing::SetModalHook([&](HWND view) {
            opened = WindowText(view);
            EndDialog(view, IDOK);
        });
        // Disabled through the window function after the interface was made. The same interface
        // must refuse the press and report the new state, so neither may be remembered from its
        // creation.
        EnableWindow(GetDlgItem(main, IDC_MORE_EXPORTS), FALSE);
        more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        kv::testing::ProcessEvents(100);
        EXPECT_EQ(opened, "");
        EXPECT_TRUE(more->state().disabled);
        // The hook refers to `opened`, a local of this driver, so it has to be removed before the
        // driver returns.
        kv::testing::SetModalHook(nullptr);
    });
}
