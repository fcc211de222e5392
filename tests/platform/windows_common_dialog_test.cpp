// Message boxes and the file-open dialog: the test hooks see what the program asked for, the
// real box answers with the id of the button pressed, and the real file dialog gets the
// program's filter in the toolkit's form and hands back the path in the program's code page.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "platform/win32/codepage.h"
#include "platform/win32/commdlg.h"
#include "platform/win32/resources.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

namespace {

// One request as a message-box hook received it, with the strings copied so that they can be
// checked after the call is over. One test keeps the latest request; the file dialog's test
// gathers them in a vector, so that it can also count them.
struct AskedBox {
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
};

TEST(MessageBoxes, TheHookSeesOwnerTextCaptionAndTypeAndGivesTheAnswer)
{
    AskedBox asked;
    // The hook stands in for the box: its return value becomes the result of MessageBoxA, and no
    // button has to be pressed. It writes to the local `asked`, so it must be taken out again
    // before this test returns.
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

// The real box: the type's buttons with the system's Chinese texts, the default one that
// MB_DEFBUTTONn chose, and each button answering with its id.
TEST(MessageBoxes, TheRealBoxShowsTheTypesButtonsAndAnswersWithThePressedOnesId)
{
    // The types and default buttons the program itself never asks for.
    constexpr UINT MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_RETRYCANCEL = 0x5;
    constexpr UINT MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
    struct Button {
        const char16_t* text;
        int id;
    };
    // The buttons are listed in the order MB_DEFBUTTONn counts them, from 1; a type without such a
    // flag expects the first one as default.
    struct Case {
        UINT type;
        std::vector<Button> buttons;
        const char16_t* defaultText;
    };
    // For example, MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 is 0x202: the low digit picks the three
    // buttons, the 0x200 picks the third of them, 忽略. The six types open 13 boxes in all, one for
    // each button listed.
    const Case cases[] = {
        {MB_OK, {{u"确定", IDOK}}, u"确定"},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{u"确定", IDOK}, {u"取消", IDCANCEL}}, u"取消"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{u"中止(&A)", IDABORT}, {u"重试(&R)", IDRETRY}, {u"忽略(&I)", IDIGNORE}},
         u"忽略(&I)"},
        {MB_YESNOCANCEL, {{u"是(&Y)", IDYES}, {u"否(&N)", IDNO}, {u"取消", IDCANCEL}}, u"是(&Y)"},
        {MB_YESNO | MB_DEFBUTTON2, {{u"是(&Y)", IDYES}, {u"否(&N)", IDNO}}, u"否(&N)"},
        {MB_RETRYCANCEL, {{u"重试(&R)", IDRETRY}, {u"取消", IDCANCEL}}, u"重试(&R)"},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const Button& b : c.buttons)
            expected << QString::fromUtf16(b.text);
        // Both lists are sorted before they are compared, so the test checks which buttons there
        // are, not how the toolkit orders them.
        expected.sort();
        // A pressed button closes its box, so each button needs a box of its own.
        for (const Button& pressed : c.buttons) {
            const QString text = QString::fromUtf16(pressed.text);
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << text.toStdString());
            QStringList shown;
            QString defaultText;
            // Queued before the blocking call below; it fires from the box's own event loop, when
            // the box is already up. What it sees goes into locals that are checked after the call
            // returns.
            QTimer::singleShot(0, [&] {
                QWidget* frame = QApplication::activeModalWidget();
                // The active modal widget is the frame around the toolkit's box, hence the search
                // among its children instead of a cast.
                auto* box = frame ? frame->findChild<QMessageBox*>() : nullptr;
                ASSERT_NE(box, nullptr);
                QAbstractButton* toPress = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    shown << button->text();
                    if (button->text() == text)
                        toPress = button;
                }
                shown.sort();
                defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
                // If no button has the wanted text, the box is dismissed all the same, so that
                // MessageBoxA returns and the test fails instead of hanging.
                if (toPress)
                    toPress->click();
                else
                    box->reject();
            });
            EXPECT_EQ(MessageBoxA(nullptr, "文本", "Korvane", c.type | MB_ICONEXCLAMATION), pressed.id);
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(defaultText, QString::fromUtf16(c.defaultText));
        }
    }
}

// Fills a request for the tests below. The structure keeps the pointer to `file`, so the buffer
// must outlive it; `size` counts bytes, the terminating null included.
OPENFILENAMEA OpenRequest(char* file, DWORD size, DWORD flags)
{
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    // Pairs of strings, what the user reads and then the patterns, parted by nulls; an empty
    // string ends the list.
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
    // The offsets count bytes from the start of the buffer: the first points just past the last
    // slash, the second just past the last dot, so the extension comes without its dot.
    EXPECT_STREQ(file + ofn.nFileOffset, "a.dll");
    EXPECT_STREQ(file + ofn.nFileExtension, "dll");

    // A path longer than the buffer is refused.
    char small[8] = "";
    // The hook still answers with the same path, whose ASCII characters alone are 11 bytes, too
    // many for these 8.
    OPENFILENAMEA tooSmall = OpenRequest(small, sizeof small, OFN_NOCHANGEDIR);
    EXPECT_FALSE(GetOpenFileNameA(&tooSmall));
    EXPECT_EQ(CommDlgExtendedError(), 0x3003u);  // FNERR_BUFFERTOOSMALL

    // An empty answer from the hook stands for the user's Cancel.
    kv::testing::SetFileDialogHook([](const OPENFILENAMEA&) { return std::string(); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));  // cancelled
    // The next tests need the real dialog, which a hook left in place would replace.
    kv::testing::SetFileDialogHook(nullptr);
}

TEST(FileDialog, TheRealDialogFiltersInTheToolkitsFormAndReturnsACodePagePath)
{
    // The folder has a Chinese name so that the path's conversion to the code page has something
    // to convert.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / u8"korvane_样本";
    std::filesystem::create_directories(dir);
    const std::filesystem::path exe = dir / "a.exe";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog looks for it.
    std::ofstream(exe) << "MZ";
    const std::filesystem::path before = std::filesystem::current_path();
    // The toolkit's dialog would keep the folders it visited in the user's settings.
    const std::filesystem::path settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/QtProject.conf";
    const bool settingsExisted = std::filesystem::exists(settings);
    // The empty time is just a filler: it is not compared when there was no settings file before.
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
        // QFileDialog makes accept() protected while QDialog has it public; the call is virtual,
        // so the file dialog's own accept() still runs.
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = OpenRequest(file, sizeof file, OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The description comes first, then the patterns in brackets with the semicolon turned into a
    // space: "*.exe;*.dll" gives "(*.exe *.dll)".
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.exe,*.dll (*.exe *.dll)")});
    EXPECT_EQ(std::string(file), kv::Utf8ToPath(exe.u8string()));
    EXPECT_EQ(std::filesystem::current_path(), before);
    // Stops here if the file has appeared or gone, since asking a missing file for its time would
    // throw.
    ASSERT_EQ(std::filesystem::exists(settings), settingsExisted) << "the dialog saved its history";
    if (settingsExisted) {
        EXPECT_EQ(std::filesystem::last_write_time(settings), settingsWritten) << "the dialog saved its history";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Presses a key in the toolkit widget as the keyboard does, through its window.
void PressIn(QWidget* widget, int vk)
{
    // The key is sent to no particular window and so lands where the focus is; the focus has to be
    // set first.
    widget->setFocus();
    kv::testing::KeyPress(nullptr, vk);
}

TEST(FileDialog, TheRealDialogSpeaksTheSystemsChineseAndKeepsAWrongNameInside)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvane_file_dialog";
    std::filesystem::create_directories(dir / "sub");
    // 2000 bytes are about 1.95 KB, shown as "2 KB", which can be told from the "0 KB" of a row
    // not yet read.
    std::ofstream(dir / "a.exe") << std::string(2000, 'x');

    // Collected while the dialog is open and checked after it has closed. The flags start with the
    // value that fails, so a callback that stops early cannot pass for a good result.
    struct Seen {
        QString lookIn, fileType, filterShown;
        bool lookInLeadsToItsBox = false, fileTypeLeadsToItsBox = false;
        QStringList columns;
        QString sizeOfA, typeOfSub;
        QString folderAfterEnter, nameAfterEnter;
        bool popupAfterEnter = true;
        bool openAfterLongName = false;
    } seen;
    std::vector<AskedBox> boxes;
    // Answers the dialog's complaint at once; a real box would wait here for a button.
    kv::testing::SetMessageBoxHook([&](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        boxes.push_back(AskedBox{owner, text, caption, type});
        return IDOK;
    });
    HWND frame = nullptr;
    QTimer::singleShot(0, [&] {
        // Noted while the dialog is active, to be compared later with the owner of the message.
        frame = GetActiveWindow();
        auto* dialog = QApplication::activeModalWidget()->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
        auto* fileType = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(lookIn && fileType && types && name);
        seen.lookIn = lookIn->text();
        seen.fileType = fileType->text();
        // A label's buddy is the widget that its Alt key, here the &I, moves the focus to.
        seen.lookInLeadsToItsBox = lookIn->buddy() == dialog->findChild<QWidget*>(QStringLiteral("lookInCombo"));
        seen.fileTypeLeadsToItsBox = fileType->buddy() == types;
        seen.filterShown = types->currentText();

        dialog->setDirectory(QString::fromStdString(dir.string()));
        const QTreeView* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QAbstractItemModel* list = view->model();
        for (int c = 0; c < 4; ++c)
            seen.columns << list->headerData(c, Qt::Horizontal).toString();
        // The folder, and then each file's details, are read in the background: a loaded
        // machine may show a row before its size (as "0 KB"). Read until both rows are whole.
        for (int wait = 0; wait < 100; ++wait) {
            kv::testing::ProcessEvents(50);
            // Rows are counted below the view's root index, which is the folder on show, not the
            // top of the model.
            for (int r = 0; r < list->rowCount(view->rootIndex()); ++r) {
                const QModelIndex row = list->index(r, 0, view->rootIndex());
                if (row.data().toString() == QStringLiteral("a.exe"))
                    seen.sizeOfA = row.siblingAtColumn(1).data().toString();
                if (row.data().toString() == QStringLiteral("sub"))
                    seen.typeOfSub = row.siblingAtColumn(2).data().toString();
            }
            // The size is compared with its final text because an unread row already has one. If
            // it never comes, the loop gives up after 100 rounds and the checks below fail.
            if (seen.sizeOfA == QStringLiteral("2 KB") && !seen.typeOfSub.isEmpty())
                break;
        }

        // A folder typed into the name box, then Enter.
        name->setText(QString::fromStdString((dir / "sub").string()));
        PressIn(name, VK_RETURN);
        kv::testing::ProcessEvents(100);
        // Enter on a folder's name should open that folder in the dialog, not end the dialog with
        // it, and leave the name box empty.
        seen.folderAfterEnter = dialog->directory().absolutePath();
        seen.nameAfterEnter = name->text();
        seen.popupAfterEnter = name->completer() && name->completer()->popup()->isVisible();

        // A path longer than the program's buffer of 260 bytes.
        name->setText(QString::fromStdString((dir / std::string(300, 'n')).string()));
        // The name alone has 300 characters, so the path cannot fit whatever the temporary folder
        // is called.
        PressIn(name, VK_RETURN);
        kv::testing::ProcessEvents();
        // Read before reject(), which hides the dialog itself.
        seen.openAfterLongName = dialog->isVisible();
        dialog->reject();
    });
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = OpenRequest(file, sizeof file, OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // With the hook, a path too long came back to the caller as 0x3003. Here the dialog refuses it
    // itself and stays open, and the call then ends as a plain cancel, with error 0.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a refused name is no error of the call";
    kv::testing::SetMessageBoxHook(nullptr);

    EXPECT_EQ(seen.lookIn, QStringLiteral("查找范围(&I):"));
    EXPECT_EQ(seen.fileType, QStringLiteral("文件类型(&T):"));
    EXPECT_TRUE(seen.lookInLeadsToItsBox);
    EXPECT_TRUE(seen.fileTypeLeadsToItsBox);
    // The box shows the description without the bracketed patterns that nameFilters() has in the
    // test above.
    EXPECT_EQ(seen.filterShown, QStringLiteral("*.exe,*.dll"));
    EXPECT_EQ(seen.columns, (QStringList{QStringLiteral("名称"), QStringLiteral("大小"), QStringLiteral("类型"),
                                         QStringLiteral("修改日期")}));
    EXPECT_EQ(seen.sizeOfA, QStringLiteral("2 KB"));
    EXPECT_EQ(seen.typeOfSub, QStringLiteral("文件夹"));
    EXPECT_EQ(seen.folderAfterEnter, QString::fromStdString((dir / "sub").string()));
    EXPECT_EQ(seen.nameAfterEnter, QString());
    EXPECT_FALSE(seen.popupAfterEnter) << "a popup was left over the file-type box";
    EXPECT_TRUE(seen.openAfterLongName) << "the dialog closed on a name longer than the buffer";
    // Exactly one message: the long name caused it, and the folder typed before it caused none.
    // The check also guards the indexing below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, frame) << "the message belongs to the dialog";
    EXPECT_EQ(boxes[0].caption, "打开");
    EXPECT_NE(boxes[0].text.find("文件名或扩展名太长。"), std::string::npos);
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
    std::filesystem::remove_all(dir);
}

}  // namespace
