// The framework around the windows: run-time classes, the file dialog's OPENFILENAME, message
// boxes, worker threads and the drawing objects' handle maps.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "app/KorvaneApp.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/testing.h"

namespace {

TEST(MfcFramework, RuntimeClassesFollowTheBaseChain)
{
    struct Case {
        const CRuntimeClass* cls;
        const CRuntimeClass* base;
        bool derived;
    };
    // The two false rows cover the ways a chain walk can go wrong. CListCtrl and CDialog are
    // relatives with neither above the other, and CWnd asked about CDialog reverses the direction,
    // since CDialog derives from CWnd.
    const Case cases[] = {
        {RUNTIME_CLASS(CFileDialog), RUNTIME_CLASS(CDialog), true},
        {RUNTIME_CLASS(CFileDialog), RUNTIME_CLASS(CCmdTarget), true},
        {RUNTIME_CLASS(CListCtrl), RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CWinApp), RUNTIME_CLASS(CWinThread), true},
        {RUNTIME_CLASS(CListCtrl), RUNTIME_CLASS(CDialog), false},
        {RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CDialog), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls->m_lpszClassName) + " from " + c.base->m_lpszClassName);
        // IsDerivedFrom gives a BOOL, so it is compared with FALSE to get a real bool that can be
        // matched with the expected one.
        EXPECT_EQ(c.cls->IsDerivedFrom(c.base) != FALSE, c.derived);
    }
    CListBox box;
    EXPECT_STREQ(box.GetRuntimeClass()->m_lpszClassName, "CListBox");
    EXPECT_TRUE(box.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(theApp.IsKindOf(RUNTIME_CLASS(CWinApp)));
}

TEST(MfcFramework, FileDialogPassesTheFilterPairsAndReturnsThePath)
{
    // The hook's copy is shallow, so its pointers still lead into the request. lpstrDefExt is read
    // after DoModal and needs dlg to be alive then, while the filter is copied out in full inside
    // the hook.
    OPENFILENAMEA seen{};
    std::string filter;
    std::string answer = "/tmp/chosen.exe";
    kv::testing::SetFileDialogHook([&](const OPENFILENAMEA& ofn) {
        seen = ofn;
        // The length has to be given because the text holds NULs: 11 characters, a NUL, 11 more,
        // then three NULs make 26. The constructor's string has bars in those places, and its own
        // terminator is the last of the 26.
        filter.assign(ofn.lpstrFilter, 26);
        return answer;
    });

    CFileDialog dlg(TRUE, ".exe", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "*.exe,*.dll|*.exe;*.dll||");
    // The flag is set after construction, so the check on seen.Flags also shows that DoModal uses
    // m_ofn as it stands at the call.
    dlg.m_ofn.Flags |= OFN_NOCHANGEDIR;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(filter, std::string("*.exe,*.dll\0*.exe;*.dll\0\0\0", 26));
    // The extension was given as ".exe" and arrives without its dot.
    EXPECT_STREQ(seen.lpstrDefExt, "exe");
    EXPECT_EQ(seen.nMaxFile, (DWORD)MAX_PATH);
    EXPECT_EQ(seen.Flags, (DWORD)(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER |
                                  OFN_ENABLESIZING));
    EXPECT_EQ(dlg.GetPathName(), "/tmp/chosen.exe");
    EXPECT_EQ(dlg.GetFileName(), "chosen.exe");

    // The hook holds answer by reference, so clearing it here makes the same hook return an empty
    // path, which counts as a cancel.
    answer.clear();
    CFileDialog cancelled(TRUE, ".exe", nullptr, OFN_HIDEREADONLY, "*.exe|*.exe||");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The hook refers to locals of this test and must be gone before they are.
    kv::testing::SetFileDialogHook(nullptr);
}

TEST(MfcFramework, MessageBoxesGetTheAppNameAndAnIconByType)
{
    // Starts as a non-null value, so the nullptr check below passes only if the hook really was
    // given a null owner.
    HWND owner = (HWND)1;
    std::string caption;
    UINT type = 0;
    kv::testing::SetMessageBoxHook([&](HWND o, const std::string&, const std::string& c, UINT t) {
        owner = o;
        caption = c;
        type = t;
        return IDCANCEL;
    });

    struct Case {
        UINT asked, shown;
    };
    // An icon is added only where the caller asked for none: MB_YESNO gains the question mark and
    // the other two button sets the exclamation mark, while MB_ICONINFORMATION comes through
    // unchanged.
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        // IDCANCEL comes back even for MB_OK, a box without a Cancel button, so the hook's answer
        // is passed on as it is.
        EXPECT_EQ(AfxMessageBox("text", c.asked), IDCANCEL);
        EXPECT_EQ(type, c.shown) << "asked " << c.asked;
        EXPECT_EQ(caption, "kv_platform_tests");  // the program file's name without extension
        EXPECT_EQ(owner, nullptr);           // no main window
    }

    // CWnd::MessageBox adds no icon, and takes the app name only when no caption is given.
    CWnd wnd;
    wnd.MessageBox("text");
    EXPECT_EQ(caption, "kv_platform_tests");
    EXPECT_EQ(type, (UINT)MB_OK);
    wnd.MessageBox("text", "Welcome", MB_OK);
    EXPECT_EQ(caption, "Welcome");
    kv::testing::SetMessageBoxHook(nullptr);
}

UINT RecordThread(LPVOID param)
{
    static_cast<std::promise<std::thread::id>*>(param)->set_value(std::this_thread::get_id());
    return 0;
}

TEST(MfcFramework, AfxBeginThreadRunsTheFunctionOnAThreadOfItsOwn)
{
    std::promise<std::thread::id> ran;
    std::future<std::thread::id> id = ran.get_future();
    // The thread works on the address of a local promise. The get() below blocks until
    // RecordThread has stored its id, so the test cannot end before that.
    EXPECT_NE(AfxBeginThread(&RecordThread, &ran), nullptr);
    EXPECT_NE(id.get(), std::this_thread::get_id());
}

TEST(MfcFramework, SelectObjectHandsBackTheObjectThatWasSelected)
{
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBrush red(RGB(255, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    // Keeps the brush the new DC started with. It is selected again at the end so that neither red
    // nor blue is still in the DC when their destructors run, which happens before mem's.
    CGdiObject* original = mem.SelectObject(&red);
    ASSERT_NE(original, nullptr);
    // The program's own object comes back, not a wrapper of its handle.
    EXPECT_EQ(mem.SelectObject(&blue), &red);
    EXPECT_EQ(mem.SelectObject(original), &blue);
    // Looking up the raw handle has to find the CDC declared above, not a second object for the
    // same handle.
    EXPECT_EQ(CDC::FromHandle(mem.m_hDC), &mem);
}

}  // namespace
