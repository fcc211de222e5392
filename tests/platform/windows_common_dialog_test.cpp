// Message boxes and the file-open dialog: the test hooks see what the program asked for, and
// the real file dialog gets the program's filter in the toolkit's form and hands back the
// path in the program's code page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "platform/win32/codepage.h"
#include "platform/win32/commdlg.h"
#include "platform/win32/resources.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

struct AskedBox {
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
};

TEST(MessageBoxes, TheHookSeesOwnerTextCaptionAndTypeAndGivesTheAnswer)
{
    AskedBox asked;
    kv::testing::SetMessageBoxHook([&](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        asked = AskedBox{owner, text, caption, type};
        return IDNO;
    });
    const HWND owner = GetDesktopWindow();
    EXPECT_EQ(MessageBoxA(owner, "无可用PE头信息", "Korvane", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(asked.owner, owner);
    EXPECT_EQ(asked.text, "无可用PE头信息");
    EXPECT_EQ(asked.caption, "Korvane");
    EXPECT_EQ(asked.type, UINT(MB_YESNO | MB_ICONQUESTION));

    // Without a caption the box is titled as the system titles it.
    MessageBoxA(nullptr, "x", nullptr, MB_OK);
    EXPECT_EQ(asked.caption, "错误");
    kv::testing::SetMessageBoxHook(nullptr);
}

OPENFILENAMEA OpenRequest(char* file, DWORD size, DWORD flags)
{
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = "*.exe,*.dll\0*.exe;*.dll\0\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = size;
    ofn.lpstrDefExt = "exe";
    ofn.Flags = flags;
    return ofn;
}

TEST(FileDialog, TheHookedAnswerComesBackWithItsNameAndExtensionOffsets)
{
    kv::testing::SetFileDialogHook([](const OPENFILENAMEA& ofn) {
        EXPECT_STREQ(ofn.lpstrDefExt, "exe");
        return std::string("/tmp/样本/a.dll");
    });
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = OpenRequest(file, sizeof file, OFN_NOCHANGEDIR);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "/tmp/样本/a.dll");
    EXPECT_STREQ(file + ofn.nFileOffset, "a.dll");
    EXPECT_STREQ(file + ofn.nFileExtension, "dll");

    // A path longer than the buffer is refused.
    char small[8] = "";
    OPENFILENAMEA tooSmall = OpenRequest(small, sizeof small, OFN_NOCHANGEDIR);
    EXPECT_FALSE(GetOpenFileNameA(&tooSmall));
    EXPECT_EQ(CommDlgExtendedError(), 0x3003u);  // FNERR_BUFFERTOOSMALL

    kv::testing::SetFileDialogHook([](const OPENFILENAMEA&) { return std::string(); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));  // cancelled
    kv::testing::SetFileDialogHook(nullptr);
}

TEST(FileDialog, TheRealDialogFiltersInTheToolkitsFormAndReturnsACodePagePath)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / u8"korvane_样本";
    std::filesystem::create_directories(dir);
    const std::filesystem::path exe = dir / "a.exe";
    std::ofstream(exe) << "MZ";
    const std::filesystem::path before = std::filesystem::current_path();
    // The toolkit's dialog would keep the folders it visited in the user's settings.
    const std::filesystem::path settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/QtProject.conf";
    const bool settingsExisted = std::filesystem::exists(settings);
    const auto settingsWritten = settingsExisted ? std::filesystem::last_write_time(settings)
                                                 : std::filesystem::file_time_type{};

    QStringList filters;
    QTimer::singleShot(0, [&] {
        // The toolkit's dialog, inside the modal classic frame.
        const QWidget* frame = QApplication::activeModalWidget();
        ASSERT_NE(frame, nullptr);
        auto* dialog = frame->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile(QString::fromStdString(exe.u8string()));
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = OpenRequest(file, sizeof file, OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.exe,*.dll (*.exe *.dll)")});
    EXPECT_EQ(std::string(file), kv::Utf8ToPath(exe.u8string()));
    EXPECT_EQ(std::filesystem::current_path(), before);
    ASSERT_EQ(std::filesystem::exists(settings), settingsExisted) << "the dialog saved its history";
    if (settingsExisted) {
        EXPECT_EQ(std::filesystem::last_write_time(settings), settingsWritten) << "the dialog saved its history";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
