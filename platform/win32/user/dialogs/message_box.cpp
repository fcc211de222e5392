// MessageBoxA: the toolkit's message box in a classic frame, modal to the owner's top-level
// window, which is disabled while it runs, with the Chinese button texts of the system the
// program was made for. A test may answer instead (platform/win32/user/seams.h).
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "platform/win32/startup.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/texts.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {


namespace {

struct ButtonChoice {
    int id;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};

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

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(text));
    box.setIcon(IconOf(type));

    std::map<QAbstractButton*, int> ids;
    const std::vector<ButtonChoice> choices = ButtonsOf(type);
    QAbstractButton* escape = nullptr;
    for (size_t i = 0; i < choices.size(); ++i) {
        QPushButton* button = box.addButton(QString::fromUtf16(choices[i].text), choices[i].role);
        ids[button] = choices[i].id;
        if (i == ((type >> 8) & 0xF))  // MB_DEFBUTTON1, 2, 3
            box.setDefaultButton(button);
        if (choices[i].id == IDCANCEL || (choices.size() == 1 && choices[i].id == IDOK))
            escape = button;
    }
    box.setEscapeButton(escape);

    RunHostedDialog(box, owner, caption);
    const auto it = ids.find(box.clickedButton());
    return it != ids.end() ? it->second : (escape ? ids[escape] : IDOK);
}

}  // namespace
}  // namespace kv::win

using namespace kv::win;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (!kv::IsGuiThread())
        return int(RunOnGuiThread([=] { return LRESULT(MessageBoxA(owner, text, caption, type)); }));
    const std::string message = text ? text : "";
    const std::string title = caption ? caption : texts::kErrorCaption;
    if (int button = 0; g_seams && g_seams->AnswerMessageBox(owner, message, title, type, button))
        return button;
    if (!GuiRunning())
        return 0;
    return ShowMessageBox(owner, message, title, type);
}

BOOL MessageBeep(UINT)
{
    if (kv::IsGuiThread() && GuiRunning())
        QApplication::beep();
    return TRUE;
}
