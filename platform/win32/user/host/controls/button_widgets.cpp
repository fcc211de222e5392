// The BUTTON class's painting half: a push button (the default one drawn with its heavy frame,
// a flat one with the classic thin frame), a check box or a group box, showing the button's
// state (controls/control_button.h); the user's clicks, checks and pushes go to its logic.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/win32/user/controls/control_button.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

// A button of the toolkit's that tells the logic when the user's input pushes it in or lets
// it out, and when it is clicked.
template <class ToolkitButton>
class ButtonWidget : public ToolkitButton {
public:
    ButtonWidget(HWND hWnd, QWidget* parent) : ToolkitButton(parent), m_hwnd(hWnd)
    {
        this->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(this, &QAbstractButton::clicked, [this] {
            ReportPushed();  // let out before the parent hears of the click
            ButtonClicked(m_hwnd);
        });
    }

protected:
    bool event(QEvent* e) override
    {
        const bool result = ToolkitButton::event(e);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
        case QEvent::Timer:
            ReportPushed();
            break;
        default:
            break;
        }
        return result;
    }

    void ReportPushed() { ButtonPushed(m_hwnd, this->isDown()); }

    HWND m_hwnd;
};

class PushButton final : public ButtonWidget<QPushButton> {
public:
    PushButton(HWND hWnd, QWidget* parent, bool flat) : ButtonWidget(hWnd, parent), m_flat(flat) {}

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

// A check box's check is the logic's: the user's toggle (a click, or a screen reader's) is
// told it as it happens.
class CheckBox final : public ButtonWidget<QCheckBox> {
public:
    CheckBox(HWND hWnd, QWidget* parent) : ButtonWidget(hWnd, parent)
    {
        connect(this, &QAbstractButton::toggled, [this](bool checked) {
            ReportPushed();
            ButtonChecked(m_hwnd, checked);
        });
    }
};

QWidget* CreateButton(WindowRecord& rec, QWidget* parent)
{
    const DWORD type = ButtonType(rec);
    if (type == BS_GROUPBOX) {
        // Controls drawn inside it are its siblings: it must not take their clicks or focus.
        auto* box = new QGroupBox(parent);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    if (IsCheckBoxType(type))
        return new CheckBox(rec.hwnd, parent);
    auto* button = new PushButton(rec.hwnd, parent, rec.style & BS_FLAT);
    button->setAutoDefault(false);
    button->setDefault(type == BS_DEFPUSHBUTTON);
    return button;
}

void ShowButton(WindowRecord& rec, ControlChange what)
{
    const ButtonState* state = ButtonClass::Of(&rec);
    auto* button = qobject_cast<QAbstractButton*>(ClientOf(rec));
    switch (what) {
    case ControlChange::text:
        if (auto* box = qobject_cast<QGroupBox*>(ClientOf(rec)))
            box->setTitle(ToQt(rec.text));
        else if (button)
            button->setText(ToQt(rec.text));
        break;
    case ControlChange::check:
        if (button && state)
            button->setChecked(state->checked);
        break;
    case ControlChange::pushed:
        if (button && state)
            button->setDown(state->pushed);
        break;
    case ControlChange::defaultButton:
        if (auto* push = qobject_cast<QPushButton*>(ClientOf(rec)))
            push->setDefault(ButtonType(rec) == BS_DEFPUSHBUTTON);
        break;
    default:
        break;
    }
}

}  // namespace

void QtHost::ClickNativeControl(HWND control)
{
    const WindowRecord* rec = FindWindowRecord(control);
    if (auto* button = rec ? qobject_cast<QAbstractButton*>(ClientOf(*rec)) : nullptr; button && button->isEnabled())
        button->click();
}

void RegisterButtonWidgets()
{
    RegisterControlWidget("BUTTON", ControlWidgetClass{&CreateButton, &ShowButton});
}

}  // namespace kv::win
