// The frame of a top-level window: the classic frame and caption painted onto the window's
// surface (a raised 3D frame, the caption's gradient with the small icon and the title, and the
// system buttons), the window menu shown as a toolkit menu, and the keys of a move from the
// keyboard.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/qt_host.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// A rectangle's edge one pixel wide: topLeft on the top and left sides, bottomRight on the
// others.
void DrawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    // The top and left strips stop one pixel short, which leaves the top right and bottom left
    // corners to the second colour. On a 10 by 10 rectangle the top covers columns 0 to 8 and the
    // right side takes column 9 at full height.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// The offsets are fixed pixels from the button's top left corner and do not grow with the button.
// A hit code other than these three draws nothing.
void DrawGlyph(QPainter& p, QPoint o, int hit, bool zoomed, const QColor& color)
{
    switch (hit) {
    case HTCLOSE:  // an X, two pixels thick
        // The two strokes start at columns 4 and 10, meet at column 7 in the fourth row (i = 3),
        // and have changed sides by the last.
        for (int i = 0; i < 7; ++i) {
            p.fillRect(QRect(o.x() + 4 + i, o.y() + 3 + i, 2, 1), color);
            p.fillRect(QRect(o.x() + 10 - i, o.y() + 3 + i, 2, 1), color);
        }
        break;
    case HTMINBUTTON:  // a bar at the bottom
        p.fillRect(QRect(o.x() + 4, o.y() + 9, 6, 2), color);
        break;
    case HTMAXBUTTON:
        // Of the rear frame only what the front one leaves open is drawn: its left side ends at
        // row 3, above the front frame's top at row 4, and its bottom is a stub at columns 9 and
        // 10, right of the front frame's last column, 7.
        if (zoomed) {  // two overlapping frames
            p.fillRect(QRect(o.x() + 5, o.y() + 1, 6, 2), color);
            p.fillRect(QRect(o.x() + 10, o.y() + 1, 1, 6), color);
            p.fillRect(QRect(o.x() + 9, o.y() + 6, 2, 1), color);
            p.fillRect(QRect(o.x() + 5, o.y() + 1, 1, 3), color);
            p.fillRect(QRect(o.x() + 2, o.y() + 4, 6, 2), color);
            p.fillRect(QRect(o.x() + 2, o.y() + 4, 1, 6), color);
            p.fillRect(QRect(o.x() + 7, o.y() + 4, 1, 6), color);
            p.fillRect(QRect(o.x() + 2, o.y() + 9, 6, 1), color);
        } else {  // one frame with a thick top
            p.fillRect(QRect(o.x() + 3, o.y() + 2, 9, 2), color);
            p.fillRect(QRect(o.x() + 3, o.y() + 2, 1, 9), color);
            p.fillRect(QRect(o.x() + 11, o.y() + 2, 1, 9), color);
            p.fillRect(QRect(o.x() + 3, o.y() + 10, 9, 1), color);
        }
        break;
    default:
        break;
    }
}

// Two nested edges make the 3D look. Pressing puts the dark colours at the top left and moves the
// glyph one pixel down and right, so the button seems to sink.
void DrawCaptionButton(QPainter& p, const QRect& r, int hit, bool pressed, bool enabled, bool zoomed)
{
    p.fillRect(r, SystemColor(COLOR_BTNFACE));
    if (pressed) {
        DrawEdge(p, r, SystemColor(COLOR_3DDKSHADOW), SystemColor(COLOR_BTNHIGHLIGHT));
        DrawEdge(p, r.adjusted(1, 1, -1, -1), SystemColor(COLOR_BTNSHADOW), SystemColor(COLOR_3DLIGHT));
    } else {
        DrawEdge(p, r, SystemColor(COLOR_BTNHIGHLIGHT), SystemColor(COLOR_3DDKSHADOW));
        DrawEdge(p, r.adjusted(1, 1, -1, -1), SystemColor(COLOR_3DLIGHT), SystemColor(COLOR_BTNSHADOW));
    }
    const QPoint o = r.topLeft() + (pressed ? QPoint(1, 1) : QPoint(0, 0));
    if (enabled) {
        DrawGlyph(p, o, hit, zoomed, SystemColor(COLOR_BTNTEXT));
    } else {
        // The light copy goes first, one pixel down and right, and the dark one over it; in that
        // order a disabled glyph looks engraved.
        DrawGlyph(p, o + QPoint(1, 1), hit, zoomed, SystemColor(COLOR_BTNHIGHLIGHT));
        DrawGlyph(p, o, hit, zoomed, SystemColor(COLOR_BTNSHADOW));
    }
}

// The caption band that DrawCaption fills opaquely.
QRect CaptionBar(const WindowRecord& rec, const FrameMetrics& m)
{
    // One row less than the caption's height, as the last row is the separating line. With a
    // border of 4 and a caption of 19, the bar takes rows 4 to 21 and the line row 22.
    return QRect(m.border, m.border, FrameOf(rec)->width() - 2 * m.border, m.caption - 1);
}

// Paints the band, the icon and the buttons, but not the title: that is only recorded in the
// surface's pendingTitle for SettleCaptionTitle to draw. The icon and buttons come first because
// they fix the room left for the text.
void DrawCaption(QPainter& p, const WindowRecord& rec, const FrameMetrics& m, bool active)
{
    const QRect bar = CaptionBar(rec, m);
    p.fillRect(QRect(m.border, m.border + m.caption - 1, bar.width(), 1), SystemColor(COLOR_BTNFACE));

    QLinearGradient gradient(bar.left(), 0, bar.right(), 0);
    gradient.setColorAt(0, SystemColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    gradient.setColorAt(1, SystemColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION));
    p.fillRect(bar, gradient);

    int textLeft = bar.left() + 3;
    const QRect iconRect = ToQRect(CaptionIconRect(rec));
    if (!iconRect.isEmpty()) {
        // The window's own small icon wins, then its big one, then its class's.
        const HICON icon = rec.top->smallIcon ? rec.top->smallIcon : rec.top->bigIcon ? rec.top->bigIcon : rec.classIcon;
        const QImage image = IconImage(icon, iconRect.width());
        if (!image.isNull())
            p.drawImage(iconRect, image);
        textLeft = iconRect.right() + 3;
    }

    int textRight = bar.right() - 2;
    // A button the window lacks has an empty rectangle and is skipped. The minimum taken below
    // keeps the title left of the leftmost button, whatever order they are visited in.
    for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
        bool enabled = false;
        const QRect button = ToQRect(CaptionButtonRect(rec, hit, &enabled));
        if (button.isEmpty())
            continue;
        DrawCaptionButton(p, button, hit, false, enabled, rec.style & WS_MAXIMIZE);
        textRight = std::min(textRight, button.left() - 3);
    }

    // On a narrow window the buttons can reach past the text's start; the width then stays at zero
    // instead of going negative.
    const QRect textRect(textLeft, bar.top(), std::max(0, textRight - textLeft), bar.height());
    SurfaceOf(rec)->pendingTitle = TopLevelSurface::Title{
        textRect, ToQt(rec.text), SystemColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)};
}

}  // namespace

// Repaints the whole frame into the window's surface and then hands over only the area outside the
// client. It does nothing without a frame widget, without a surface, or for a style that has
// neither border nor caption.
void QtHost::PaintNonClient(HWND hWnd, bool active)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    TopLevelSurface* surface = rec && FrameOf(*rec) ? SurfaceOf(*rec) : nullptr;
    if (!surface || surface->surface.isNull())
        return;
    const FrameMetrics m = FrameMetricsOf(rec->style, rec->exStyle);
    if (!m.border && !m.caption)
        return;
    // A title still pending from the last paint is dropped if the new caption band will cover it,
    // else drawn now. This must come before the painter below is opened, since SettleCaptionTitle
    // opens its own on the same surface, and a surface takes one painter at a time.
    SettleCaptionTitle(hWnd, m.caption ? CaptionBar(*rec, m) : QRect());
    QPainter p(&surface->surface);
    // Source mode replaces the surface's pixels, alpha included, instead of blending with what was
    // there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect all(QPoint(0, 0), FrameOf(*rec)->size());
    if (m.border >= 2) {
        const QRect client = ToQRect(ClientRectInWindow(*rec));
        // The hole spans the client's width over the full height between the borders, so the
        // client is never painted over and the caption rows there are left to DrawCaption.
        const QRegion ring = QRegion(all) - QRegion(QRect(client.left(), m.border, client.width(),
                                                          all.height() - 2 * m.border));
        for (const QRect& r : ring)
            p.fillRect(r, SystemColor(COLOR_BTNFACE));
        DrawEdge(p, all, SystemColor(COLOR_3DLIGHT), SystemColor(COLOR_3DDKSHADOW));
        DrawEdge(p, all.adjusted(1, 1, -1, -1), SystemColor(COLOR_BTNHIGHLIGHT), SystemColor(COLOR_BTNSHADOW));
    } else if (m.border == 1) {
        DrawEdge(p, all, SystemColor(COLOR_WINDOWFRAME), SystemColor(COLOR_WINDOWFRAME));
    }
    if (m.caption)
        DrawCaption(p, *rec, m, active);
    // Painting must be finished before the surface is passed on.
    p.end();
    UpdateWindowSurface(hWnd, QRegion(all) - ToQRect(ClientRectInWindow(*rec)));
}

// Draws the title DrawCaption left pending, or discards it when the given area contains its whole
// rectangle and is about to be painted over. Without a pending title it does nothing.
void SettleCaptionTitle(HWND topLevel, const QRect& covered)
{
    const WindowRecord* rec = FindWindowRecord(topLevel);
    TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
    if (!surface || !surface->pendingTitle)
        return;
    const TopLevelSurface::Title title = std::move(*surface->pendingTitle);
    // Cleared before the checks below, so a title is used up once, whether it is drawn or
    // discarded.
    surface->pendingTitle.reset();
    if (covered.contains(title.rect) || surface->surface.isNull())
        return;
    const QFont font = CaptionFont();
    QPainter p(&surface->surface);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setFont(font);
    p.setPen(title.color);
    p.drawText(title.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font).elidedText(title.text, Qt::ElideRight, title.rect.width()));
}

// Repaints a single button, for instance as it goes down and up, and updates just its rectangle. A
// button the window does not have is ignored.
void QtHost::PaintCaptionButton(HWND hWnd, int hit, bool pressed)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    TopLevelSurface* surface = rec ? SurfaceOf(*rec) : nullptr;
    if (!surface || surface->surface.isNull())
        return;
    bool enabled = false;
    const QRect button = ToQRect(CaptionButtonRect(*rec, hit, &enabled));
    if (button.isEmpty())
        return;
    // Has to run before the painter is opened, as in PaintNonClient.
    SettleCaptionTitle(hWnd);
    QPainter p(&surface->surface);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawCaptionButton(p, button, hit, pressed, enabled, rec->style & WS_MAXIMIZE);
    p.end();
    UpdateWindowSurface(hWnd, button);
}

// Shows the menu at a screen position and waits for it to close. The result is the chosen item's
// command, or 0 if the menu was dismissed or the owner has no frame, so an item with command 0
// could not be told from no choice.
UINT QtHost::TrackMenu(HWND owner, const std::vector<MenuItem>& items, POINT screen)
{
    const WindowRecord* rec = FindWindowRecord(owner);
    if (!rec || !FrameOf(*rec))
        return 0;
    QMenu menu(FrameOf(*rec));
    menu.setObjectName(QStringLiteral("kvSystemMenu"));
    for (const MenuItem& item : items) {
        // A null text stands for a separator.
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf16(item.text));
        action->setData(uint(item.command));
        action->setEnabled(item.enabled);
        if (item.isDefault)
            menu.setDefaultAction(action);
    }
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    return chosen ? UINT(chosen->data().toUInt()) : 0;
}

// Takes over the program's keyboard and mouse buttons in a nested event loop until the callback
// returns false, a mouse button is pressed, or the window is gone.
void QtHost::TrackKeys(HWND window, const std::function<bool(int vk)>& key)
{
    class KeyFilter : public QObject {
    public:
        KeyFilter(HWND hWnd, const std::function<bool(int vk)>& key, QEventLoop& loop)
            : m_hwnd(hWnd), m_key(key), m_loop(loop)
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Tested ahead of the event's type, so the callback is not called for a destroyed
            // window; the event itself goes on to its receiver.
            if (!IsWindow(m_hwnd)) {
                m_loop.quit();
                return false;
            }
            switch (e->type()) {
            case QEvent::KeyPress:
                if (!m_key(VirtualKeyOf(static_cast<QKeyEvent*>(e)->key())))
                    m_loop.quit();
                return true;
            // The press that ends the tracking is swallowed, so it does not also click what lies
            // under the pointer.
            case QEvent::MouseButtonPress:
                m_loop.quit();
                return true;
            // Releases and double clicks are kept from the widgets too, but do not end the
            // tracking.
            case QEvent::KeyRelease:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                return false;
            }
        }

    private:
        HWND m_hwnd;
        // Both references are good only during the TrackKeys call, which the filter does not
        // outlive.
        const std::function<bool(int vk)>& m_key;
        QEventLoop& m_loop;
    };
    QEventLoop loop;
    // Declared after the loop, so it is destroyed before the loop it refers to.
    KeyFilter filter(window, key, loop);
    qApp->installEventFilter(&filter);
    loop.exec();
    qApp->removeEventFilter(&filter);
}

}  // namespace kv::win
