// The BUTTON class: push buttons (the default one drawn with its heavy frame, a flat one with
// the classic thin frame), check boxes and group boxes. A click sends BN_CLICKED to the parent.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/win32/user/controls/control_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

DWORD TypeOf(const WindowRecord& rec)
{
    return rec.style & BS_TYPEMASK;
}

bool IsPushButton(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

class PushButton : public QPushButton {
public:
    PushButton(QWidget* parent, bool flat) : QPushButton(parent), m_flat(flat) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!m_flat) {
            if (!ShowsAsDefault()) {
                QPushButton::paintEvent(e);
                return;
            }
            // The default push button: a one-pixel black frame around the raised face.
            QStylePainter p(this);
            QStyleOptionButton option;
            initStyleOption(&option);
            option.features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
            option.rect = rect().adjusted(1, 1, -1, -1);
            p.drawControl(QStyle::CE_PushButton, option);
            p.setPen(SystemColor(COLOR_WINDOWFRAME));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            return;
        }
        // Flat: a face with a one-pixel frame, two pixels for the default button.
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(SystemColor(COLOR_WINDOWFRAME));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (isDefault())
            p.drawRect(r.adjusted(1, 1, -2, -2));
        const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.setFont(font());
        p.drawText(r.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = r.adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

    // The default look moves with the focus, as the dialog manager moves the default: a push
    // button with the focus has it, and the dialog's default button gives it up meanwhile.
    void focusInEvent(QFocusEvent* e) override
    {
        QPushButton::focusInEvent(e);
        RepaintPushButtons();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPushButton::focusOutEvent(e);
        RepaintPushButtons();
    }

private:
    bool ShowsAsDefault() const
    {
        if (hasFocus())
            return true;
        const auto* focus = dynamic_cast<const PushButton*>(QApplication::focusWidget());
        return isDefault() && !(focus && focus != this && focus->window() == window() && !focus->m_flat);
    }
    void RepaintPushButtons()
    {
        for (QPushButton* button : window()->findChildren<QPushButton*>())
            button->update();
    }

    bool m_flat;
};

void NotifyClicked(HWND hWnd)
{
    if (const WindowRecord* rec = FindWindowRecord(hWnd))
        NotifyParentCommand(*rec, BN_CLICKED);
}

QWidget* CreateButton(WindowRecord& rec, QWidget* parent)
{
    const HWND hWnd = rec.hwnd;
    const DWORD type = TypeOf(rec);
    if (type == BS_GROUPBOX) {
        // Controls drawn inside it are its siblings: it must not take their clicks or focus.
        auto* box = new QGroupBox(parent);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        auto* check = new QCheckBox(parent);
        check->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(check, &QCheckBox::clicked, [hWnd] { NotifyClicked(hWnd); });
        return check;
    }
    auto* button = new PushButton(parent, rec.style & BS_FLAT);
    button->setAutoDefault(false);
    button->setDefault(type == BS_DEFPUSHBUTTON);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, [hWnd] { NotifyClicked(hWnd); });
    return button;
}

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return 0;
    auto* button = qobject_cast<QAbstractButton*>(rec->client);
    switch (msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
        if ((rec = FindWindowRecord(hWnd))) {
            if (auto* box = qobject_cast<QGroupBox*>(rec->client))
                box->setTitle(ToQt(rec->text));
            else if (button)
                button->setText(ToQt(rec->text));
        }
        return result;
    }
    case BM_CLICK:
        if (button && button->isEnabled())
            button->click();
        return 0;
    case BM_GETCHECK:
        return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (button && button->isCheckable())
            button->setChecked(wParam == BST_CHECKED);
        return 0;
    case BM_GETSTATE:
        if (!button)
            return 0;
        return (button->isChecked() ? BST_CHECKED : 0) | (button->isDown() ? BST_PUSHED : 0) |
               (button->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (button)
            button->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        if (IsPushButton(TypeOf(*rec)) && IsPushButton(DWORD(wParam) & BS_TYPEMASK)) {
            rec->style = (rec->style & ~DWORD(BS_TYPEMASK)) | (DWORD(wParam) & BS_TYPEMASK);
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        }
        return 0;
    case WM_GETDLGCODE: {
        const DWORD type = TypeOf(*rec);
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    }
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterButtonClass()
{
    RegisterControlClass(ControlClass{"BUTTON", &ButtonProc, &CreateButton});
}

LRESULT NotifyParentCommand(const WindowRecord& ctl, UINT code)
{
    const HWND parent = GetParent(ctl.hwnd);
    return SendMessageA(parent, WM_COMMAND, MAKEWPARAM(ctl.id, code), LPARAM(ctl.hwnd));
}

LRESULT NotifyParent(const WindowRecord& ctl, UINT code, NMHDR* record)
{
    if (!record)
        return 0;
    const HWND parent = GetParent(ctl.hwnd);
    record->hwndFrom = ctl.hwnd;
    record->idFrom = UINT_PTR(intptr_t(ctl.id));
    record->code = code;
    return SendMessageA(parent, WM_NOTIFY, WPARAM(intptr_t(ctl.id)), LPARAM(record));
}

}  // namespace kv::win
