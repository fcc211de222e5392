// The STATIC class: text (left, centred, right; wrapped at word breaks as a classic static
// is), a bitmap or an icon. Without SS_NOTIFY a static lets clicks through to its parent.
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/win32/user/controls/control_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

struct StaticState : ControlState {
    HANDLE image = nullptr;
};

bool ShowsImage(const WindowRecord& rec)
{
    const DWORD type = rec.style & SS_TYPEMASK;
    return type == SS_BITMAP || type == SS_ICON;
}

// '&' marks a mnemonic ("&&" is a literal one) unless SS_NOPREFIX.
QString DisplayText(const WindowRecord& rec)
{
    const QString text = ToQt(rec.text);
    if (rec.style & SS_NOPREFIX)
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

class StaticLabel : public QLabel {
public:
    StaticLabel(HWND hWnd, QWidget* parent) : QLabel(parent), m_hwnd(hWnd) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (rec && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            NotifyParentCommand(*rec, STN_CLICKED);
    }

private:
    HWND m_hwnd;
};

QWidget* CreateStatic(WindowRecord& rec, QWidget* parent)
{
    auto* label = new StaticLabel(rec.hwnd, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    if (!(rec.style & SS_NOTIFY))
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    switch (rec.style & SS_TYPEMASK) {
    case SS_CENTER:
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        break;
    case SS_RIGHT:
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setWordWrap(true);
        break;
    case SS_LEFT:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        break;
    default:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    rec.state = std::make_unique<StaticState>();
    return label;
}

LRESULT SetImage(WindowRecord& rec, WPARAM type, HANDLE image)
{
    auto* state = static_cast<StaticState*>(rec.state.get());
    auto* label = static_cast<QLabel*>(rec.client);
    const HANDLE previous = state->image;
    state->image = image;
    QImage picture;
    if (type == IMAGE_BITMAP)
        picture = BitmapImage(static_cast<HBITMAP>(image));
    else if (type == IMAGE_ICON)
        picture = IconImage(static_cast<HICON>(image), GetSystemMetrics(SM_CXICON));
    label->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    // A bitmap static takes the size of its bitmap, from its top-left corner; a top-level one
    // grows its frame around it.
    if (!picture.isNull()) {
        if (rec.top) {
            const QSize window = ToQSize(WindowSizeForClient(rec.style, rec.exStyle, ToSIZE(picture.size())));
            SetWindowPos(rec.hwnd, nullptr, 0, 0, window.width(), window.height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            label->resize(picture.size());
        }
    }
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT CALLBACK StaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec)
        return 0;
    switch (msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
        if ((rec = FindWindowRecord(hWnd)) && !ShowsImage(*rec))
            static_cast<QLabel*>(rec->client)->setText(DisplayText(*rec));
        return result;
    }
    case STM_SETIMAGE:
        return ShowsImage(*rec) ? SetImage(*rec, wParam, reinterpret_cast<HANDLE>(lParam)) : 0;
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(static_cast<StaticState*>(rec->state.get())->image);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

}  // namespace

void RegisterStaticClass()
{
    RegisterControlClass(ControlClass{"STATIC", &StaticProc, &CreateStatic});
}

}  // namespace kv::win
