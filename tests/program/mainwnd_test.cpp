// The main window driven in-process: browse, the summary, failed loads, the guards, the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/KorvaneApp.h"
#include "platform/win32/testing.h"
#include "res/resource.h"
#include "tests/fixtures/PeBuilder.h"
#include "tests/fixtures/SummaryFixture.h"
#include "tests/program/ProgramHarness.h"

using kv::fixtures::kSummaryOfFixture;
using kv::fixtures::PeBuilder;
using kv::fixtures::SummaryFixture;
using kv::fixtures::TempDir;

namespace {

// Ties a MORE button to the message it must show when there is nothing to open.
struct Guard {
    int button;
    const char* message;
};
const Guard kGuards[] = {
    {IDC_MORE_DOS, "无可用PE头信息"},          {IDC_MORE_FILE, "无可用文件头信息"},
    {IDC_MORE_SECTIONS, "无可用节信息"},      {IDC_MORE_OPTIONAL, "无可用可选头信息"},
    {IDC_MORE_IMPORTS, "无可用输入表信息"},   {IDC_MORE_EXPORTS, "无可用输出表信息"},
};

}  // namespace

TEST(MainWindow, StartsWithTheFocusInThePathFieldAndEveryFieldEmpty)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        EXPECT_EQ(WindowText(main), "Korvane");
        EXPECT_EQ(GetFocus(), GetDlgItem(main, IDC_PATH));
        // Only the ids of the fixture's table matter here; its texts are what the fields show
        // after a load.
        for (const auto& [id, text] : kSummaryOfFixture)
            EXPECT_EQ(ItemText(main, id), "") << id;
    });
}

TEST(MainWindow, BeforeAnyLoadEveryMoreButtonShowsItsOwnMessageAndOpensNothing)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        for (const Guard& g : kGuards) {
            // Cleared on each pass, so the single box asserted below belongs to this button and
            // not to an earlier one.
            h.boxes.clear();
            EXPECT_FALSE(h.Press(main, g.button)) << g.button;
            ASSERT_EQ(h.boxes.size(), 1u) << g.button;
            EXPECT_EQ(h.boxes[0].text, g.message);
            EXPECT_EQ(h.boxes[0].caption, AfxGetApp()->m_pszAppName);
            // The type packs the icon and the button set into one value, so each is cut out with
            // its mask. MB_OK is zero and could not be tested as a bit.
            EXPECT_EQ(h.boxes[0].type & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
            EXPECT_EQ(h.boxes[0].type & MB_TYPEMASK, (UINT)MB_OK);
            EXPECT_EQ(h.boxes[0].owner, main);
        }
    });
}

TEST(MainWindow, BrowseShowsThePathAndTheEighteenSummaryFields)
{
    TempDir dir;
    const std::string path = SummaryFixture().Write(dir.File("summary.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        EXPECT_TRUE(h.boxes.empty());
        EXPECT_EQ(ItemText(main, IDC_PATH), path);
        for (const auto& [id, text] : kSummaryOfFixture)
            EXPECT_EQ(ItemText(main, id), text) << id;
    });
    // Asserted before the entries at index 0 are read, and it also shows that one click on browse
    // opens one dialog.
    ASSERT_EQ(h.fileDialogs.size(), 1u);
    // The filter is a description followed by its patterns, separated by bars; both file types
    // share one entry.
    EXPECT_EQ(h.fileDialogFilters[0], "*.exe,*.dll|*.exe;*.dll|");
    const DWORD flags = h.fileDialogs[0].Flags;
    EXPECT_TRUE(flags & OFN_NOCHANGEDIR);
    EXPECT_TRUE(flags & OFN_HIDEREADONLY);
}

TEST(MainWindow, CancellingTheFileDialogChangesNothing)
{
    TempDir dir;
    const std::string path = SummaryFixture().Write(dir.File("summary.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, path);
        // An empty answer stands for a cancelled dialog. The first Browse has put a file in place,
        // so there is something that a cancel could wrongly clear.
        h.Browse(main, "");
        EXPECT_EQ(ItemText(main, IDC_PATH), path);
        EXPECT_EQ(ItemText(main, 1002), "00001234");
        EXPECT_TRUE(h.boxes.empty());
    });
}

TEST(MainWindow, AFailedLoadShowsItsMessageAndKeepsThePreviousFile)
{
    TempDir dir;
    const std::string good = SummaryFixture().Write(dir.File("summary.exe"));
    const std::string text = kv::fixtures::WriteFile(dir.File("notes.exe"), {'h', 'e', 'l', 'l', 'o'});
    const std::string empty = kv::fixtures::WriteFile(dir.File("empty.exe"), {});
    const std::string missing = dir.File("missing.exe");
    // Each file fails at a different step: the text file opens and maps but holds no PE headers,
    // the empty one opens but has nothing to map, and the missing one was never written.
    const std::pair<std::string, const char*> failures[] = {
        {text, "不是有效的PE文件"},
        {empty, "创建文件映射失败"},
        {missing, "打开文件失败"},
    };
    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, good);
        for (const auto& [path, message] : failures) {
            h.boxes.clear();
            h.Browse(main, path);
            ASSERT_EQ(h.boxes.size(), 1u) << path;
            EXPECT_EQ(h.boxes[0].text, message);
            EXPECT_EQ(h.boxes[0].owner, main);
            // The path field moves on to the file that failed while the summary keeps the values
            // of the good one, so the two may differ after a failure.
            EXPECT_EQ(ItemText(main, IDC_PATH), path);
            for (const auto& [id, value] : kSummaryOfFixture)
                EXPECT_EQ(ItemText(main, id), value) << id;
        }
        // The "MORE" buttons still show the file loaded before.
        std::string lfanew;
        // Field 1018 of the DOS view must still hold the good file's value, which shows that the
        // loaded data was kept and not just the texts on the main window.
        EXPECT_TRUE(h.Press(main, IDC_MORE_DOS, [&](HWND dos) { lfanew = ItemText(dos, 1018); }));
        EXPECT_EQ(lfanew, "000000E0");
    });
}

// The three roads into the window, from a file-system path: "...", the command line and a
// drop on the window. Each starts the program afresh and reads what it then shows.
struct Shown {
    // Index 0 is the path and the summary fields follow in the order of kSummaryOfFixture; the
    // tests use texts[1] for the first of those.
    std::vector<std::string> texts;  // the path and the summary fields
    std::vector<std::string> boxes;
};
using Road = std::function<Shown(const std::string& path)>;

// Takes copies of the texts while the window is open, so the result can be compared after the
// harness is gone.
Shown ReadShown(HWND main, const ProgramHarness& h)
{
    Shown shown;
    shown.texts.push_back(ItemText(main, IDC_PATH));
    for (const auto& [id, text] : kSummaryOfFixture)
        shown.texts.push_back(ItemText(main, id));
    for (const ShownMessageBox& box : h.boxes)
        shown.boxes.push_back(box.text);
    return shown;
}

// Each road builds its own harness, so nothing loaded by one run can reach the next. The first
// entry is the reference that the others are compared with, so browse has to stay at index 0.
const std::pair<const char*, Road> kRoads[] = {
    {"browse",
     [](const std::string& path) {
         ProgramHarness h;
         Shown shown;
         h.Run([&](HWND main) {
             // The dialog's answer is given in the program's own encoding, so the path is
             // converted first. The other two roads take the file-system path as it is.
             h.Browse(main, kv::Utf8ToPath(path));
             shown = ReadShown(main, h);
         });
         return shown;
     }},
    {"command line",
     [](const std::string& path) {
         ProgramHarness h;
         Shown shown;
         h.RunProgram({"korvane", path}, [&](HWND main) { shown = ReadShown(main, h); });
         return shown;
     }},
    {"drop",
     [](const std::string& path) {
         ProgramHarness h;
         Shown shown;
         h.Run([&](HWND main) {
             // The drop lands on field 1002 and not on the path field, so a drop elsewhere in the
             // window must open the file too.
             EXPECT_TRUE(h.DropFiles(main, 1002, {path}));
             shown = ReadShown(main, h);
         });
         return shown;
     }},
};

TEST(MainWindow, TheCommandLineAndADropOpenAFileExactlyAsBrowseDoes)
{
    TempDir dir;
    // A name in the program's code page and a byte that is no UTF-8: both open again.
    const std::string named = SummaryFixture().Write(dir.File("\xe4\xb8\xad\xff.exe"));
    const std::string good = SummaryFixture().Write(dir.File("summary.exe"));
    const std::string text = kv::fixtures::WriteFile(dir.File("notes.exe"), {'h', 'e', 'l', 'l', 'o'});
    const std::string empty = kv::fixtures::WriteFile(dir.File("empty.exe"), {});
    const std::string missing = dir.File("missing.exe");
    const std::pair<std::string, const char*> files[] = {
        {good, nullptr}, {named, nullptr}, {text, "不是有效的PE文件"},
        {empty, "创建文件映射失败"}, {missing, "打开文件失败"},
    };
    for (const auto& [path, message] : files) {
        // Browse runs once for each file and its outcome is first checked by itself; otherwise
        // three roads failing alike would pass as equal.
        const Shown browsed = kRoads[0].second(path);
        EXPECT_EQ(browsed.texts[0], kv::Utf8ToPath(path));
        if (message) {
            EXPECT_EQ(browsed.boxes, std::vector<std::string>{message}) << path;
            // The program is started afresh, so a failed load leaves the summary empty; there is
            // no earlier file whose values could remain.
            EXPECT_EQ(browsed.texts[1], "") << path;
        } else {
            EXPECT_TRUE(browsed.boxes.empty()) << path;
            EXPECT_EQ(browsed.texts[1], "00001234") << path;
        }
        for (const auto& [road, open] : kRoads) {
            // Compares pointers, which works because both sides come from the same table entry.
            // Browse has already run for this file and is skipped.
            if (road == kRoads[0].first)
                continue;
            const Shown shown = open(path);
            EXPECT_EQ(shown.texts, browsed.texts) << road << " " << path;
            EXPECT_EQ(shown.boxes, browsed.boxes) << road << " " << path;
        }
    }
}

TEST(MainWindow, ADropOfSeveralFilesOpensTheFirstAndADropOfNoLocalFileIsRefused)
{
    TempDir dir;
    const std::string first = SummaryFixture().Write(dir.File("first.exe"));
    PeBuilder other = SummaryFixture();
    // Makes the two files distinguishable: if the second were opened, field 1002 would not show
    // 00001234.
    other.Optional().AddressOfEntryPoint = 0x9999;
    const std::string second = other.Write(dir.File("second.exe"));
    ProgramHarness h;
    h.Run([&](HWND main) {
        EXPECT_TRUE(h.DropFiles(main, IDC_PATH, {first, second}));
        EXPECT_EQ(ItemText(main, IDC_PATH), first);
        EXPECT_EQ(ItemText(main, 1002), "00001234");

        const std::string remote = "http://example.invalid/second.exe\r\n";
        EXPECT_FALSE(kv::testing::DropUriList(main, POINT{20, 20}, remote));
        // Gives anything the refused drop might have queued a chance to run before the fields are
        // checked.
        kv::testing::ProcessEvents();
        EXPECT_EQ(ItemText(main, IDC_PATH), first);
        EXPECT_TRUE(h.boxes.empty());
    });
}

TEST(MainWindow, ImportAndExportGuardsLookAtTheirDirectoryEntries)
{
    TempDir dir;
    PeBuilder noExports = kv::fixtures::SampleDll();
    // An address of zero means that the file has no such directory.
    noExports.Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress = 0;
    PeBuilder importOutsideSections = kv::fixtures::SampleDll();
    // This address is not zero but lies in no section, so the import guard has to do more than
    // test for zero.
    importOutsideSections.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress = 0x9000;
    const std::string noExportsPath = noExports.Write(dir.File("noexports.dll"));
    const std::string outsidePath = importOutsideSections.Write(dir.File("outside.dll"));

    ProgramHarness h;
    h.Run([&](HWND main) {
        h.Browse(main, noExportsPath);
        EXPECT_FALSE(h.Press(main, IDC_MORE_EXPORTS));
        ASSERT_EQ(h.boxes.size(), 1u);
        EXPECT_EQ(h.boxes.back().text, "无可用输出表信息");
        // The same file still opens its import view, so each guard looks at its own directory
        // only.
        EXPECT_TRUE(h.Press(main, IDC_MORE_IMPORTS));

        h.Browse(main, outsidePath);
        EXPECT_FALSE(h.Press(main, IDC_MORE_IMPORTS));
        // The boxes are not cleared between the two files, so the newest one is read from the
        // back.
        EXPECT_EQ(h.boxes.back().text, "无可用输入表信息");
        EXPECT_TRUE(h.Press(main, IDC_MORE_EXPORTS));
    });
}

TEST(MainWindow, EndsThroughExitCloseEnterAndEscape)
{
    struct End {
        const char* how;
        std::function<void(HWND)> act;
        INT_PTR result;
    };
    const End ends[] = {
        {"exit", [](HWND main) { SendMessageA(GetDlgItem(main, IDC_EXIT), BM_CLICK, 0, 0); }, IDOK},
        {"close", [](HWND main) { SendMessageA(main, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"system close", [](HWND main) { SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"escape", [](HWND main) { kv::testing::KeyPress(main, VK_ESCAPE); }, IDCANCEL},
        {"enter in a field", [](HWND main) {
             // With the focus in an edit, Enter goes to the window's default action and gives
             // IDOK; on a push button it would press that button instead.
             SetFocus(GetDlgItem(main, 1002));
             kv::testing::KeyPress(main, VK_RETURN);
         }, IDOK},
    };
    for (const End& end : ends) {
        // Each way of ending closes the window for good, so each one gets a new program.
        ProgramHarness h;
        bool visibleAfter = true;
        const INT_PTR result = h.Run([&](HWND main) {
            end.act(main);
            kv::testing::ProcessEvents();
            // IsWindow comes first because the handle may already be gone. The flag starts as
            // true, so a driver that never gets here fails the check.
            visibleAfter = IsWindow(main) && IsWindowVisible(main);
        });
        EXPECT_EQ(result, end.result) << end.how;
        EXPECT_FALSE(visibleAfter) << end.how;
    }
}

// Exit, close, the system menu's close and Alt+F4 end the window with the closing animation:
// 200 ms of AW_HIDE | AW_CENTER, each frame showing the centred part of the window that is
// left at that time (a straight shrink to nothing); Escape and Enter end it at once.
TEST(MainWindow, TheClosingAnimationShrinksTheWindowIntoItsCentreOver200Ms)
{
    struct End {
        const char* how;
        std::function<void(HWND)> act;
        INT_PTR result;
        bool animated;
    };
    const End ends[] = {
        {"exit", [](HWND main) { SendMessageA(GetDlgItem(main, IDC_EXIT), BM_CLICK, 0, 0); }, IDOK, true},
        {"close", [](HWND main) { SendMessageA(main, WM_CLOSE, 0, 0); }, IDCANCEL, true},
        {"system close", [](HWND main) { SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL, true},
        {"alt+f4", [](HWND main) { kv::testing::KeyPress(main, VK_F4, kv::testing::kAlt); }, IDCANCEL, true},
        {"escape", [](HWND main) { kv::testing::KeyPress(main, VK_ESCAPE); }, IDCANCEL, false},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.how);
        ProgramHarness h;
        std::vector<kv::testing::AnimationFrame> frames;
        RECT window{};
        HWND shown = nullptr;
        const INT_PTR result = h.Run([&](HWND main) {
            shown = main;
            GetWindowRect(main, &window);
            // Set only once the window is open, so the frames of the opening animation are not
            // recorded.
            kv::testing::SetAnimationHook([&](const kv::testing::AnimationFrame& f) { frames.push_back(f); });
            end.act(main);
            kv::testing::ProcessEvents();
        });
        // The hook holds a reference to `frames`, which ends with this pass of the loop, so it
        // must be removed before the pass is over.
        kv::testing::SetAnimationHook(nullptr);
        EXPECT_EQ(result, end.result);
        if (!end.animated) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_GE(frames.size(), 2u);
        const int w = window.right - window.left, h2 = window.bottom - window.top;
        double passed = 0;
        for (const kv::testing::AnimationFrame& f : frames) {
            EXPECT_EQ(f.window, shown);
            EXPECT_EQ(f.ms, 200u);
            EXPECT_EQ(f.flags, DWORD(AW_HIDE | AW_CENTER));
            EXPECT_GE(f.timePassed, passed) << "frames in time order";
            passed = f.timePassed;
            // What is left of each side at this time, centred.
            const int left = std::max(1, int(std::lround(w * (1 - f.timePassed))));
            const int top = std::max(1, int(std::lround(h2 * (1 - f.timePassed))));
            EXPECT_EQ(f.shown.right - f.shown.left, left) << f.timePassed;
            EXPECT_EQ(f.shown.bottom - f.shown.top, top) << f.timePassed;
            EXPECT_EQ(f.shown.left, (w - left) / 2) << f.timePassed;
            EXPECT_EQ(f.shown.top, (h2 - top) / 2) << f.timePassed;
        }
        EXPECT_EQ(frames.back().timePassed, 1.0) << "the animation runs to its end";
    }
}

TEST(MainWindow, MinimisedItPaintsItsIconCentredInTheClientArea)
{
    ProgramHarness h;
    h.Run([&](HWND main) {
        ShowWindow(main, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(main));
        // Marks the whole client area for repainting, background included; UpdateWindow then
        // paints it at once, so the pixels can be read without waiting for events.
        InvalidateRect(main, nullptr, TRUE);
        UpdateWindow(main);

        // The icon as DrawIcon paints it on its own, to compare with the window's pixels.
        const HICON icon = (HICON)SendMessageA(main, WM_GETICON, ICON_BIG, 0);
        ASSERT_NE(icon, nullptr);
        const HDC screen = GetDC(main);
        const HDC memory = CreateCompatibleDC(screen);
        // Made from the window's DC because a new memory DC holds a monochrome bitmap, and one
        // compatible with that would lose the icon's colours.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        // The black ground gives the transparent parts of the icon a known colour, which the loop
        // below uses to skip them.
        PatBlt(memory, 0, 0, 32, 32, BLACKNESS);
        DrawIcon(memory, 0, 0, icon);

        RECT client{};
        GetClientRect(main, &client);
        // Adding 1 before halving rounds an odd remainder up: with a 32-pixel icon, a client width
        // of 160 gives 129 / 2 = 64 and a width of 161 gives 130 / 2 = 65.
        const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        int opaque = 0;
        // Every third pixel is enough: 0 to 30 gives 11 positions each way, 121 samples in all.
        for (int py = 0; py < 32; py += 3) {
            for (int px = 0; px < 32; px += 3) {
                const COLORREF expected = GetPixel(memory, px, py);
                if (expected == RGB(0, 0, 0))
                    continue;  // transparent or black in the icon: the background shows there
                ++opaque;
                EXPECT_EQ(GetPixel(screen, x + px, y + py), expected) << px << "," << py;
            }
        }
        // Without this an icon that came out wholly black would skip each sample, and the test
        // would pass without comparing anything.
        EXPECT_GT(opaque, 20);
        // The old bitmap goes back first, because a bitmap must not be deleted while it is
        // selected into a DC.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(main, screen);
        ShowWindow(main, SW_RESTORE);
    });
}

TEST(MainWindow, EnterOnAFocusedPushButtonPressesItInsteadOfEndingTheWindow)
{
    ProgramHarness h;
    bool stillOpen = false;
    h.Run([&](HWND main) {
        // An empty answer cancels the dialog that the button opens, so the key press returns
        // without loading a file.
        h.AnswerFileDialogWith("");
        SetFocus(GetDlgItem(main, IDC_BROWSE));
        kv::testing::KeyPress(main, VK_RETURN);
        kv::testing::ProcessEvents();
        stillOpen = IsWindowVisible(main);
    });
    // One file dialog proves that Enter pressed the button, and the window still being visible
    // proves that the key did not also reach the default action.
    EXPECT_EQ(h.fileDialogs.size(), 1u);
    EXPECT_TRUE(stillOpen);
}
