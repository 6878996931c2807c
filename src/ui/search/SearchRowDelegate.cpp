/*
 * Measures and paints the rows of the results list. sizeHint and paint both go through layoutRow,
 * so text wraps the same way when it is measured and when it is drawn, provided both get the same
 * width. Heights are remembered by row and width, since laying out verses is repeated work for a
 * view. Slot rows get the height of their widget and are left unpainted. The end of a verse row, a
 * page button or a tick box, has its place from rowEndRect, and textWidthOf keeps the text clear
 * of it.
 */
#include "ui/search/SearchRowDelegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextCharFormat>

#include "ui/search/SearchResultsModel.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPadX = 8;
constexpr int kPadY = 6;
// The least height of button-like rows, verse rows and the count line.
constexpr int kButtonHeight = 48;
constexpr int kRowEnd = 48;                               // the verse-page button or the tick box at a verse row's end
constexpr int kEndSpace = 24;                             // the empty end of the list
constexpr int kHeaderCount = 60;                          // a book header's count and arrow
const QString kNotedGap = QStringLiteral("\u2002\u2002"); // room for the noted-verse mark

// The width the text of a row may take.
int textWidthOf(const SearchResultRow& row, int width)
{
    // At a width of 360 a verse row leaves 360 - 16 - 48 = 296 for its text and a book header 360
    // - 16 - 60 = 284. The lower bound of 40 keeps the width positive in a very narrow view.
    int text = width - 2 * kPadX;
    if (row.kind == SearchResultRow::Kind::BookHeader)
        text -= kHeaderCount;
    if (row.kind == SearchResultRow::Kind::Verse)
        text -= kRowEnd;
    return std::max(40, text);
}

// The red letters of the words of Jesus, as the reading screen shows them.
QColor redLetterColour(const QPalette& palette)
{
    // A window colour in the darker half calls for the lighter red, which stays readable on it.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return dark ? QColor(0xE5, 0x73, 0x73) : QColor(0xB7, 0x1C, 0x1C);
}

QColor primaryColour(const QPalette& palette)
{
    return palette.color(QPalette::Link);
}

QColor mutedColour(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

using Kind = SearchResultRow::Kind;

// Expects a font sized in points; pointSizeF() gives -1 for one sized in pixels.
QFont smaller(QFont font, qreal factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace

// The view becomes the parent and so owns the delegate. The model is held by reference and must
// outlive it.
SearchRowDelegate::SearchRowDelegate(SearchResultsModel& model, QAbstractItemView& view)
    : QStyledItemDelegate(&view), m_model(model), m_view(view)
{
}

// Builds the row's text and its format ranges side by side, then breaks it into lines of the given
// width. The caller adds the padding and chooses the origin.
void SearchRowDelegate::layoutRow(QTextLayout& layout, const SearchResultRow& row, const QFont& font,
                                  const QPalette& palette, qreal width) const
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    // The range must be recorded before the piece is appended, as its start is the length of the
    // text so far. A title of 9 characters and two spaces makes the range 0 to 10, and the next
    // piece starts at 11.
    auto add = [&](const QString& piece, const QTextCharFormat& format) {
        formats.append({int(text.size()), int(piece.size()), format});
        text += piece;
    };
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat primaryBold = bold;
    primaryBold.setForeground(primaryColour(palette));
    QTextCharFormat muted;
    muted.setForeground(mutedColour(palette));
    QFont layoutFont = font;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    switch (row.kind) {
    case Kind::Verse: {
        // paintNotedMark counts on exactly two characters between the title and the gap.
        add(row.title + u"  "_s, bold);
        if (row.noted)
            add(kNotedGap, plain);
        const VerseSpanSource source = m_model.spanSource(row.lang);
        // The direction comes from the edition of the verse; the other kinds keep left to right.
        direction = source.rtl ? Qt::RightToLeft : Qt::LeftToRight;
        QTextCharFormat red;
        red.setForeground(redLetterColour(palette));
        QTextCharFormat markedRed = bold;
        markedRed.setForeground(redLetterColour(palette));
        QTextCharFormat supplied;
        supplied.setFontItalic(true);
        QTextCharFormat superscription;
        superscription.setFontPointSize(font.pointSizeF() * 0.85);
        superscription.setForeground(mutedColour(palette));
        // Needs a row with a unit, which verseRow sets for each verse row it makes.
        for (const VerseSpan& span : verseSpans(*row.unit, source.joiner, source.redLetters, m_model.marks())) {
            switch (span.style) {
            case VerseSpan::Style::Plain:
                add(span.text, plain);
                break;
            case VerseSpan::Style::Superscription:
                add(span.text, superscription);
                break;
            case VerseSpan::Style::Marked:
                add(span.text, primaryBold);
                break;
            case VerseSpan::Style::Red:
                add(span.text, red);
                break;
            case VerseSpan::Style::MarkedRed:
                add(span.text, markedRed);
                break;
            case VerseSpan::Style::Supplied:
                add(span.text, supplied);
                break;
            }
        }
        break;
    }
    case Kind::Heading:
        layoutFont = smaller(font, 0.92);
        if (row.muted) {
            QTextCharFormat outline = bold;
            outline.setForeground(mutedColour(palette));
            add(row.title, outline);
        } else {
            add(row.title, primaryBold);
        }
        break;
    case Kind::BookHeader:
        layoutFont = smaller(font, 0.92);
        add(row.title, primaryBold);
        break;
    case Kind::CountLine:
    case Kind::Message:
        layoutFont = smaller(font, 0.92);
        add(row.title, muted);
        break;
    // Both callers deal with these kinds before they ask for a layout.
    case Kind::Slot:
    case Kind::Space:
        break;
    case Kind::More:
    case Kind::OnlyLang:
    case Kind::Help:
    case Kind::WordStudy: {
        QTextCharFormat link;
        link.setForeground(primaryColour(palette));
        add(row.title, link);
        break;
    }
    case Kind::Reference:
    case Kind::Strongs:
    case Kind::Note:
    case Kind::Content:
        add(row.title, bold);
        // The line separator U+2028 starts a new line inside the same layout, so title and text
        // can be measured and drawn as one.
        if (!row.text.isEmpty())
            add(u"\u2028"_s + row.text, plain);
        break;
    }
    layout.setText(text);
    layout.setFont(layoutFont);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    // The button for more verse hits is centred; the one of a content section stays at the left.
    if (row.kind == Kind::More && !row.contentKind)
        option.setAlignment(Qt::AlignHCenter);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // A title that wraps takes its extra lines out of the same three.
    const int maxLines = row.kind == Kind::Note ? 3 : 1000; // the title and two lines of the note
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the height is read and the next line created, since it
        // decides how much text the line takes.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        // Text past the limit gets no line, so it adds nothing to the height and is not drawn.
        if (++lines >= maxLines)
            break;
    }
    layout.endLayout();
}

QSize SearchRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const SearchResultRow* row = m_model.rowAt(index);
    if (!row)
        return {};
    // The height depends on where the text wraps, so the width comes from the viewport, with 120
    // as the least.
    const int width = std::max(120, m_view.viewport()->width());
    // Row and width share one number: row 3 at width 800 gives 300800. Widths below 100000 can't
    // run into the next row. Neither the row's content nor the font is part of the key, so a
    // stored height holds only while both stay the same.
    const qint64 key = qint64(index.row()) * 100000 + width;
    if (const auto it = m_heights.constFind(key); it != m_heights.cend())
        return {width, *it};
    int height = 0;
    if (row->kind == Kind::Slot) {
        height = m_model.slotHeight(row->key, width);
    } else if (row->kind == Kind::Space) {
        height = kEndSpace;
    } else {
        QTextLayout layout;
        layoutRow(layout, *row, option.font, option.palette, textWidthOf(*row, width));
        // Rounding up keeps the last line from being cut: a text height of 20.3 becomes 21, and 33
        // with the padding. The kinds tested next are then raised to 48, which for a verse also
        // makes room for the square at its end.
        height = int(std::ceil(layout.boundingRect().height())) + 2 * kPadY;
        if (row->kind == Kind::More || row->kind == Kind::OnlyLang || row->kind == Kind::BookHeader ||
            row->kind == Kind::Help || row->kind == Kind::WordStudy || row->kind == Kind::Verse ||
            row->kind == Kind::CountLine)
            height = std::max(height, kButtonHeight);
    }
    m_heights.insert(key, height);
    return {width, height};
}

void SearchRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const SearchResultRow* row = m_model.rowAt(index);
    if (!row)
        return;
    painter->save();
    const QRect rect = option.rect;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The screen's widget covers a slot, and the end space stays empty.
    if (row->kind == Kind::Slot || row->kind == Kind::Space) {
        painter->restore();
        return;
    }
    const bool clickable = row->kind != Kind::Heading && row->kind != Kind::CountLine && row->kind != Kind::Message;
    // The shade of a picked row takes precedence over the hover colour.
    if (m_model.isPicked(*row)) {
        QColor shade = option.palette.color(QPalette::Highlight);
        shade.setAlphaF(0.25);
        painter->fillRect(rect, shade);
    } else if (hovered && clickable) {
        painter->fillRect(rect, option.palette.color(QPalette::AlternateBase));
    }
    // The inner save and restore keep the frame's pen and smoothing from carrying over to the
    // text.
    if (clickable && (option.state & QStyle::State_HasFocus)) {
        // The row the keyboard stands on.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
    }
    QTextLayout layout;
    // The item's width should equal the one sizeHint measured with, or the text may wrap into more
    // lines than the row has room for.
    layoutRow(layout, *row, option.font, option.palette, textWidthOf(*row, rect.width()));
    const qreal textHeight = layout.boundingRect().height();
    const bool topAligned = row->kind == Kind::Verse || row->kind == Kind::Note || row->kind == Kind::Strongs ||
                            row->kind == Kind::Content || row->kind == Kind::Reference;
    // Rows with running text start at the top padding. Others are centred: text 20 high in a row
    // of 48 starts 14 below its top.
    const qreal top = topAligned ? rect.top() + kPadY : rect.top() + (rect.height() - textHeight) / 2;
    // In a right-to-left verse the button stands at the left, so the text moves right by the
    // button's width.
    const bool rtl = m_model.spanSource(row->lang).rtl && row->kind == Kind::Verse;
    const int textLeft = rect.left() + kPadX + (rtl ? kRowEnd : 0);
    layout.draw(painter, QPointF(textLeft, top));
    if (row->kind == Kind::Verse) {
        if (row->noted)
            paintNotedMark(painter, layout, *row, QPointF(textLeft, top), option.palette);
        paintRowEnd(painter, *row, rowEndRect(*row, rect), option.palette);
    }
    if (row->kind == Kind::BookHeader) {
        painter->setPen(mutedColour(option.palette));
        // The 60 matches kHeaderCount, the room textWidthOf takes from the title. The arrow points
        // down when the group is collapsed and up when it is open.
        const QRect end(rect.right() - kPadX - 60, rect.top(), 60, rect.height());
        painter->drawText(end, Qt::AlignVCenter | Qt::AlignRight,
                          row->count + (row->collapsed ? u"  \u25BE"_s : u"  \u25B4"_s));
    }
    if (row->kind == Kind::Heading || row->kind == Kind::BookHeader) {
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(rect.left() + kPadX, rect.bottom(), rect.right() - kPadX, rect.bottom());
    }
    painter->restore();
}

// Gives a square of 48 at the top of the row, so in a long verse the button stays beside the first
// lines. For a row from 0 with width 360, right() is 359 and the square starts at 359 - 48 - 4 =
// 307, or at 4 for a right-to-left edition. Other kinds get an empty rectangle.
QRect SearchRowDelegate::rowEndRect(const SearchResultRow& row, const QRect& rect) const
{
    if (row.kind != Kind::Verse)
        return {};
    const bool rtl = m_model.spanSource(row.lang).rtl;
    const int left = rtl ? rect.left() + kPadX / 2 : rect.right() - kRowEnd - kPadX / 2;
    return QRect(left, rect.top(), kRowEnd, kRowEnd);
}

// Needs the layout paint has just drawn and the same origin, so that the mark lands in the gap
// layoutRow left.
void SearchRowDelegate::paintNotedMark(QPainter* painter, const QTextLayout& layout, const SearchResultRow& row,
                                       const QPointF& origin, const QPalette& palette) const
{
    // The mark stands in the gap left after the reference label.
    const int at = int(row.title.size()) + 2;
    // A long label can wrap, so the gap need not be on the first line.
    const QTextLine line = layout.lineForTextPosition(at);
    if (!line.isValid())
        return;
    const qreal x = origin.x() + line.cursorToX(at) + 1;
    // The mark takes 0.7 of the line height, up to 14: a line of 18 gives 12.6, a line of 30 gives
    // 14. It is then centred on the line.
    const qreal h = std::min<qreal>(14, line.height() * 0.7);
    const qreal y = origin.y() + line.y() + (line.height() - h) / 2;
    const qreal w = h * 0.7;
    QPolygonF mark;
    // An upright ribbon whose lower edge is notched in the middle, at 0.72 of its height.
    mark << QPointF(x, y) << QPointF(x + w, y) << QPointF(x + w, y + h) << QPointF(x + w / 2, y + h * 0.72)
         << QPointF(x, y + h);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette.color(QPalette::Link));
    painter->drawPolygon(mark);
}

// Changes pen, brush and smoothing without saving them; the save and restore in paint put them
// back.
void SearchRowDelegate::paintRowEnd(QPainter* painter, const SearchResultRow& row, const QRect& end,
                                    const QPalette& palette) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(end).center();
    if (m_model.picking()) {
        const QRectF box(centre.x() - 9, centre.y() - 9, 18, 18);
        const bool ticked = m_model.isPicked(row);
        painter->setPen(QPen(ticked ? palette.color(QPalette::Link) : mutedColour(palette), 2));
        painter->setBrush(ticked ? palette.color(QPalette::Link) : Qt::transparent);
        painter->drawRoundedRect(box, 3, 3);
        if (ticked) {
            painter->setPen(QPen(palette.color(QPalette::Base), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Measured from the corner of the 18 by 18 box, the stroke runs from (4, 9) down to
            // (7.5, 13.5) and up to (14.5, 4.5).
            const QPointF tick[] = {{box.left() + 4, box.center().y()},
                                    {box.left() + 7.5, box.bottom() - 4.5},
                                    {box.right() - 3.5, box.top() + 4.5}};
            painter->drawPolyline(tick, 3);
        }
        return;
    }
    // The verse-page button: a small page with lines of text.
    const QRectF page(centre.x() - 7, centre.y() - 9, 14, 18);
    painter->setPen(QPen(mutedColour(palette), 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(page, 2, 2);
    for (int i = 0; i < 3; ++i) {
        // The three lines lie 5, 9 and 13 below the top of the page, which is 18 high.
        const qreal y = page.top() + 5 + i * 4;
        painter->drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
    }
}

} // namespace qf
