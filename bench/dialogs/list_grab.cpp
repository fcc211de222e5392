// Grabs the export view, the import view and a list view in each of its looks to PNG files on
// the toolkit's platform (offscreen unless QT_QPA_PLATFORM says otherwise), so that two builds
// of the list control can be compared pixel by pixel:
//   kv_list_grab DIR        writes DIR/<state>.png
//   for f in A/*.png; do compare -metric AE "$f" "B/${f##*/}" null:; done
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/KorvaneApp.h"
#include "mainwnd/KorvaneDlg.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/startup.h"
#include "platform/win32/testing.h"
#include "platform/win32/user/host/host_internal.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"

namespace {

// Drives the dialogs and some lists of its own through fixed scripts of clicks, keys and messages,
// and saves pictures along the way. main() sets this folder name first, since Grab() builds its
// paths from it. RunView() opens a view from the main dialog through nested modal hooks and hands
// it to a script; OwnList() builds a bare dialog around one list and hands it to DriveOwnList().
// The order within a script matters: a picture shows the selection, focus and scrolling left by
// the steps before it.
std::string g_dir;

// Pending events are handled first, so that the picture shows the last step's repaint. A failed
// grab is only reported: the run goes on and main() still returns 0. QPixmap::save() makes no
// folders, so g_dir must exist.
void Grab(HWND topLevel, const char* name)
{
    kv::testing::ProcessEvents();
    const kv::win::WindowRecord* rec = kv::win::FindWindowRecord(topLevel);
    const std::string path = g_dir + "/" + name + ".png";
    if (!rec || !kv::win::FrameOf(*rec) || !kv::win::FrameOf(*rec)->grab().save(QString::fromStdString(path)))
        std::fprintf(stderr, "could not grab %s\n", name);
}

QAbstractScrollArea* ViewOf(HWND list) { return qobject_cast<QAbstractScrollArea*>(kv::win::FrameOf(*kv::win::FindWindowRecord(list))); }

RECT Row(HWND list, int row)
{
    RECT rc{};
    // LVM_GETITEMRECT reads from left which rectangle is wanted and then overwrites it, so it is
    // set before the send.
    rc.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, (WPARAM)row, (LPARAM)&rc);
    return rc;
}

// A point x pixels right of the row's left edge, at half its height: a row from y 40 to 54 gives y
// 47. It is in the list's client coordinates.
POINT InRow(HWND list, int row, int x = 20)
{
    const RECT rc = Row(list, row);
    return POINT{rc.left + x, (rc.top + rc.bottom) / 2};
}

// A press on a header section that is not yet released.
void PressHeader(HWND list, int x)
{
    QHeaderView* header = ViewOf(list)->findChild<QHeaderView*>();
    const QPointF at(x, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
}

void ReleaseHeader(HWND list, int x)
{
    QHeaderView* header = ViewOf(list)->findChild<QHeaderView*>();
    const QPointF at(x, header->height() / 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &release);
}

// A left click with the control key held, straight to the list's viewport.
void ControlClick(HWND list, POINT client)
{
    QAbstractScrollArea* area = ViewOf(list);
    // The point counts from the list's own corner, but the event goes to the viewport, which may
    // begin further in, below a header or inside a border.
    const QPointF at = area->viewport()->mapFrom(area, QPoint(client.x, client.y));
    const QPointF global = area->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, global, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::ControlModifier);
        QApplication::sendEvent(area->viewport(), &e);
    }
}

void ExportView(HWND view)
{
    const HWND list = GetDlgItem(view, IDC_LIST_EXPORTS);
    Grab(view, "export-opened");
    SetFocus(list);
    Grab(view, "export-focused");
    kv::testing::MouseClick(list, InRow(list, 2), 0);
    Grab(view, "export-clicked-row2");
    kv::testing::KeyPress(view, VK_DOWN);
    kv::testing::KeyPress(view, VK_NEXT);
    Grab(view, "export-pagedown");
    kv::testing::KeyPress(view, VK_END);
    Grab(view, "export-end");
    kv::testing::KeyPress(view, VK_PRIOR);
    kv::testing::KeyPress(view, VK_UP, kv::testing::kShift);
    Grab(view, "export-pageup-shift");
    SetFocus(GetDlgItem(view, IDOK));
    Grab(view, "export-unfocused");
    // The column is widened before the bar is moved: Qt limits setValue() to the bar's range, so
    // 150 takes effect only when the columns are wide enough.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(400, 0));
    Grab(view, "export-wide-column");
    ViewOf(list)->horizontalScrollBar()->setValue(150);
    Grab(view, "export-sideways");
    SetFocus(list);
    kv::testing::KeyPress(view, VK_HOME);
    Grab(view, "export-home");
    PressHeader(list, 30);
    Grab(view, "export-header-pressed");
    ReleaseHeader(list, 30);
    Grab(view, "export-header-released");
    EndDialog(view, IDOK);
}

void ImportView(HWND view)
{
    const HWND dlls = GetDlgItem(view, IDC_LIST_DLLS);
    const HWND functions = GetDlgItem(view, IDC_LIST_FUNCTIONS);
    Grab(view, "import-opened");
    kv::testing::MouseMove(dlls, InRow(dlls, 0));
    kv::testing::MouseClick(dlls, InRow(dlls, 0), 0);
    Grab(view, "import-dll0");
    kv::testing::MouseMove(dlls, InRow(dlls, 2));
    Grab(view, "import-hot2");
    kv::testing::ProcessEvents(600);  // the hover time: the hot row becomes the selected one
    Grab(view, "import-hover-selected");
    kv::testing::MouseClick(dlls, InRow(dlls, 2), 0);
    kv::testing::MouseMove(functions, InRow(functions, 1));
    Grab(view, "import-dll2");
    kv::testing::MouseClick(functions, InRow(functions, 1), 0);
    kv::testing::MouseClick(functions, InRow(functions, 3), 0);
    // Shift+Down goes on from row 3, clicked last, and asks for rows 3 to 4. Shift+End below goes
    // from row 7 to row 39, the last of the 40 functions main() gives each DLL.
    kv::testing::KeyPress(view, VK_DOWN, kv::testing::kShift);
    Grab(view, "import-functions-range");
    kv::testing::MouseClick(functions, InRow(functions, 7), 0);
    kv::testing::KeyPress(view, VK_END, kv::testing::kShift);
    Grab(view, "import-functions-shift-end");
    EndDialog(view, IDOK);
}

// Loads path through the main dialog's Browse button, then clicks button to open the view that
// inView drives. SendMessageA returns when the click has been dealt with, so the load comes before
// the view and the main dialog ends last.
void RunView(const std::string& path, int button, void (*inView)(HWND))
{
    CKorvaneDlg dlg;
    theApp.m_pMainWnd = &dlg;
    static int s_button;
    static void (*s_inView)(HWND);
    s_button = button;
    s_inView = inView;
    kv::testing::SetFileDialogHook([&](const OPENFILENAMEA&) { return path; });
    kv::testing::SetModalHook([](HWND main) {
        SendMessageA(GetDlgItem(main, IDC_BROWSE), BM_CLICK, 0, 0);
        // The view's hook must be in place before the button is clicked, or the view would open
        // under the main dialog's hook. It is cleared once the script is done.
        kv::testing::SetModalHook([](HWND view) {
            s_inView(view);
            kv::testing::SetModalHook(nullptr);
        });
        SendMessageA(GetDlgItem(main, s_button), BM_CLICK, 0, 0);
        EndDialog(main, IDCANCEL);
    });
    dlg.DoModal();
    theApp.m_pMainWnd = nullptr;
}

// True for WM_INITDIALOG leaves the first focus to the dialog manager, which picks the first tab
// stop, here OK and not the list. Zero for other messages asks for the default handling.
INT_PTR CALLBACK PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A list of its own, with the given styles: a right-aligned and a centred column, texts too
// wide for their columns.
void OwnList(const char* name, DWORD style, DWORD exStyle, int rows, void (*drive)(HWND dlg, HWND list, const char* name))
{
    DialogItemTemplate items[] = {
        {IDOK, "BUTTON", "OK", 150, 130, 40, 14, (DWORD)(WS_CHILD | WS_VISIBLE | WS_TABSTOP), 0, 0},
        {100, "SysListView32", "", 5, 5, 190, 120, (DWORD)(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT) | style,
         0, 0},
    };
    DialogTemplate tmpl = {"Lists", 0, 0, 200, 150, (DWORD)(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT), 0,
                           "MS Shell Dlg", 8, 400, 0, 1, items, 2};
    const HWND dlg = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr, &PlainProc, 0);
    const HWND list = GetDlgItem(dlg, 100);
    CListCtrl ctl;
    ctl.Attach(list);
    ctl.SetExtendedStyle(exStyle);
    ctl.InsertColumn(0, "Name of the thing", LVCFMT_LEFT, 70);
    ctl.InsertColumn(1, "Right", LVCFMT_RIGHT, 60);
    ctl.InsertColumn(2, "Centre", LVCFMT_CENTER, 60);
    ctl.InsertColumn(3, "Last", LVCFMT_LEFT, 80);
    // The divisors mix the cases over the rows: row 9 has a long name and fifteen digits in the
    // right-aligned column; row 2 has short texts and nothing in the last column.
    for (int r = 0; r < rows; ++r) {
        const std::string n = std::to_string(r);
        ctl.InsertItem(r, (r % 3 == 0 ? "a rather long name " + n : "row" + n).c_str());
        ctl.SetItemText(r, 1, (r % 4 == 1 ? "123456789012345" : n).c_str());
        ctl.SetItemText(r, 2, ("c" + n).c_str());
        if (r % 5 != 2)
            ctl.SetItemText(r, 3, ("\xC3\xFB\xB3\xC6 text " + n).c_str());
    }
    // An MFC window object destroys a window it still holds when it goes away itself. Detached, it
    // leaves the list to the dialog, whose DestroyWindow() takes the list along.
    ctl.Detach();
    drive(dlg, list, name);
    DestroyWindow(dlg);
    kv::testing::ProcessEvents();
}

void DriveOwnList(HWND dlg, HWND list, const char* name)
{
    const std::string base = name;
    const auto grab = [&](const char* state) { Grab(dlg, (base + "-" + state).c_str()); };
    grab("opened");
    SetFocus(list);
    grab("focused");
    kv::testing::MouseClick(list, InRow(list, 1, 100), 0);  // in the second column
    grab("clicked-col1");
    // With columns 70, 60 and 60 pixels wide, x = 100 above falls in the second (70 to 130) and
    // 170 here in the third (130 to 190), where full-row selection makes a difference.
    ControlClick(list, InRow(list, 3, 170));
    kv::testing::MouseClick(list, InRow(list, 4), 0);
    // Where several rows may be selected, this asks for rows 4 to 6. The two Ctrl+Down then move
    // only the focus, to row 8, and Ctrl+Space toggles that row.
    kv::testing::KeyPress(dlg, VK_DOWN, kv::testing::kShift);
    kv::testing::KeyPress(dlg, VK_DOWN, kv::testing::kShift);
    grab("shift-down");
    kv::testing::KeyPress(dlg, VK_DOWN, kv::testing::kControl);
    kv::testing::KeyPress(dlg, VK_DOWN, kv::testing::kControl);
    grab("ctrl-down");
    kv::testing::KeyPress(dlg, VK_SPACE, kv::testing::kControl);
    grab("ctrl-space");
    kv::testing::MouseMove(list, InRow(list, 6));
    grab("hover6");
    kv::testing::ProcessEvents(600);
    grab("hover6-later");
    kv::testing::MouseMove(list, POINT{5, 300});
    kv::testing::KeyPress(dlg, VK_END);
    grab("end");
    kv::testing::KeyPress(dlg, VK_RIGHT);
    kv::testing::KeyPress(dlg, VK_RIGHT);
    grab("right");
    // 1000 is more than the 270 pixels of the columns together, so Qt stops the bar at its right
    // end.
    ViewOf(list)->horizontalScrollBar()->setValue(1000);
    grab("sideways");
    kv::testing::KeyPress(dlg, VK_UP);
    grab("up-after-sideways");
    kv::testing::KeyPress(dlg, VK_HOME);
    kv::testing::KeyPress(dlg, VK_LEFT);
    grab("home-left");
    kv::testing::MouseClick(list, POINT{30, Row(list, 0).bottom + 60000}, 0);
    // The low word carries a special width: -1 fits the column to its texts, -2 to its header as
    // well, and on the last column -2 fills the width that is left.
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM((WORD)-1, 0));
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 3, MAKELPARAM((WORD)-2, 0));
    grab("autosized");
    SetFocus(GetDlgItem(dlg, IDOK));
    grab("unfocused");
    PressHeader(list, 90);
    grab("header-pressed");
    ReleaseHeader(list, 90);
    SendMessageA(list, LVM_ENSUREVISIBLE, 2, FALSE);
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 9, (LPARAM)&state);
    SendMessageA(list, LVM_SETHOTITEM, 8, 0);
    grab("state-set");
    // The rows move up after this deletion, so index 5 in the next one names what was row 6.
    SendMessageA(list, LVM_DELETEITEM, 0, 0);
    SendMessageA(list, LVM_DELETEITEM, 5, 0);
    grab("deleted");
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    grab("emptied");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kv_list_grab DIR\n");
        return 2;
    }
    g_dir = argv[1];
    // The 0 keeps a platform the caller has chosen. This comes before InitializeGui() because Qt
    // reads the variable when its application object is made.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::InitializeGui(argc, argv);
    kv::fixtures::TempDir dir;
    const std::string exports = kv::fixtures::ManyExports(3000).Write(dir.File("exports.dll"));
    const std::string imports = kv::fixtures::ManyImports(50, 40).Write(dir.File("imports.dll"));
    RunView(exports, IDC_MORE_EXPORTS, &ExportView);
    RunView(imports, IDC_MORE_IMPORTS, &ImportView);

    const DWORD full = LVS_EX_FULLROWSELECT;
    const DWORD grid = LVS_EX_GRIDLINES;
    OwnList("plain", 0, 0, 40, &DriveOwnList);
    OwnList("grid", 0, grid, 40, &DriveOwnList);
    OwnList("fullrow-grid-track", LVS_SHOWSELALWAYS, full | grid | LVS_EX_TRACKSELECT, 40, &DriveOwnList);
    OwnList("single-fullrow", LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, full | grid, 40, &DriveOwnList);
    OwnList("few-rows", LVS_SHOWSELALWAYS, full | grid, 3, &DriveOwnList);
    OwnList("no-header", LVS_NOCOLUMNHEADER, full, 12, &DriveOwnList);
    kv::ShutdownGui();
    return 0;
}
