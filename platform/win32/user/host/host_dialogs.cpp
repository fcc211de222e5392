// The host's share of the dialog manager: the dialog font's base units, the modal loops, a
// modal dialog's hold on its owner's input, and the toolkit's message box in a classic frame
// with the Chinese button texts of the system the program was made for; and the GDI objects a
// dialog makes.
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/host_windows.h"
#include "platform/win32/user/host/qt_host.h"
#include "platform/win32/user/host/toolkit_dialog_host.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

namespace {

// The modal loops running, the innermost last.
std::vector<std::pair<HWND, QEventLoop*>> g_modalLoops;

// One button of a message box: the Win32 id handed back when it is clicked, its label as a UTF-16
// literal in which '&' marks the shortcut letter, and the role that tells the toolkit how to place
// and treat it.
struct ButtonChoice {
    int id;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};

// The order of each list matters: ShowMessageBox adds the buttons in it and counts the default
// button's index along it. A type with no case here gets a lone OK.
std::vector<ButtonChoice> ButtonsOf(UINT type)
{
    const ButtonChoice ok{IDOK, u"确定", QMessageBox::AcceptRole};
    const ButtonChoice cancel{IDCANCEL, u"取消", QMessageBox::RejectRole};
    const ButtonChoice yes{IDYES, u"是(&Y)", QMessageBox::YesRole};
    const ButtonChoice no{IDNO, u"否(&N)", QMessageBox::NoRole};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case 2:  // MB_ABORTRETRYIGNORE
        return {{IDABORT, u"中止(&A)", QMessageBox::RejectRole},
                {IDRETRY, u"重试(&R)", QMessageBox::AcceptRole},
                {IDIGNORE, u"忽略(&I)", QMessageBox::AcceptRole}};
    case 3:  // MB_YESNOCANCEL
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case 5:  // MB_RETRYCANCEL
        return {{IDRETRY, u"重试(&R)", QMessageBox::AcceptRole}, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

}  // namespace

// Blocks until EndModalLoop is called with the same handle, while events go on being handled. A
// dialog opened from within runs its own loop on top, so the calls nest.
void QtHost::RunModalLoop(HWND dialog)
{
    QEventLoop loop;
    g_modalLoops.emplace_back(dialog, &loop);
    loop.exec(QEventLoop::DialogExec);
    // The entry points at a local, so it must be gone before this returns. The loop's address
    // keeps the pair unique even when one dialog has two entries.
    g_modalLoops.erase(std::find(g_modalLoops.begin(), g_modalLoops.end(), std::pair(dialog, &loop)));
}

// Quitting only asks a loop to stop: its exec returns once control is back in it, so an outer loop
// ends after those nested inside it. The list is not changed during this walk, as RunModalLoop
// erases its own entry. A handle with no loop does nothing.
void QtHost::EndModalLoop(HWND dialog)
{
    for (const auto& [hwnd, loop] : g_modalLoops)
        if (hwnd == dialog)
            loop->quit();
}

SIZE QtHost::DialogBaseUnits(HFONT font)
{
    const QFontMetrics fm(FontOf(font));
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average width of the 52 letters, rounded to the nearest pixel: 364 gives 364 / 26 = 14,
    // then 15 / 2 = 7; 390 gives 15, then 16 / 2 = 8.
    return SIZE{(width / 26 + 1) / 2, fm.height()};
}

void QtHost::BlockOwnerInput(HWND dialog)
{
    // The toolkit reads the modality when a window is shown, so this has to come before the dialog
    // becomes visible.
    if (QWidget* frame = WidgetOf(dialog))
        frame->setWindowModality(Qt::WindowModal);
}

void QtHost::DescribeDialogControls(HWND dialog)
{
    // The qualified name picks the free function; without it the call would find this method and
    // recurse for ever.
    kv::win::DescribeDialogControls(dialog);
}

int QtHost::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    QMessageBox box;
    // Plain text keeps characters such as '<' in the message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    box.setIcon(IconOf(type));

    std::map<QAbstractButton*, int> ids;
    const std::vector<ButtonChoice> choices = ButtonsOf(type);
    QAbstractButton* escape = nullptr;
    for (size_t i = 0; i < choices.size(); ++i) {
        QPushButton* button = box.addButton(QString::fromUtf16(choices[i].text), choices[i].role);
        ids[button] = choices[i].id;
        // Bits 8 to 11 hold the default button's index from zero: 0x100 gives 1, the second
        // button. An index past the last choice matches none.
        if (i == ((type >> 8) & 0xF))  // MB_DEFBUTTON1, 2, 3
            box.setDefaultButton(button);
        // Cancel answers Escape, and so does an OK that stands alone. The other sets leave this
        // null.
        if (choices[i].id == IDCANCEL || (choices.size() == 1 && choices[i].id == IDOK))
            escape = button;
    }
    box.setEscapeButton(escape);

    RunHostedDialog(box, owner, caption);
    const auto it = ids.find(box.clickedButton());
    // When no button of the map was clicked, the result is the escape button's id, or IDOK if the
    // set has none.
    return it != ids.end() ? it->second : (escape ? ids[escape] : IDOK);
}

void QtHost::Beep()
{
    QApplication::beep();
}

HFONT QtHost::MakeFont(const LOGFONTA& font)
{
    return CreateFontIndirectA(&font);
}

HGDIOBJ QtHost::StockObject(int index)
{
    return GetStockObject(index);
}

HANDLE QtHost::LoadResourceImage(HINSTANCE inst, int id, UINT type)
{
    if (type == IMAGE_BITMAP)
        return LoadBitmapA(inst, MAKEINTRESOURCEA(id));
    if (type == IMAGE_ICON)
        return LoadIconA(inst, MAKEINTRESOURCEA(id));
    return nullptr;
}

void QtHost::FreeObject(HGDIOBJ object)
{
    DeleteObject(object);
}

}  // namespace kv::win
