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
constexpr int kButtonHeight = 48;

// The red letters of the words of Jesus, as the reading screen shows them.
QColor redLetterColour(const QPalette& palette)
{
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

QFont smaller(QFont font, qreal factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace

SearchRowDelegate::SearchRowDelegate(SearchResultsModel& model, QAbstractItemView& view)
    : QStyledItemDelegate(&view), m_model(model), m_view(view)
{
}

void SearchRowDelegate::layoutRow(QTextLayout& layout, const SearchResultRow& row, const QFont& font,
                                  const QPalette& palette, qreal width) const
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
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
    case Kind::verse: {
        add(row.title + u"  "_s, bold);
        const VerseSpanSource source = m_model.spanSource(row.lang);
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
        for (const VerseSpan& span : verseSpans(*row.unit, source.joiner, source.redLetters, m_model.marks())) {
            switch (span.style) {
            case VerseSpan::Style::plain:
                add(span.text, plain);
                break;
            case VerseSpan::Style::superscription:
                add(span.text, superscription);
                break;
            case VerseSpan::Style::marked:
                add(span.text, primaryBold);
                break;
            case VerseSpan::Style::red:
                add(span.text, red);
                break;
            case VerseSpan::Style::markedRed:
                add(span.text, markedRed);
                break;
            case VerseSpan::Style::supplied:
                add(span.text, supplied);
                break;
            }
        }
        break;
    }
    case Kind::heading:
        layoutFont = smaller(font, 0.92);
        add(row.title, primaryBold);
        break;
    case Kind::bookHeader:
        layoutFont = smaller(font, 0.92);
        add(row.title, primaryBold);
        break;
    case Kind::countLine:
    case Kind::message:
        layoutFont = smaller(font, 0.92);
        add(row.title, muted);
        break;
    case Kind::more:
    case Kind::onlyLang: {
        QTextCharFormat link;
        link.setForeground(primaryColour(palette));
        add(row.title, link);
        break;
    }
    case Kind::reference:
    case Kind::strongs:
    case Kind::note:
        add(row.title, bold);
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
    if (row.kind == Kind::more)
        option.setAlignment(Qt::AlignHCenter);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    const int maxLines = row.kind == Kind::note ? 3 : 1000; // the title and two lines of the note
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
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
    const int width = std::max(120, m_view.viewport()->width());
    const qint64 key = qint64(index.row()) * 100000 + width;
    if (const auto it = m_heights.constFind(key); it != m_heights.cend())
        return {width, *it};
    QTextLayout layout;
    const int textWidth = width - 2 * kPadX - (row->kind == Kind::bookHeader ? 60 : 0);
    layoutRow(layout, *row, option.font, option.palette, textWidth);
    int height = int(std::ceil(layout.boundingRect().height())) + 2 * kPadY;
    if (row->kind == Kind::more || row->kind == Kind::onlyLang || row->kind == Kind::bookHeader)
        height = std::max(height, kButtonHeight);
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
    const bool clickable = row->kind != Kind::heading && row->kind != Kind::countLine && row->kind != Kind::message;
    if (m_model.isPicked(*row)) {
        QColor shade = option.palette.color(QPalette::Highlight);
        shade.setAlphaF(0.25);
        painter->fillRect(rect, shade);
    } else if (hovered && clickable) {
        painter->fillRect(rect, option.palette.color(QPalette::AlternateBase));
    }
    QTextLayout layout;
    const int textWidth = rect.width() - 2 * kPadX - (row->kind == Kind::bookHeader ? 60 : 0);
    layoutRow(layout, *row, option.font, option.palette, textWidth);
    const qreal textHeight = layout.boundingRect().height();
    const qreal top = row->kind == Kind::verse || row->kind == Kind::note || row->kind == Kind::strongs
                          ? rect.top() + kPadY
                          : rect.top() + (rect.height() - textHeight) / 2;
    layout.draw(painter, QPointF(rect.left() + kPadX, top));
    if (row->kind == Kind::bookHeader) {
        painter->setPen(mutedColour(option.palette));
        const QRect end(rect.right() - kPadX - 60, rect.top(), 60, rect.height());
        painter->drawText(end, Qt::AlignVCenter | Qt::AlignRight,
                          row->count + (row->collapsed ? u"  \u25BE"_s : u"  \u25B4"_s));
    }
    if (row->kind == Kind::heading || row->kind == Kind::bookHeader) {
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(rect.left() + kPadX, rect.bottom(), rect.right() - kPadX, rect.bottom());
    }
    painter->restore();
}

} // namespace qf
