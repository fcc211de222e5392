// The desktop's scale, followed as Windows scales a program that knows nothing of DPI: the whole
// program at one whole factor, each of its windows drawn at 96 DPI and shown enlarged, every
// pixel a square block. Nothing changes at a factor of 1.
#include <QApplication>
#include <QGraphicsEffect>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

#include "platform/win32/user/windows/wm_internal.h"

namespace {

constexpr double kClassicDpi = 96;
bool g_drawingAtOneX = false;

// Xft.dpi from the X resources on the display the toolkit will open (0 when there is none),
// read where the toolkit reads it: the RESOURCE_MANAGER property of the first screen's root.
double ResourceDpi()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((!platform.isEmpty() && !platform.startsWith("xcb")) || qEnvironmentVariableIsEmpty("DISPLAY"))
        return 0;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    double dpi = 0;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem) {
            const xcb_get_property_cookie_t cookie = xcb_get_property(
                connection, 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
            if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
                const std::string resources(static_cast<const char*>(xcb_get_property_value(reply)),
                                            size_t(xcb_get_property_value_length(reply)));
                free(reply);
                for (size_t line = 0; line < resources.size();) {
                    const size_t end = std::min(resources.find('\n', line), resources.size());
                    if (resources.compare(line, 8, "Xft.dpi:") == 0)
                        dpi = std::atof(resources.c_str() + line + 8);
                    line = end + 1;
                }
            }
        }
    }
    xcb_disconnect(connection);
    return dpi;
}

// Draws the window at 96 DPI into an image and shows that image enlarged by the device pixel
// ratio without smoothing, so text, lines and pictures look exactly as at 1x, only larger. The
// toolkit would otherwise draw text from outlines at the larger size, with other glyphs and
// other gaps between letters.
class WholePixelEnlargement : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

protected:
    void draw(QPainter* painter) override
    {
        auto* widget = qobject_cast<QWidget*>(parent());
        const int ratio = int(std::lround(painter->device()->devicePixelRatio()));
        if (!widget || ratio <= 1) {
            drawSource(painter);
            return;
        }
        // Only the part being repainted: the engine's clip is in device pixels.
        QRect part = widget->rect();
        if (const QPaintEngine* engine = painter->paintEngine(); engine && !engine->systemClip().isEmpty()) {
            const QRect clip = engine->systemClip().boundingRect();
            part &= QRect(QPoint(clip.left() / ratio, clip.top() / ratio),
                          QPoint((clip.right() + ratio) / ratio, (clip.bottom() + ratio) / ratio));
        }
        if (part.isEmpty())
            return;
        if (m_image.size() != part.size())
            m_image = QImage(part.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        {
            QPainter small(&m_image);
            g_drawingAtOneX = true;
            widget->render(&small, QPoint(), QRegion(part), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            g_drawingAtOneX = false;
        }
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(part, m_image);
        painter->restore();
    }

private:
    QImage m_image;
};

// Gives every window of the program the enlargement when it first shows: the program's own
// windows, the toolkit's dialogs inside them, and the toolkit's popups and menus.
class EnlargeEveryWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->graphicsEffect())
                widget->setGraphicsEffect(new WholePixelEnlargement(widget));
        }
        return false;
    }
};

}  // namespace

namespace kv::win {

bool DrawingAtOneX()
{
    return g_drawingAtOneX;
}

int WholeScaleOf(double dpi)
{
    // The nearest whole factor, halves going up: 144 DPI (150%) is drawn at 2.
    return dpi > 0 ? std::max(1, int(std::floor(dpi / kClassicDpi + 0.5))) : 1;
}

void FollowDesktopScale()
{
    // The user chose the toolkit's own scaling, or none.
    if (!qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        return;
    // The toolkit's own scaling would follow each screen apart, and in fractions.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Windows are drawn at 96 DPI whatever the resources say: a style's metrics and point sizes
    // grow with the whole factor only.
    const double dpi = ResourceDpi();
    if (dpi > 0 && dpi != kClassicDpi && qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", QByteArray::number(int(kClassicDpi)));
    // A factor the user gave the toolkit wins; then the desktop's integer scale; then its DPI.
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") || !qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS"))
        return;
    bool given = false;
    const int gdkScale = qEnvironmentVariableIntValue("GDK_SCALE", &given);
    const int factor = given && gdkScale > 0 ? gdkScale : WholeScaleOf(dpi);
    if (factor > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}

void EnlargeAtWholePixels()
{
    const double ratio = qApp->devicePixelRatio();
    if (ratio > 1 && ratio == std::floor(ratio))
        qApp->installEventFilter(new EnlargeEveryWindow(qApp));
}

}  // namespace kv::win
