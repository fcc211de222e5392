// The shell's file drops: WS_EX_ACCEPTFILES through DragAcceptFiles, WM_DROPFILES for the
// window under the drop or its nearest ancestor that accepts files, and the HDROP's queries.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

constexpr char kClass[] = "KvFileDropTest";

struct Dropped {
    HWND hwnd;
    HDROP drop;
};
std::vector<Dropped> g_dropped;

LRESULT CALLBACK DropProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DROPFILES) {
        g_dropped.push_back({hWnd, reinterpret_cast<HDROP>(wParam)});
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

std::vector<std::string> FilesOf(HDROP drop)
{
    std::vector<std::string> files;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        DragQueryFileA(drop, i, path.data(), UINT(path.size() + 1));
        files.push_back(path);
    }
    return files;
}

class FileDrop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DropProc;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    void SetUp() override
    {
        g_dropped.clear();
        m_top = CreateWindowExA(0, kClass, "drop", WS_POPUP | WS_CAPTION | WS_VISIBLE, 30, 30, 240, 160, nullptr,
                                nullptr, nullptr, nullptr);
        m_inner = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 120, 10, 100, 60, m_top, nullptr, nullptr,
                                  nullptr);
        m_edit = CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE | ES_READONLY, 10, 80, 100, 20, m_top,
                                 nullptr, nullptr, nullptr);
        kv::testing::ProcessEvents();
    }
    void TearDown() override
    {
        for (const Dropped& d : g_dropped)
            DragFinish(d.drop);
        DestroyWindow(m_top);
    }

    // Drops the URI list at a point of the top-level window's client area; the window that got
    // WM_DROPFILES and the files it carried, or nothing.
    std::optional<std::pair<HWND, std::vector<std::string>>> Drop(POINT at, const std::string& uriList,
                                                                  bool moveOnly = false)
    {
        const size_t before = g_dropped.size();
        m_accepted = kv::testing::DropUriList(m_top, at, uriList, moveOnly);
        kv::testing::ProcessEvents();
        if (g_dropped.size() == before)
            return std::nullopt;
        EXPECT_EQ(g_dropped.size(), before + 1);
        return std::pair{g_dropped.back().hwnd, FilesOf(g_dropped.back().drop)};
    }

    HWND m_top = nullptr;
    HWND m_inner = nullptr;
    HWND m_edit = nullptr;
    bool m_accepted = false;
};

const POINT kOnTop{60, 30};
const POINT kOnInner{150, 30};
const POINT kOnEdit{40, 90};
const std::string kOneFile = "file:///tmp/a.exe\r\n";

}  // namespace

TEST_F(FileDrop, OnlyAWindowThatAcceptsFilesOrItsChildrenTakeADrop)
{
    EXPECT_FALSE(Drop(kOnTop, kOneFile));
    EXPECT_FALSE(m_accepted);
    EXPECT_FALSE(Drop(kOnEdit, kOneFile));

    DragAcceptFiles(m_top, TRUE);
    EXPECT_TRUE(GetWindowLongPtrA(m_top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // The window itself, and for a child that accepts none (a control too), its parent.
    for (const POINT at : {kOnTop, kOnInner, kOnEdit}) {
        const auto got = Drop(at, kOneFile);
        ASSERT_TRUE(got) << at.x;
        EXPECT_TRUE(m_accepted);
        EXPECT_EQ(got->first, m_top);
        EXPECT_EQ(got->second, std::vector<std::string>{"/tmp/a.exe"});
    }
    // A child that accepts files takes what is dropped on it.
    DragAcceptFiles(m_inner, TRUE);
    EXPECT_EQ(Drop(kOnInner, kOneFile)->first, m_inner);
    EXPECT_EQ(Drop(kOnTop, kOneFile)->first, m_top);

    DragAcceptFiles(m_top, FALSE);
    DragAcceptFiles(m_inner, FALSE);
    EXPECT_FALSE(GetWindowLongPtrA(m_top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(Drop(kOnInner, kOneFile));
    EXPECT_FALSE(m_accepted);
}

TEST_F(FileDrop, OnlyLocalFilesAreDroppedAndTheirPathsArriveUnchanged)
{
    DragAcceptFiles(m_top, TRUE);
    // A name in code page 936 (as UTF-8) and a byte that is not UTF-8 arrive as the program's
    // path of the same file; other hosts, other schemes and comment lines are no local files.
    const std::string uriList =
        "# a comment\r\n"
        "file:///tmp/%E4%B8%AD%FF.exe\r\n"
        "http://example.invalid/b.exe\r\n"
        "file://localhost/tmp/c%20d.dll\r\n"
        "file://elsewhere.invalid/tmp/e.exe\r\n"
        "file:///tmp/f.exe";
    const auto got = Drop(kOnTop, uriList);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->second.size(), 3u);
    EXPECT_EQ(got->second[0], kv::Utf8ToPath("/tmp/\xe4\xb8\xad\xff.exe"));
    EXPECT_EQ(kv::PathToUtf8(got->second[0]), "/tmp/\xe4\xb8\xad\xff.exe");
    EXPECT_EQ(got->second[1], "/tmp/c d.dll");
    EXPECT_EQ(got->second[2], "/tmp/f.exe");

    // Nothing local, or a drag that could only move the files: refused, and nothing posted.
    EXPECT_FALSE(Drop(kOnTop, "http://example.invalid/b.exe\r\n"));
    EXPECT_FALSE(m_accepted);
    EXPECT_FALSE(Drop(kOnTop, kOneFile, /*moveOnly=*/true));
    EXPECT_FALSE(m_accepted);
}

TEST_F(FileDrop, DragQueryFileCountsMeasuresAndCutsAndAFinishedDropIsGone)
{
    DragAcceptFiles(m_top, TRUE);
    ASSERT_TRUE(Drop(kOnTop, "file:///tmp/first.exe\r\nfile:///tmp/second.dll\r\n"));
    const HDROP drop = g_dropped.back().drop;
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), std::string("/tmp/second.dll").size());
    EXPECT_EQ(DragQueryFileA(drop, 2, nullptr, 0), 0u);

    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(DragQueryFileA(drop, 0, buffer, 5), 4u);
    EXPECT_STREQ(buffer, "/tmp");
    EXPECT_EQ(buffer[5], 'x');
    EXPECT_EQ(DragQueryFileA(drop, 0, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], '/');
    char whole[32];
    EXPECT_EQ(DragQueryFileA(drop, 0, whole, sizeof(whole)), std::string("/tmp/first.exe").size());
    EXPECT_STREQ(whole, "/tmp/first.exe");

    DragFinish(drop);
    g_dropped.clear();
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(DragQueryFileA(drop, 0, whole, sizeof(whole)), 0u);
    DragFinish(drop);  // a second finish does nothing
}
