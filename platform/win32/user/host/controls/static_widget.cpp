// The STATIC class's painting half: a label showing the static's text (its '&' mnemonics
// taken out, unless SS_NOPREFIX), bitmap or icon; with SS_NOTIFY it takes clicks and tells its
// logic of them, without it they go through to what lies beneath.
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/win32/user/controls/control_static.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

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

// The picture a static shows of a bitmap or an icon; null for none.
QImage PictureOf(UINT type, HANDLE image)
{
    if (type == IMAGE_BITMAP)
        return BitmapImage(static_cast<HBITMAP>(image));
    if (type == IMAGE_ICON)
        return IconImage(static_cast<HICON>(image), GetSystemMetrics(SM_CXICON));
    return QImage();
}

class StaticLabel : public QLabel {
public:
    StaticLabel(HWND hWnd, QWidget* parent) : QLabel(parent), m_hwnd(hWnd) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            StaticClicked(m_hwnd);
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
    return label;
}

void ShowStatic(WindowRecord& rec, ControlChange what)
{
    auto* label = static_cast<QLabel*>(ClientOf(rec));
    if (what == ControlChange::text) {
        label->setText(DisplayText(rec));
    } else if (const StaticState* state = StaticClass::Of(&rec); state && what == ControlChange::image) {
        const QImage picture = PictureOf(state->imageType, state->image);
        label->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    }
}

}  // namespace

void RegisterStaticWidget()
{
    RegisterControlWidget("STATIC", ControlWidgetClass{&CreateStatic, &ShowStatic});
}

SIZE QtHost::ControlImageSize(UINT type, HANDLE image)
{
    return ToSIZE(PictureOf(type, image).size());
}

}  // namespace kv::win
