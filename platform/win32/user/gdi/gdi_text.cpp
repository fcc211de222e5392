// Text output: TextOut at a top-left reference point (inside a path bracket it adds the glyph
// outlines instead of painting), and DrawText's formatting in a rectangle.
#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <cstring>

#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/host_internal.h"

using namespace kv::win::gdi;

namespace {

// Both entry points convert the program's bytes to a QString, measure with the DC's selected font
// and paint through PaintOn. TextOutA places one run of text and does no layout. DrawTextA first
// strips prefixes, then has BreakLines cut the text into spans, and either reports their size or
// paints them one below another. A span is a start and a length in the stripped string, so the
// string must stay unchanged while its spans are in use.
struct LineSpan {
    int start;
    int length;
};

// The text with its '&' prefixes taken out ("&&" is one '&'), and the position of the
// character to underline (-1: none).
QString StripPrefixes(const QString& text, int* underline)
{
    QString out;
    *underline = -1;
    for (int i = 0; i < text.size(); ++i) {
        // A lone '&' at the very end has nothing to mark and stays in the text. With several
        // prefixes the last one wins. "Sa&ve" becomes "Save" with underline 2, an index into the
        // stripped text.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&'))
                *underline = int(out.size());
        }
        out += text[i];
    }
    return out;
}

// Only trailing white space goes, so the space at which a line breaks takes no width; a blank
// range gives length 0.
LineSpan TrimmedSpan(const QString& s, int start, int end)
{
    while (end > start && s[end - 1].isSpace())
        --end;
    return {start, end - start};
}

// Greedy wrapping at line-break opportunities (spaces, and between CJK characters); a word
// wider than the rectangle stands on a line of its own.
void WrapParagraph(const QString& s, int from, int to, const QFontMetrics& fm, int width, std::vector<LineSpan>& lines)
{
    auto fits = [&](int start, int end) {
        const LineSpan span = TrimmedSpan(s, start, end);
        return fm.horizontalAdvance(s.mid(span.start, span.length)) <= width;
    };
    // The vector already holds the lines of earlier paragraphs, so this count tells whether this
    // one has added any.
    const size_t firstLine = lines.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, s.constData() + from, to - from);
    int lineStart = from;
    int lastFit = -1;
    for (qsizetype b = finder.toNextBoundary(); b != -1; b = finder.toNextBoundary()) {
        // The finder counts from the paragraph's start, the spans from the string's.
        const int end = from + int(b);
        if (end == lineStart)
            continue;
        if (fits(lineStart, end)) {
            lastFit = end;
            continue;
        }
        // The piece that did not fit starts a new line and is measured again there. With 10 pixels
        // a character and width 50, "aa bbb cc" has boundaries at 3, 7 and 9: "aa bbb" needs 60,
        // so "aa" is pushed and "bbb" starts the next line.
        if (lastFit > lineStart) {
            lines.push_back(TrimmedSpan(s, lineStart, lastFit));
            lineStart = lastFit;
        }
        if (fits(lineStart, end)) {
            lastFit = end;
        } else {
            lines.push_back(TrimmedSpan(s, lineStart, end));
            lineStart = end;
        }
    }
    // Pushes the last line that still fitted, or an empty span for an empty paragraph, so that a
    // blank line keeps its height.
    if (lineStart < to || lines.size() == firstLine)
        lines.push_back(TrimmedSpan(s, lineStart, to));
}

std::vector<LineSpan> BreakLines(const QString& s, const QFontMetrics& fm, int width, UINT format)
{
    std::vector<LineSpan> lines;
    // Line breaks in the text do not split it here, and DT_WORDBREAK has no effect.
    if (format & DT_SINGLELINE) {
        lines.push_back({0, int(s.size())});
        return lines;
    }
    int from = 0;
    for (;;) {
        int to = from;
        while (to < s.size() && s[to] != QLatin1Char('\r') && s[to] != QLatin1Char('\n'))
            ++to;
        if (format & DT_WORDBREAK)
            WrapParagraph(s, from, to, fm, width, lines);
        else
            lines.push_back({from, to - from});
        if (to >= s.size())
            break;
        // "\r\n" counts as one break: in "a\r\nb" to is 1 and the next line starts at 3. A break
        // at the end of the text leaves an empty last line.
        from = to + (s[to] == QLatin1Char('\r') && to + 1 < s.size() && s[to + 1] == QLatin1Char('\n') ? 2 : 1);
    }
    return lines;
}

// The line cut to fit width with "..." at its end.
QString EndEllipsis(const QString& line, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(line) <= width)
        return line;
    const QString dots = QStringLiteral("...");
    QString cut = line;
    // When not even the dots fit, the loop ends with an empty cut and the dots are returned alone.
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || length < 0 || (!text && length > 0))
        return FALSE;
    const QString s = kv::win::ToQt(std::string_view(text ? text : "", size_t(length)));
    const QFont font = SelectedFont(dc);
    const QFontMetrics fm(font);
    if (dc->pathOpen) {
        // Qt places text by its baseline, the caller by the top of the cell, hence the added
        // ascent. BeginPath sets the path before it opens the bracket, so it exists here.
        dc->path->addText(QPointF(x, y + fm.ascent()), font, s);
        // The outlines carry no characters; the noted text can name a window without a caption to
        // a screen reader.
        if (dc->hwnd)
            kv::win::NoteOutlineText(dc->hwnd, std::string(text ? text : "", size_t(length)));
        return TRUE;
    }
    // Slanted or heavy glyphs reach past their cells: the text may paint anywhere.
    PaintOn(*dc, QRect(), [&](QPainter& p) {
        if (dc->bkMode == OPAQUE)
            p.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(dc->bkColor));
        p.setFont(font);
        p.setPen(ToQColor(dc->textColor));
        p.drawText(QPoint(x, y + fm.ascent()), s);
    });
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rc, UINT format)
{
    DeviceContext* dc = Find<DeviceContext>(hdc);
    if (!dc || !rc || (!text && length != 0))
        return 0;
    // A negative length means the text ends at its NUL.
    const size_t bytes = length < 0 ? std::strlen(text) : size_t(length);
    QString s = kv::win::ToQt(std::string_view(text ? text : "", bytes));
    int underline = -1;
    if (!(format & DT_NOPREFIX))
        s = StripPrefixes(s, &underline);

    const QFont font = SelectedFont(dc);
    const QFontMetrics fm(font);
    const QRect box(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    const std::vector<LineSpan> lines = BreakLines(s, fm, box.width(), format);
    const int lineHeight = fm.height();
    const int textHeight = lineHeight * int(lines.size());

    // Measures without painting: left and top stay, right and bottom move. Two lines of height 16,
    // the wider 80, at (10, 5) give right 90 and bottom 37.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const LineSpan& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(s.mid(line.start, line.length)));
        rc->right = rc->left + widest;
        rc->bottom = rc->top + textHeight;
        return textHeight;
    }

    int top = box.top();
    // Vertical alignment applies to a single line only, and DT_VCENTER wins over DT_BOTTOM. For
    // top 10, height 30 and line height 16, centring gives 17 and bottom alignment 24; QRect's
    // bottom() is the last row inside, 39, hence the + 1.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom() + 1 - lineHeight;
    }
    PaintOn(*dc, (format & DT_NOCLIP) ? QRect() : box, [&](QPainter& p) {
        if (!(format & DT_NOCLIP))
            p.setClipRect(box, Qt::IntersectClip);
        p.setFont(font);
        p.setPen(ToQColor(dc->textColor));
        int y = top;
        for (const LineSpan& line : lines) {
            QString shown = s.mid(line.start, line.length);
            // Cut before measuring, so that alignment and background follow the text as shown.
            if (format & DT_END_ELLIPSIS)
                shown = EndEllipsis(shown, fm, box.width());
            const int width = fm.horizontalAdvance(shown);
            int x = box.left();
            if (format & DT_CENTER)
                x = box.left() + (box.width() - width) / 2;
            else if (format & DT_RIGHT)
                x = box.left() + box.width() - width;
            if (dc->bkMode == OPAQUE)
                p.fillRect(QRect(x, y, width, lineHeight), ToQColor(dc->bkColor));
            p.drawText(QPoint(x, y + fm.ascent()), shown);
            // The underline index counts from the start of the whole text, so the line's start is
            // subtracted. The last test skips an index beyond the end of a line shortened by the
            // ellipsis.
            if (underline >= line.start && underline < line.start + line.length && underline - line.start < shown.size()) {
                const int ux = x + fm.horizontalAdvance(shown.left(underline - line.start));
                const int uw = fm.horizontalAdvance(shown.at(underline - line.start));
                p.fillRect(QRect(ux, y + fm.ascent() + 1, uw, 1), ToQColor(dc->textColor));
            }
            y += lineHeight;
        }
    });
    // Measured from the rectangle's top, so it includes the offset of an aligned line: 7 + 16 = 23
    // in the centred case above.
    return (top - box.top()) + textHeight;
}
