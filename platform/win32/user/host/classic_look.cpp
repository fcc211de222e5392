// The classic look: the toolkit's "Windows" style, the system colours as its palette, and the
// installed faces that stand in for the Windows ones the templates name; no theme of the desktop.
#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

#include "platform/win32/gdi.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace {

// Draws on a painter whose device claims a larger pixel ratio than it has while a window is
// drawn at 1x (desktop_scale.cpp): through an image of that ratio 1, so bevels and lines come
// out as at 1x.
template <class Draw>
void AtOneX(QPainter* painter, const QRect& rect, Draw draw)
{
    if (!kv::win::DrawingAtOneX() || painter->device()->devicePixelRatio() == 1 || rect.isEmpty() ||
        painter->transform().type() > QTransform::TxTranslate) {
        draw(painter);
        return;
    }
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter small(&image);
        small.setRenderHints(painter->renderHints());
        small.setFont(painter->font());
        small.setPen(painter->pen());
        small.setBrush(painter->brush());
        small.setBrushOrigin(painter->brushOrigin());
        small.setBackground(painter->background());  // the focus rectangle's colour is made from it
        small.setBackgroundMode(painter->backgroundMode());
        small.setLayoutDirection(painter->layoutDirection());
        small.translate(-rect.topLeft());
        draw(&small);
    }
    painter->drawImage(rect.topLeft(), image);
}

// An icon at a device pixel ratio above 1 is its 1x image enlarged whole pixels at a time, as
// the rest of the window is, not the toolkit's finer image for that ratio.
class OneXIcon : public QIconEngine {
public:
    explicit OneXIcon(const QIcon& icon) : m_icon(icon) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const int ratio = std::max(1, int(std::lround(scale)));
        const QPixmap small = m_icon.pixmap(size / ratio, 1.0, mode, state);
        if (ratio == 1 || small.isNull())
            return small;
        QPixmap large = small.scaled(small.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        large.setDevicePixelRatio(ratio);
        return large;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    bool isNull() override { return m_icon.isNull(); }
    QIconEngine* clone() const override { return new OneXIcon(m_icon); }

private:
    QIcon m_icon;
};

// Header sections never turn bold for a selected row: classic list views do not highlight them.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        AtOneX(painter, option->rect, [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); });
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_HeaderLabel && painter->font().bold()) {
            QFont font = painter->font();
            font.setBold(false);
            painter->setFont(font);
        }
        AtOneX(painter, option->rect, [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        QIcon standard = QProxyStyle::standardIcon(icon, option, widget);
        if (qApp->devicePixelRatio() > 1 && !standard.isNull())
            return QIcon(new OneXIcon(standard));
        return standard;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        AtOneX(painter, option->rect,
               [&](QPainter* p) { QProxyStyle::drawComplexControl(control, option, p, widget); });
    }
};

const QString kSongFace = QStringLiteral("AR PL UMing CN");
const QString kSansFace = QStringLiteral("DejaVu Sans");
const QString kCaptionFace = QStringLiteral("WenQuanYi Micro Hei");
const QString kMonoFace = QStringLiteral("DejaVu Sans Mono");

void InstallFontSubstitutions()
{
    for (const QString& song : {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("SimSun"),
                                QStringLiteral("NSimSun")})
        QFont::insertSubstitution(song, kSongFace);
    for (const QString& sans : {QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"),
                                QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Tahoma")})
        QFont::insertSubstitutions(sans, {kSansFace, kSongFace});  // Chinese from the Song face, as font linking has it
    for (const QString& mono : {QStringLiteral("Fixedsys"), QStringLiteral("Courier"), QStringLiteral("Courier New")})
        QFont::insertSubstitution(mono, kMonoFace);
}

QPalette ClassicPalette()
{
    using kv::win::SystemColor;
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = SystemColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        p.setColor(group, QPalette::Window, SystemColor(COLOR_BTNFACE));
        p.setColor(group, QPalette::Button, SystemColor(COLOR_BTNFACE));
        p.setColor(group, QPalette::Base, SystemColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
        p.setColor(group, QPalette::AlternateBase, SystemColor(COLOR_WINDOW));
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, SystemColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        p.setColor(group, QPalette::BrightText, SystemColor(COLOR_BTNHIGHLIGHT));
        p.setColor(group, QPalette::Light, SystemColor(COLOR_BTNHIGHLIGHT));
        p.setColor(group, QPalette::Midlight, SystemColor(COLOR_3DLIGHT));
        p.setColor(group, QPalette::Dark, SystemColor(COLOR_BTNSHADOW));
        p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        p.setColor(group, QPalette::Shadow, SystemColor(COLOR_3DDKSHADOW));
        p.setColor(group, QPalette::Highlight, SystemColor(COLOR_HIGHLIGHT));
        p.setColor(group, QPalette::HighlightedText, SystemColor(COLOR_HIGHLIGHTTEXT));
        p.setColor(group, QPalette::ToolTipBase, SystemColor(COLOR_INFOBK));
        p.setColor(group, QPalette::ToolTipText, SystemColor(COLOR_INFOTEXT));
        p.setColor(group, QPalette::PlaceholderText, SystemColor(COLOR_GRAYTEXT));
        p.setColor(group, QPalette::Link, SystemColor(COLOR_HOTLIGHT));
    }
    return p;
}

}  // namespace

namespace kv::win {

QColor SystemColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void KeepTheDesktopThemeOut()
{
    // A desktop's theme for the toolkit (KDE's settings, GNOME's through GTK, qt6ct ...) would
    // bring its icons, colours, fonts and style into the toolkit's dialogs: a dark one turns the
    // file dialog's icons grey on grey. The program has its classic look everywhere, so the
    // toolkit takes its plain theme, whatever the desktop or the user's settings ask.
    qputenv("QT_QPA_PLATFORMTHEME", "generic");
}

void ApplyClassicLook()
{
    InstallFontSubstitutions();
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(ClassicPalette());
    // What a Chinese system shows where a window names no font (message boxes, file dialogs).
    QApplication::setFont(FontOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
}

QFont CaptionFont()
{
    // A sans face whose bold Chinese characters stay open at the caption's size (the Song
    // face's synthetic bold fills 细 and 输 in); smoothed, as a heavy face needs at 12 px.
    QFont font;
    font.setFamilies({kCaptionFace, kSansFace});
    font.setPixelSize(12);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    UseGdiSpacing(font);
    return font;
}


}  // namespace kv::win
