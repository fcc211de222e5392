// The windows as a screen reader meets them, shaped as Windows' accessibility shapes the same
// windows: a top-level window is a frame named by its caption (a dialog when it is one or has
// a dialog's frame, unless it is the application's own window), with the painted caption's
// buttons as push buttons; the surface shown above the controls is no part of the tree; an
// edit is named by the label on its row; a push button is described by the group box around
// it and pressed as a click presses it; a list view is a table (accessible_list.cpp). The
// toolkit's own interfaces serve every other widget.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWindow>
#include <array>

#include "platform/win32/commctl.h"
#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

bool g_on = false;  // an assistive technology has turned accessibility on

QHash<HWND, QStringList>& OutlineTexts()
{
    static QHash<HWND, QStringList> texts;
    return texts;
}

// The painted caption's system buttons, as Windows names them in the program's language.
struct CaptionButton {
    int hit;
    const char16_t* name;
};
constexpr std::array<CaptionButton, 3> kCaptionButtons{{
    {HTMINBUTTON, u"最小化"},
    {HTMAXBUTTON, u"最大化"},
    {HTCLOSE, u"关闭"},
}};

class TopLevelAccessible;

// One of the caption's minimise, maximise and close buttons: pressed, it sends the window the
// system command a click on it sends.
class CaptionButtonAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CaptionButtonAccessible(HWND hWnd, QWidget* frame, int hit, QString name)
        : m_hwnd(hWnd), m_frame(frame), m_hit(hit), m_name(std::move(name))
    {
    }

    bool isValid() const override { return m_frame && FindWindowRecord(m_hwnd) && !Rect().isEmpty(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_frame ? m_frame->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_frame); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_hit == HTMAXBUTTON && IsZoomed(m_hwnd) ? QStringLiteral(u"还原") : m_name;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QRect r = Rect();
        return r.isEmpty() ? QRect() : QRect(m_frame->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        bool enabled = true;
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec || ToQRect(CaptionButtonRect(*rec, m_hit, &enabled)).isEmpty())
            s.invisible = true;
        s.disabled = !enabled;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        bool enabled = false;
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (action != pressAction() || !rec || ToQRect(CaptionButtonRect(*rec, m_hit, &enabled)).isEmpty() || !enabled)
            return;
        // Posted: the command may run a modal loop or an animation, which must not keep the
        // screen reader's request waiting.
        const UINT command = m_hit == HTCLOSE ? SC_CLOSE : m_hit == HTMINBUTTON ? SC_MINIMIZE
                             : IsZoomed(m_hwnd)           ? SC_RESTORE
                                                          : SC_MAXIMIZE;
        PostMessageA(m_hwnd, WM_SYSCOMMAND, command, 0);
    }

private:
    QRect Rect() const
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        return rec && m_frame ? ToQRect(CaptionButtonRect(*rec, m_hit)) : QRect();
    }

    HWND m_hwnd;
    QPointer<QWidget> m_frame;
    int m_hit;
    QString m_name;
};

// A top-level window: its caption's buttons, then its client area. The surface shown above
// them is left out: it only shows what the window paints.
class TopLevelAccessible final : public QAccessibleWidget {
public:
    TopLevelAccessible(QWidget* frame, HWND hWnd) : QAccessibleWidget(frame, RoleOf(hWnd)), m_hwnd(hWnd) {}
    ~TopLevelAccessible() override
    {
        for (const QAccessible::Id id : m_buttons)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (t != QAccessible::Name || !rec)
            return QAccessibleWidget::text(t);
        if (!rec->text.empty())
            return ToQt(rec->text);
        return OutlineTexts().value(m_hwnd).join(QLatin1Char('\n'));
    }

    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QAccessibleInterface*> kids = Children();
        return index >= 0 && index < int(kids.size()) ? kids[size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QAccessibleInterface*> kids = Children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (QAccessibleInterface* kid : Children())
            if (kid->rect().contains(x, y))
                return kid;
        return nullptr;
    }

private:
    static QAccessible::Role RoleOf(HWND hWnd)
    {
        const WindowRecord* rec = FindWindowRecord(hWnd);
        if (!rec)
            return QAccessible::Window;
        // A dialog, or a window in a dialog's frame (the toolkit's dialogs in theirs), unless
        // it is the application's own window.
        const bool appWindow = !rec->owner && (rec->exStyle & WS_EX_APPWINDOW);
        const bool dialogLike = IsDialog(*rec) || (rec->exStyle & WS_EX_DLGMODALFRAME);
        return dialogLike && !appWindow ? QAccessible::Dialog : QAccessible::Window;
    }

    std::vector<QAccessibleInterface*> Children() const
    {
        std::vector<QAccessibleInterface*> kids;
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (!rec)
            return kids;
        for (size_t i = 0; i < kCaptionButtons.size(); ++i) {
            if (ToQRect(CaptionButtonRect(*rec, kCaptionButtons[i].hit)).isEmpty())
                continue;
            if (!m_buttons[i]) {
                auto* button = new CaptionButtonAccessible(m_hwnd, widget(), kCaptionButtons[i].hit,
                                                           QString::fromUtf16(kCaptionButtons[i].name));
                m_buttons[i] = QAccessible::registerAccessibleInterface(button);
            }
            if (QAccessibleInterface* button = QAccessible::accessibleInterface(m_buttons[i]))
                kids.push_back(button);
        }
        if (ClientOf(*rec) && ClientOf(*rec) != widget())
            if (QAccessibleInterface* client = QAccessible::queryAccessibleInterface(ClientOf(*rec)))
                kids.push_back(client);
        return kids;
    }

    HWND m_hwnd;
    mutable std::array<QAccessible::Id, kCaptionButtons.size()> m_buttons{};
};

// The surface over a top-level window: nothing of its own to tell.
class IgnoredAccessible final : public QAccessibleWidget {
public:
    explicit IgnoredAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// A push button: the toolkit's button, but pressed from a screen reader through its window,
// posted, as a click does not run inside the reader's request: a button that opens a modal
// dialog would keep the reader waiting until the dialog ends.
class PushButtonAccessible final : public QAccessibleWidget {
public:
    PushButtonAccessible(QAbstractButton* button, HWND hWnd)
        : QAccessibleWidget(button, QAccessible::Button), m_hwnd(hWnd)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            QString name = Button()->text();
            name.remove(QLatin1Char('&'));
            return name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = Button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(Button()))
            s.defaultButton = push->isDefault();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (Button()->isEnabled())
            PostMessageA(m_hwnd, BM_CLICK, 0, 0);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    HWND m_hwnd;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    const HWND hWnd = WindowOfWidget(w);
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return nullptr;
    if (rec->top && w == FrameOf(*rec))
        return new TopLevelAccessible(w, hWnd);
    if (const TopLevelSurface* surface = SurfaceOf(*rec); surface && w == surface->overlay)
        return new IgnoredAccessible(w);
    if (w == ClientOf(*rec) && rec->className == WC_LISTVIEWA)
        return NewListViewAccessible(w, hWnd);
    if (auto* push = qobject_cast<QPushButton*>(w); push && w == ClientOf(*rec))
        return new PushButtonAccessible(push, hWnd);
    return nullptr;
}

class Activation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active || g_on)
            return;
        g_on = true;
        WatchListViews();
        for (const HWND hWnd : AllWindows())
            if (const WindowRecord* rec = FindWindowRecord(hWnd); rec && IsDialog(*rec))
                DescribeDialogControls(hWnd);
    }
};

// ---- the texts that describe a dialog's controls

bool IsTextLabel(const WindowRecord& rec)
{
    const DWORD type = rec.style & SS_TYPEMASK;
    return rec.className == "STATIC" && type != SS_BITMAP && type != SS_ICON && !rec.text.empty();
}

// The controls without a text of their own, which a label before them names.
bool IsNamedByLabel(const WindowRecord& rec)
{
    return rec.className == "EDIT" || rec.className == "LISTBOX" || rec.className == WC_LISTVIEWA;
}

bool IsGroupBox(const WindowRecord& rec)
{
    return rec.className == "BUTTON" && (rec.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsPushButton(const WindowRecord& rec)
{
    const DWORD type = rec.style & BS_TYPEMASK;
    return rec.className == "BUTTON" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

QRect Place(const WindowRecord& rec)
{
    return FrameOf(rec) ? FrameOf(rec)->geometry() : QRect();
}

// The label of an edit or a list: the control just left of it on its row, when that is a
// text label. A template's order need not follow the screen; where no label stands there, the
// label just before the control in template order names it, as Windows names an unnamed
// control.
const WindowRecord* LabelOf(const std::vector<const WindowRecord*>& controls, size_t at)
{
    const QRect self = Place(*controls[at]);
    const int middle = self.center().y();
    const WindowRecord* left = nullptr;
    for (const WindowRecord* c : controls) {
        const QRect place = Place(*c);
        if (c == controls[at] || place.top() > middle || place.bottom() < middle || place.right() >= self.left())
            continue;
        if (!left || place.right() > Place(*left).right())
            left = c;
    }
    if (left && IsTextLabel(*left))
        return left;
    for (size_t i = at; i-- > 0;) {
        if (IsTextLabel(*controls[i]))
            return controls[i];
        if (controls[i]->className != "STATIC")
            break;  // only a label right before it speaks for it
    }
    return nullptr;
}

// The group box whose frame holds the control, the innermost when they nest.
const WindowRecord* GroupOf(const std::vector<const WindowRecord*>& controls, const QRect& place)
{
    const WindowRecord* best = nullptr;
    for (const WindowRecord* c : controls)
        if (IsGroupBox(*c) && !c->text.empty() && Place(*c).contains(place) &&
            (!best || Place(*best).contains(Place(*c))))
            best = c;
    return best;
}

}  // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(&Factory);
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
}

void DescribeDialogControls(HWND dialog)
{
    const WindowRecord* dlg = FindWindowRecord(dialog);
    if (!g_on || !dlg)
        return;
    std::vector<const WindowRecord*> controls;
    for (const HWND child : dlg->children)
        if (const WindowRecord* rec = FindWindowRecord(child); rec && ClientOf(*rec))
            controls.push_back(rec);
    for (size_t i = 0; i < controls.size(); ++i) {
        const WindowRecord& c = *controls[i];
        if (IsNamedByLabel(c)) {
            const WindowRecord* label = LabelOf(controls, i);
            auto* shown = label ? qobject_cast<QLabel*>(ClientOf(*label)) : nullptr;
            // A label with a buddy shows '&' as a mnemonic: one whose shown text keeps an '&'
            // would change on screen.
            if (!shown || shown->text().contains(QLatin1Char('&')))
                continue;
            shown->setBuddy(ClientOf(c));
            // The toolkit's list names itself from its own name only.
            if (c.className == "LISTBOX")
                ClientOf(c)->setAccessibleName(shown->text());
        } else if (IsPushButton(c)) {
            if (const WindowRecord* group = GroupOf(controls, Place(c)))
                ClientOf(c)->setAccessibleDescription(ToQt(group->text));
        }
    }
}

bool AccessibilityOn() { return g_on; }

void NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild)
{
    if (!g_on || idObject != OBJID_CLIENT)
        return;
    if (const WindowRecord* rec = FindWindowRecord(hWnd); rec && rec->className == WC_LISTVIEWA)
        ListViewEvent(hWnd, event, idChild);
}

void NoteOutlineText(HWND hWnd, const std::string& text)
{
    OutlineTexts()[hWnd].append(ToQt(text));
}

void ForgetOutlineText(HWND hWnd)
{
    OutlineTexts().remove(hWnd);
}

}  // namespace kv::win
