/*
 * Joins verse pieces into one text and draws it with QTextLayout. The constructor assembles the
 * text and notes, by position, which stretches have their own format or belong to a current verse.
 * layout breaks the text into lines for a width and must run before paint, which adds the
 * background of the current verses.
 */
#include "ui/reader/PlainVerseText.h"

#include <cmath>

#include <QPainter>
#include <QTextOption>

#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QChar kThinSpace(0x2009);
const QChar kLineBreak(0x2028);
// After the number: the number never ends a line apart from its first word.
const QChar kNarrowNoBreak(0x202F);
const QChar kNoBreak(0x00A0);

} // namespace

PlainVerseText::PlainVerseText(const ReaderLook& look, QList<Piece> pieces, bool rtl) : m_look(look)
{
    QTextCharFormat number;
    number.setFontWeight(QFont::Bold);
    QFont numberFont = look.bible;
    // Qt takes only pixel sizes above 0, hence the floor of 1; a font size of 20 gives 14.4, so
    // 14.
    numberFont.setPixelSize(std::max(1, int(std::lround(look.fontSize * 0.72))));
    numberFont.setBold(true);
    number.setFont(numberFont);
    number.setForeground(look.accent);
    QTextCharFormat leading;
    QFont leadingFont = look.bible;
    leadingFont.setPixelSize(std::max(1, int(std::lround(look.fontSize * 0.62))));
    leadingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    leading.setFont(leadingFont);
    leading.setForeground(look.outline);

    for (int i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces.at(i);
        if (i > 0)
            m_text += piece.newLine ? QString(kLineBreak) : u" "_s;
        // Taken after the separator, so the current verse's background does not cover the space or
        // break before it.
        const int start = int(m_text.size());
        if (!piece.leading.isEmpty()) {
            const int from = int(m_text.size());
            m_text += piece.leading + u' ';
            m_formats.append({from, int(m_text.size()) - from, leading});
        }
        const int from = int(m_text.size());
        m_text += kThinSpace + piece.number + kNarrowNoBreak;
        m_formats.append({from, int(m_text.size()) - from, number});
        // The no-break space lies outside the number's format but still ties the number to the
        // first word.
        m_text += kNoBreak + piece.text;
        if (piece.current)
            m_current.append({start, int(m_text.size()) - start});
    }
    m_layout.setText(m_text);
    m_layout.setFont(look.bible);
    QTextOption option;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    m_layout.setFormats(m_formats);
}

int PlainVerseText::layout(int width)
{
    // The same width returns the height already found, without breaking the lines again.
    if (width == m_width)
        return m_height;
    m_width = width;
    const double lineHeight = m_look.lineHeight();
    m_layout.beginLayout();
    int lines = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        // Each line sits in the middle of its own band of the fixed line height.
        line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
        ++lines;
    }
    m_layout.endLayout();
    m_height = int(std::ceil(lines * lineHeight));
    return m_height;
}

void PlainVerseText::paint(QPainter& painter, const QPointF& topLeft) const
{
    QList<QTextLayout::FormatRange> selections;
    // The fill goes in as a selection while painting, so it needs no new line breaking.
    for (const auto& [start, length] : m_current) {
        QTextCharFormat fill;
        fill.setBackground(m_look.currentFill);
        selections.append({start, length, fill});
    }
    painter.setPen(m_look.text);
    m_layout.draw(&painter, topLeft, selections);
}

} // namespace qf
