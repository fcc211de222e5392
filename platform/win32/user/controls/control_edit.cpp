// The EDIT class, single-line: alignment, a sunken border, read-only text that can still be
// selected and copied (on the button face, as classic Windows shows it), selections by
// character position, and EN_CHANGE to the parent when the text changes.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "platform/win32/user/controls/control_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// A read-only edit with the focus shows its caret, blinking, as an edit control does; the
// toolkit hides the cursor of a read-only line edit.
class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent) : QLineEdit(parent)
    {
        m_blink.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
        QObject::connect(&m_blink, &QTimer::timeout, this, [this] {
            m_caretOn = !m_caretOn;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLineEdit::paintEvent(e);
        if (!isReadOnly() || !hasFocus() || !m_caretOn)
            return;
        const QRect cursor = cursorRect();
        QPainter p(this);
        p.fillRect(QRect(cursor.center().x(), cursor.top(), 1, cursor.height()), palette().color(QPalette::Text));
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        m_caretOn = true;
        m_blink.start();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        m_blink.stop();
        update();
    }

private:
    QTimer m_blink;
    bool m_caretOn = true;
};

// What the user can type into an edit (its default text limit). A text set with WM_SETTEXT is
// not held to it: the edit holds and shows that text whole, however long.
const int kDefaultTextLimit = 32767;

QLineEdit* EditOf(const WindowRecord& rec)
{
    return static_cast<QLineEdit*>(rec.client);
}

void ApplyReadOnly(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, SystemColor(readOnly ? COLOR_BTNFACE : COLOR_WINDOW));
    edit->setPalette(palette);
}

QWidget* CreateEdit(WindowRecord& rec, QWidget* parent)
{
    const HWND hWnd = rec.hwnd;
    auto* edit = new Edit(parent);
    edit->setFrame((rec.style & WS_BORDER) || (rec.exStyle & WS_EX_CLIENTEDGE));
    const DWORD align = rec.style & (ES_CENTER | ES_RIGHT);
    edit->setAlignment((align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
    if (rec.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    ApplyReadOnly(edit, rec.style & ES_READONLY);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(edit, &QLineEdit::textChanged, [hWnd](const QString& text) {
        WindowRecord* r = FindWindowRecord(hWnd);
        if (!r)
            return;
        // Typed text becomes the window text; text set by WM_SETTEXT keeps its exact bytes.
        if (text != ToQt(r->text))
            r->text = FromQt(text);
        NotifyParentCommand(*r, EN_CHANGE);
    });
    return edit;
}

// EM_SETSEL: (0, -1) selects everything, a start of -1 removes the selection.
void SetSelection(QLineEdit* edit, intptr_t start, intptr_t end)
{
    const int length = int(edit->text().size());
    if (start < 0) {
        edit->deselect();
        return;
    }
    if (end < 0 || end > length)
        end = length;
    if (start > length)
        start = length;
    if (start == end) {
        edit->deselect();
        edit->setCursorPosition(int(start));
        return;
    }
    edit->setSelection(int(start), int(end - start));
}

LRESULT GetSelection(const QLineEdit* edit, WPARAM startOut, LPARAM endOut)
{
    int start = edit->cursorPosition();
    int end = start;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + int(edit->selectedText().size());
    }
    if (auto* s = reinterpret_cast<DWORD*>(startOut))
        *s = DWORD(start);
    if (auto* e = reinterpret_cast<DWORD*>(endOut))
        *e = DWORD(end);
    return MAKELRESULT(std::min(start, 0xFFFF), std::min(end, 0xFFFF));
}

LRESULT CALLBACK EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return 0;
    QLineEdit* edit = EditOf(*rec);
    switch (msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
        if ((rec = FindWindowRecord(hWnd))) {
            // A new edit reports no change for its initial text.
            const QSignalBlocker quiet(msg == WM_NCCREATE ? edit : nullptr);
            const QString text = ToQt(rec->text);
            edit->setMaxLength(std::max(kDefaultTextLimit, int(text.size())));
            edit->setText(text);
            edit->setCursorPosition(0);  // the text shows from its start
        }
        return result;
    }
    case EM_SETSEL:
        SetSelection(edit, intptr_t(wParam), lParam);
        return 0;
    case EM_GETSEL:
        return GetSelection(edit, wParam, lParam);
    case EM_SETREADONLY:
        rec->style = wParam ? (rec->style | ES_READONLY) : (rec->style & ~DWORD(ES_READONLY));
        ApplyReadOnly(edit, wParam != 0);
        return TRUE;
    case WM_COPY:
        if (edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal)
            QGuiApplication::clipboard()->setText(edit->selectedText());
        return 0;
    case WM_CUT:
        if (!edit->isReadOnly())
            edit->cut();
        return 0;
    case WM_PASTE:
        if (!edit->isReadOnly())
            edit->paste();
        return 0;
    case WM_CLEAR:
        if (!edit->isReadOnly())
            edit->del();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterEditClass()
{
    RegisterControlClass(ControlClass{"EDIT", &EditProc, &CreateEdit});
}

}  // namespace kv::win
