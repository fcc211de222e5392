// The EDIT class's painting half: a line edit showing the edit's text, selection and read-only
// state (controls/control_edit.h), and doing the user's own editing, which it reports to the
// edit's logic with the selection it leaves.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "platform/win32/user/controls/control_edit.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

// A read-only edit with the focus shows its caret, blinking, as an edit control does; the
// toolkit hides the cursor of a read-only line edit.
class Edit final : public QLineEdit {
public:
    Edit(HWND hWnd, QWidget* parent) : QLineEdit(parent), m_hwnd(hWnd)
    {
        // The flash time covers one on and one off phase, so half of it is one phase: 1000 ms
        // toggles the caret every 500. The floor of 100 keeps a flash time of zero from giving a
        // timer that never rests.
        m_blink.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
        QObject::connect(&m_blink, &QTimer::timeout, this, [this] {
            m_caretOn = !m_caretOn;
            update();
        });
        // What the logic shows is set with these quiet; the rest is the user's.
        QObject::connect(this, &QLineEdit::selectionChanged, this, [this] { ReportSelection(); });
        // The caret can move with nothing selected, which selectionChanged does not tell, so both
        // signals report.
        QObject::connect(this, &QLineEdit::cursorPositionChanged, this, [this] { ReportSelection(); });
        QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
            ReportSelection();  // before the parent hears of the change
            const WindowRecord* rec = FindWindowRecord(m_hwnd);
            if (!rec)
                return;
            // A text that shows as the window text keeps the window text's exact bytes.
            EditEdited(m_hwnd, shown == ToQt(rec->text) ? rec->text : FromQt(shown), DWORD(shown.size()));
        });
    }

    void ShowSelection(const EditState& state)
    {
        // Blocks this widget's signals until the method returns; otherwise the connections made in
        // the constructor would report the logic's own change back to it as the user's.
        const QSignalBlocker quiet(this);
        if (state.anchor == state.caret) {
            deselect();
            setCursorPosition(int(state.caret));
        } else {
            // A negative length puts the cursor at the front of the selection: anchor 5 and caret
            // 2 give setSelection(5, -3), which selects 2 to 5 with the cursor at 2.
            setSelection(int(state.anchor), int(state.caret) - int(state.anchor));
        }
    }
    void ShowText(const WindowRecord& rec, const EditState& state)
    {
        const QSignalBlocker quiet(this);
        // The limit goes first, as setText cuts to the limit in force: with an old limit of 10 and
        // a new one of 50, a text of 30 would otherwise lose 20 characters.
        setMaxLength(int(state.limit));
        setText(ToQt(rec.text));
        // setText leaves the cursor at the end, so the caret is put back after it. An anchor apart
        // from the caret shows only through ShowSelection.
        setCursorPosition(int(state.caret));
    }
    void ShowReadOnly(bool readOnly)
    {
        setReadOnly(readOnly);
        QPalette shown = palette();
        shown.setColor(QPalette::Base, SystemColor(readOnly ? COLOR_BTNFACE : COLOR_WINDOW));
        setPalette(shown);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The base class paints first and is done with its painter before the one below opens on
        // the same widget; the caret then lies over the text.
        QLineEdit::paintEvent(e);
        if (!isReadOnly() || !hasFocus() || !m_caretOn)
            return;
        const QRect cursor = cursorRect();
        QPainter p(this);
        // cursorRect is wider than the caret, so its centre gives the column of the one-pixel
        // line.
        p.fillRect(QRect(cursor.center().x(), cursor.top(), 1, cursor.height()), palette().color(QPalette::Text));
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // Starts in the on phase, so the caret is seen at once and not after the first timeout.
        m_caretOn = true;
        m_blink.start();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        m_blink.stop();
        // With the focus gone paintEvent draws no caret, so this repaint wipes one left from the
        // on phase.
        update();
    }

private:
    // The toolkit gives a selection as start and end, the logic wants anchor and caret: the anchor
    // is the end where the cursor is not. For 2 to 5 selected with the cursor at 2 it is 5, with
    // the cursor at 5 it is 2. Without a selection both are the cursor.
    void ReportSelection()
    {
        const int caret = cursorPosition();
        int anchor = caret;
        if (hasSelectedText())
            anchor = selectionStart() == caret ? selectionEnd() : selectionStart();
        EditSelected(m_hwnd, DWORD(anchor), DWORD(caret));
    }

    HWND m_hwnd;
    QTimer m_blink;
    bool m_caretOn = true;
};

// The cast is unchecked: callers first make sure that the window has a client widget and is an
// edit.
Edit* EditOf(const WindowRecord& rec)
{
    return static_cast<Edit*>(ClientOf(rec));
}

QWidget* CreateEdit(WindowRecord& rec, QWidget* parent)
{
    auto* edit = new Edit(rec.hwnd, parent);
    edit->setFrame((rec.style & WS_BORDER) || (rec.exStyle & WS_EX_CLIENTEDGE));
    const DWORD align = rec.style & (ES_CENTER | ES_RIGHT);
    // With both alignment bits set, align equals neither constant and the text goes to the left.
    edit->setAlignment((align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
    if (rec.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // Called for an editable edit too, since it also sets the background colour.
    edit->ShowReadOnly(rec.style & ES_READONLY);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

void ShowEdit(WindowRecord& rec, ControlChange what)
{
    const EditState* state = EditClass::Of(&rec);
    if (!state)
        return;
    Edit* edit = EditOf(rec);
    switch (what) {
    case ControlChange::text:
        edit->ShowText(rec, *state);
        break;
    case ControlChange::selection:
        edit->ShowSelection(*state);
        break;
    case ControlChange::style:
        edit->ShowReadOnly(rec.style & ES_READONLY);
        break;
    default:
        break;
    }
}

}  // namespace

void RegisterEditWidget()
{
    RegisterControlWidget("EDIT", ControlWidgetClass{&CreateEdit, &ShowEdit});
}

void QtHost::EditCommand(HWND edit, UINT command)
{
    const WindowRecord* rec = FindWindowRecord(edit);
    if (!rec || !ClientOf(*rec) || !EditClass::Of(rec))
        return;
    Edit* line = EditOf(*rec);
    switch (command) {
    case WM_COPY:
        QGuiApplication::clipboard()->setText(line->selectedText());
        break;
    case WM_CUT:
        // Cutting and pasting run with signals on, so the logic hears of the new text through
        // textChanged, just as when the user types.
        line->cut();
        break;
    case WM_PASTE:
        line->paste();
        break;
    case WM_CLEAR:
        line->del();
        break;
    default:
        break;
    }
}

}  // namespace kv::win
