/*
 * Draws a chapter's title centred between two rules; the height given and the painting rest on the
 * same font metrics and space above, so they must change together.
 */
#include "ui/reader/ChapterHeadingRow.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kAbove = 18;
constexpr int kBelow = 6;
constexpr int kTextSide = 10;
constexpr int kSideRoom = 48;

} // namespace

// Keeps a reference to the look, which must outlive the row. Without a name for the book its
// number stands in, so book 3, chapter 5 reads "3 5".
ChapterHeadingRow::ChapterHeadingRow(const ReaderLook& look, int book, int chapter, bool first)
    : m_look(look), m_key(u"chapter-line-%1.%2"_s.arg(book).arg(chapter)), m_above(first ? 0 : kAbove)
{
    const QString name = look.bookName ? look.bookName(book) : QString();
    m_title = (name.isEmpty() ? QString::number(book) : name) + u' ' + QString::number(chapter);
}

int ChapterHeadingRow::heightForWidth(int /*width*/)
{
    return m_above + QFontMetrics(m_look.label).height() + kBelow;
}

void ChapterHeadingRow::paint(QPainter& painter, const QRect& rect)
{
    const QFontMetrics metrics(m_look.label);
    // Holds back 24 on either side of the longest title; less the 10 beside the text, a rule of
    // about 14 remains.
    const int maxText = std::max(0, rect.width() - kSideRoom);
    const QString shown = metrics.elidedText(m_title, Qt::ElideRight, maxText);
    const int textWidth = metrics.horizontalAdvance(shown);
    const int top = rect.top() + m_above;
    const int middle = top + metrics.height() / 2;
    // In a width of 300 from 0, a title 100 wide starts at 100, and the rules stop at 90 and
    // resume at 210.
    const int textLeft = rect.left() + (rect.width() - textWidth) / 2;
    painter.setPen(QPen(m_look.outline, 1));
    painter.drawLine(rect.left(), middle, textLeft - kTextSide, middle);
    painter.drawLine(textLeft + textWidth + kTextSide, middle, rect.right(), middle);
    painter.setFont(m_look.label);
    painter.drawText(QRect(textLeft, top, textWidth, metrics.height()), Qt::AlignCenter, shown);
}

} // namespace qf
