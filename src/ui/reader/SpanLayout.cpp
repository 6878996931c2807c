/*
 * Turns styled text spans into one Qt text layout that can be measured, painted and asked which
 * span lies under a point. Text is first collected by append and appendText, which record each
 * span as a piece with its offset in the joined text; layout then breaks that text into lines of
 * one fixed height. Painting and hit testing read the result of the last layout, so layout has to
 * run after text is added and before either of them. Pieces, format ranges and laid-out text share
 * the same offsets, so characters may be replaced only one for one.
 */
#include "ui/reader/SpanLayout.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTextOption>

#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

SpanLayout::SpanLayout(const ReaderLook& look, bool rtl) : m_look(look), m_rtl(rtl) {}

// The role decides the text colour, while size, weight and slant apply to any role. Whatever stays
// unset here falls back on the layout's font and the painter's pen.
QTextCharFormat SpanLayout::formatOf(const VerseTextSpan& span) const
{
    QTextCharFormat format;
    if (span.size != 1) {
        QFont font = m_look.bible;
        // At a font size of 20 a span of size 0.7 gets 14 pixels. The floor of 1 is needed because
        // Qt refuses a pixel size of zero or less.
        font.setPixelSize(std::max(1, int(std::lround(m_look.fontSize * span.size))));
        format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    }
    if (span.bold)
        format.setFontWeight(QFont::Bold);
    if (span.italic)
        format.setFontItalic(true);
    switch (span.role) {
    case SpanRole::Number:
        format.setForeground(span.color.value_or(m_look.accent));
        if (span.background)
            format.setBackground(*span.background);
        break;
    case SpanRole::Leading:
        format.setForeground(m_look.outline);
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(0.4);
        break;
    case SpanRole::Mark:
        format.setForeground(span.color.value_or(m_look.accent));
        break;
    case SpanRole::Comments:
        format.setForeground(m_look.accent);
        break;
    case SpanRole::EditionMarks:
        format.setForeground(m_look.editionMark);
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case SpanRole::Absent:
        format.setForeground(m_look.muted);
        break;
    default:
        if (span.red)
            format.setForeground(m_look.red);
        else if (span.muted)
            format.setForeground(m_look.muted);
        break;
    }
    // Set after the role, so a lit or highlighted span replaces the background that a number
    // brought along; with neither, the number keeps its own.
    if (span.lit)
        format.setBackground(m_look.litFill);
    else {
        switch (span.highlight) {
        case WordHighlight::Picked:
        case WordHighlight::Chosen:
            format.setBackground(m_look.chosenFill);
            break;
        case WordHighlight::Strongs:
            format.setBackground(m_look.strongsFill);
            break;
        case WordHighlight::Family:
            format.setBackground(withAlpha(m_look.familyFill, 0.55));
            break;
        case WordHighlight::None:
            break;
        }
    }
    return format;
}

void SpanLayout::append(const QList<VerseTextSpan>& spans, int verse)
{
    for (const VerseTextSpan& span : spans) {
        if (span.text.isEmpty())
            continue;
        QString text = span.text;
        if (span.role == SpanRole::Number && text.size() >= 2) {
            // The number never ends a line apart from the first word.
            text[text.size() - 2] = QChar(0x202F);
            text[text.size() - 1] = QChar(0x00A0);
        }
        // The piece keeps the span with its text as given; only the joined text carries the
        // no-break characters. Both have the same length, so the offsets fit either.
        Piece piece{int(m_text.size()), int(text.size()), verse, span};
        m_text += text;
        // A plain joiner takes the look of the word before it, so that runs of one look stay one
        // range: every range is shaped on its own, which is what laying out costs.
        const bool plainJoiner = span.role == SpanRole::Joiner && !span.lit;
        const QTextCharFormat format = plainJoiner && !m_formats.isEmpty() ? m_formats.last().format : formatOf(span);
        // A range grows only over a piece that touches it and looks the same: a range at 0 of
        // length 5, followed by an equal piece of 3 at offset 5, becomes length 8. Text from
        // appendText has no range, and this check keeps a range from stretching across it.
        if (!m_formats.isEmpty() && m_formats.last().start + m_formats.last().length == piece.start &&
            m_formats.last().format == format)
            m_formats.last().length += piece.length;
        else
            m_formats.append({piece.start, piece.length, format});
        m_pieces.append(std::move(piece));
    }
    m_dirty = true;
}

// Adds text without a look of its own. It gets a piece, so the offsets run on without a hole, but
// no format range, so it shows in the layout's font and the painter's pen.
void SpanLayout::appendText(const QString& text, int verse)
{
    if (text.isEmpty())
        return;
    VerseTextSpan span;
    span.role = SpanRole::Joiner;
    span.text = text;
    m_pieces.append({int(m_text.size()), int(text.size()), verse, span});
    m_text += QString(text).replace(u'\n', QChar(0x2028));
    m_dirty = true;
}

// Colours the background from start up to, but not including, end. Fills are handed over at
// painting and play no part in line breaking, so the layout is not marked dirty. Each call adds
// another fill to those before.
void SpanLayout::fill(int start, int end, const QColor& colour)
{
    if (end <= start)
        return;
    QTextCharFormat format;
    format.setBackground(colour);
    m_fills.append({start, end - start, format});
}

int SpanLayout::layout(int width)
{
    // A new width alone only breaks the lines again; text, font and formats are handed over again
    // just when something was appended.
    if (width == m_width && !m_dirty)
        return m_height;
    if (m_dirty) {
        // Line breaks inside spans become line separators, which the layout honours.
        QString text = m_text;
        text.replace(u'\n', QChar(0x2028));
        m_layout.setText(text);
        m_layout.setFont(m_look.bible);
        QTextOption option;
        option.setTextDirection(m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.setFormats(m_formats);
        m_dirty = false;
    }
    m_width = width;
    const double lineHeight = m_look.lineHeight();
    m_layout.beginLayout();
    int lines = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
        ++lines;
    }
    m_layout.endLayout();
    m_height = int(std::ceil(lines * lineHeight));
    // Dotted underlines are drawn apart from the text, so they do not split its ranges.
    m_underlines.clear();
    for (const Piece& piece : m_pieces) {
        if (!piece.span.underline)
            continue;
        // The line marks the word only, not the punctuation glued to it ("God." or "(and").
        int start = piece.start;
        int end = piece.start + piece.length;
        auto glued = [this](int at) {
            const QChar c = m_text.at(at);
            return c.isPunct() || c.isSpace();
        };
        // Trimming works on offsets alone: "(and" at 10 to 14 becomes 11 to 14. The bounds are
        // tested first, so the search never leaves the piece.
        while (end > start && glued(end - 1))
            --end;
        while (start < end && glued(start))
            ++start;
        // A piece of nothing but punctuation and spaces is marked whole, rather than not at all.
        if (start == end) {
            start = piece.start;
            end = piece.start + piece.length;
        }
        const QTextLine line = m_layout.lineForTextPosition(start);
        if (!line.isValid())
            continue;
        const double a = line.cursorToX(start);
        // The mark stops at the end of the line its word starts on. In right-to-left text the
        // start lies to the right of the end, so the two are sorted below.
        const double b = line.cursorToX(std::min(end, line.textStart() + line.textLength()));
        const double y = line.y() + line.ascent() + 2.5;
        m_underlines.append({QLineF(std::min(a, b), y, std::max(a, b), y), piece.span.favourite});
    }
    return m_height;
}

void SpanLayout::paint(QPainter& painter, const QPointF& topLeft) const
{
    painter.setPen(m_look.text);
    // The pen colours the text that has no foreground of its own; the fills go in as selections,
    // drawn over the finished layout.
    m_layout.draw(&painter, topLeft, m_fills);
    if (m_underlines.isEmpty())
        return;
    QPen plain(withAlpha(m_look.accent, 0.6), 1.6, Qt::DotLine);
    QPen gold(m_look.gold, 1.6, Qt::DotLine);
    for (const auto& [line, favourite] : m_underlines) {
        painter.setPen(favourite ? gold : plain);
        painter.drawLine(line.translated(topLeft));
    }
}

// Gives the offset of the character under a point in the layout's own coordinates, or -1 above,
// below or beside the text of a line.
int SpanLayout::offsetAt(const QPointF& point) const
{
    const double lineHeight = m_look.lineHeight();
    const int index = lineHeight > 0 ? int(std::floor(point.y() / lineHeight)) : -1;
    if (index < 0 || index >= m_layout.lineCount())
        return -1;
    const QTextLine line = m_layout.lineAt(index);
    const QRectF box = line.naturalTextRect();
    if (point.x() < box.left() || point.x() > box.right())
        return -1;
    return line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
}

const SpanLayout::Piece* SpanLayout::pieceAt(const QPointF& point) const
{
    const int offset = offsetAt(point);
    if (offset < 0)
        return nullptr;
    // Pieces are in text order: the last one starting at or before the offset.
    auto found = std::upper_bound(m_pieces.begin(), m_pieces.end(), offset,
                                  [](int at, const Piece& piece) { return at < piece.start; });
    if (found == m_pieces.begin())
        return nullptr;
    // With pieces starting at 0, 4 and 9, offset 6 finds the one at 9, and the step back gives the
    // one at 4. The pointer returned leads into m_pieces, so it must not be kept across an append.
    --found;
    return offset < found->start + found->length ? &*found : nullptr;
}

// The box is as high as the whole line slot, not just the glyphs, and covers the piece only as far
// as the line it starts on.
QRectF SpanLayout::rectOf(const Piece& piece) const
{
    const QTextLine line = m_layout.lineForTextPosition(piece.start);
    if (!line.isValid())
        return {};
    const double a = line.cursorToX(piece.start);
    const double b = line.cursorToX(std::min(piece.start + piece.length, line.textStart() + line.textLength()));
    const double lineHeight = m_look.lineHeight();
    return QRectF(std::min(a, b), line.lineNumber() * lineHeight, std::abs(b - a), lineHeight);
}

} // namespace qf
