// Logical fonts as QFonts: sizes, weight, width and quality mapped as the font mapper would;
// stock fonts; text metrics.
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/texts.h"
#include "platform/win32/user/host/host_internal.h"

namespace kv::win::gdi {
namespace {

// Small text is drawn without antialiasing: the classic look, and the face's embedded bitmaps
// (AR PL UMing has them at 12-16 px) are used.
constexpr int kLargestBitmapText = 16;
// Windows picks about this cell height when a font asks for height 0.
constexpr int kDefaultCellHeight = 16;
constexpr BYTE kAntialiasedQuality = 4;
constexpr BYTE kClearTypeQuality = 5;

// A usual face's cell (ascent + descent) is about 1.16 of its em.
constexpr double kEmPerCell = 0.86;

// The pixel (em) size and what goes with it: small text is drawn without antialiasing, with
// whole-pixel advances.
void SetPixelSize(QFont& font, const LOGFONTA& lf, int px)
{
    font.setPixelSize(px);
    bool antialias = px > kLargestBitmapText;
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        antialias = false;
    else if (lf.lfQuality == kAntialiasedQuality || lf.lfQuality == kClearTypeQuality)
        antialias = true;
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    // Small letters drawn as hinted bitmaps at unhinted advances are spaced unevenly. (Larger
    // or stretched text keeps its outlines' shapes and advances, which TextOut in a path
    // bracket follows.)
    // Both are set either way: a font leaves nothing for the application's font to fill in.
    if (!antialias && px <= kLargestBitmapText && lf.lfWidth <= 0) {
        UseGdiSpacing(font);
    } else {
        font.setHintingPreference(QFont::PreferDefaultHinting);
        font.setKerning(true);
    }
}

// The largest pixel (em) size whose cell fits the wanted cell height. Each size is measured as
// it would be used, so the font at the size found has been loaded by the search; the search
// starts where a usual face's proportions put it, so that it commonly loads two sizes, the
// one that fits and the next.
int PixelSizeForCell(QFont font, const LOGFONTA& lf, int cell)
{
    auto cellAt = [&](int px) {
        SetPixelSize(font, lf, px);
        return QFontMetrics(font).height();
    };
    int px = std::max(1, int(std::lround(cell * kEmPerCell)));
    while (px > 1 && cellAt(px) > cell)
        --px;
    for (int i = 0; i < 8 && cellAt(px + 1) <= cell; ++i)
        ++px;
    return px;
}

QFont::StyleHint HintOf(BYTE pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return QFont::Serif;
    case FF_MODERN:
        return QFont::TypeWriter;
    case 0x40:  // FF_SCRIPT
        return QFont::Cursive;
    case 0x50:  // FF_DECORATIVE
        return QFont::Decorative;
    default:
        return (pitchAndFamily & 3) == FIXED_PITCH ? QFont::TypeWriter : QFont::SansSerif;
    }
}

QString GenericFamily(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif:
        return QStringLiteral("serif");
    case QFont::TypeWriter:
        return QStringLiteral("monospace");
    default:
        return QStringLiteral("sans-serif");
    }
}

bool IsEastAsianCharset(BYTE charSet)
{
    return charSet == GB2312_CHARSET || charSet == 136 /* CHINESEBIG5 */ || charSet == 128 /* SHIFTJIS */ ||
           charSet == 129 /* HANGUL */;
}

bool Installed(const QString& face)
{
    return !QFont::substitutes(face).isEmpty() || QFontDatabase::hasFamily(face);
}

// The families to ask the toolkit for: a face that is not installed but stands for others is
// asked for by those. Asked for by its own name, the toolkit would first look up every
// fallback of a face it does not have (a sort of all the system's fonts) and then those of the
// substitute it finds, and the glyphs would be the same. (Whether the face is there is asked
// of the families the toolkit matches names against, as it would; hasFamily would also run
// the name through the system's aliases, another substitution pass.)
QStringList FamiliesFor(const QString& face)
{
    QStringList substitutes = QFont::substitutes(face);
    if (substitutes.isEmpty() || QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        return {face};
    return substitutes;
}

// family: the Qt family to use for a face that nothing stands in for (stock fonts name faces
// that exist only on Windows).
QFont BuildFont(const LOGFONTA& lf, const QString& family)
{
    const QFont::StyleHint hint = HintOf(lf.lfPitchAndFamily);
    QString face = ToQt(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    // A stock font's Windows face is drawn with the face that stands in for it where there is
    // one (then the toolkit need not sort every font to find what the generic family names),
    // else with the generic family.
    if (!family.isEmpty() && QFont::substitutes(face).isEmpty())
        face = family;
    // For a face that is not installed the font mapper weighs the character set first: an
    // East Asian one gets the system's Song face; otherwise pitch and family choose.
    if (family.isEmpty() && (face.isEmpty() || !Installed(face)))
        face = IsEastAsianCharset(lf.lfCharSet) ? QStringLiteral("宋体") : GenericFamily(hint);
    QFont font;
    font.setFamilies(FamiliesFor(face));
    font.setStyleHint(hint);
    font.setFixedPitch((lf.lfPitchAndFamily & 3) == FIXED_PITCH);
    font.setWeight(QFont::Weight(lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    // Height > 0: the cell height; < 0: the character (em) height; 0: a default.
    const int px = lf.lfHeight < 0 ? std::max<LONG>(1, -lf.lfHeight)
                                   : PixelSizeForCell(font, lf, lf.lfHeight > 0 ? lf.lfHeight : kDefaultCellHeight);

    // Width: the average character width; the face is stretched to it.
    if (lf.lfWidth > 0) {
        QFont natural = font;
        natural.setPixelSize(px);
        const int width = QFontMetrics(natural).averageCharWidth();
        if (width > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / width)), 1, 4000));
    }
    SetPixelSize(font, lf, px);
    return font;
}

LOGFONTA StockLogFont(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily, const char* face)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

}  // namespace

QFont MakeQFont(const LOGFONTA& lf)
{
    return BuildFont(lf, QString());
}

std::unique_ptr<Font> NewStockFont(int index)
{
    LOGFONTA lf;
    QString family;
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        lf = StockLogFont(16, FW_BOLD, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
        family = QStringLiteral("sans-serif");
        break;
    case SYSTEM_FIXED_FONT:
        lf = StockLogFont(15, FW_NORMAL, GB2312_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
        family = QStringLiteral("monospace");
        break;
    case ANSI_FIXED_FONT:
        lf = StockLogFont(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
        family = QStringLiteral("monospace");
        break;
    case OEM_FIXED_FONT:
        lf = StockLogFont(12, FW_NORMAL, 255, FIXED_PITCH | FF_MODERN, "Terminal");
        family = QStringLiteral("monospace");
        break;
    case ANSI_VAR_FONT:
        lf = StockLogFont(13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        family = QStringLiteral("sans-serif");
        break;
    case DEFAULT_GUI_FONT:
        // As the Chinese system has it; the face goes through the installed substitutions.
        lf = StockLogFont(-12, FW_NORMAL, GB2312_CHARSET, DEFAULT_PITCH, texts::kSongFace);
        break;
    default:
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->logFont = lf;
    font->stockFamily = family;
    font->built = false;
    return font;
}

const QFont& QFontOf(Font& font)
{
    if (!font.built) {
        font.font = BuildFont(font.logFont, font.stockFamily);
        // The fixed stock fonts are raster fonts on Windows: every cell a whole number of pixels.
        if ((font.logFont.lfPitchAndFamily & 3) == FIXED_PITCH)
            font.font.setHintingPreference(QFont::PreferFullHinting);
        font.built = true;
    }
    return font.font;
}

QFont SelectedFont(const DeviceContext* dc)
{
    return FontOf(dc ? static_cast<HFONT>(dc->font) : nullptr);
}

}  // namespace kv::win::gdi

namespace kv::win {
QFont FontOf(HFONT handle)
{
    if (gdi::Font* font = gdi::Find<gdi::Font>(handle))
        return gdi::QFontOf(*font);
    return gdi::QFontOf(*gdi::Find<gdi::Font>(GetStockObject(SYSTEM_FONT)));
}
}  // namespace kv::win

using namespace kv::win::gdi;

HFONT CreateFontIndirectA(const LOGFONTA* lf)
{
    if (!lf)
        return nullptr;
    auto font = std::make_unique<Font>();
    font->logFont = *lf;
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    font->font = MakeQFont(font->logFont);
    return static_cast<HFONT>(AddObject(std::move(font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !tm)
        return FALSE;
    const QFont font = SelectedFont(dc);
    const QFontMetrics fm(font);
    *tm = TEXTMETRICA{};
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmInternalLeading = std::max(0, fm.height() - font.pixelSize());
    tm->tmExternalLeading = std::max(0, fm.leading());
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    tm->tmWeight = font.weight();
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !size || length < 0 || (!text && length > 0))
        return FALSE;
    const QFontMetrics fm(SelectedFont(dc));
    size->cx = fm.horizontalAdvance(kv::win::ToQt(std::string_view(text ? text : "", size_t(length))));
    size->cy = fm.height();
    return TRUE;
}
