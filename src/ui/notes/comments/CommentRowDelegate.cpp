/*
 * Measures and paints the rows of the comment list. A comment row is laid out in one place,
 * partsOf: sizeHint takes its height, paint draws into its rectangles, and CommentsList uses the
 * same rectangles for taps, tooltips and the flag button. These callers must agree on the look,
 * the width and the base font, or what is drawn and what is hit drift apart. Texts come from the
 * model by row number; heading rows are measured and painted without partsOf.
 */
#include "ui/notes/comments/CommentRowDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include "ui/notes/CommunityIcons.h"
#include "ui/notes/comments/CommentsModel.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kIcon = 16;

QFont boldOf(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

// The size is scaled from the point size, so a base of 10 points gives 8.5. The base must be a
// font sized in points, as one sized in pixels reports a point size of -1.
QFont smallOf(const QFont& base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 0.85);
    return f;
}

QFont headingOf(const QFont& base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 1.15);
    f.setBold(true);
    return f;
}

// The style hint lets Qt choose another fixed-width font where no family is named monospace.
QFont monoOf(const QFont& base, bool underline)
{
    QFont f = smallOf(base);
    f.setFamily(u"monospace"_s);
    f.setStyleHint(QFont::Monospace);
    f.setUnderline(underline);
    return f;
}

// An empty text still takes one line. For the rest, 100000 is just a height that leaves the
// wrapping unbounded, and the wrap flags must agree with the wrap mode set in paint, or a row is
// measured for other lines than it draws.
int textHeight(const QFont& font, int width, const QString& text)
{
    if (text.isEmpty())
        return QFontMetrics(font).height();
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
        .height();
}

} // namespace

CommentRowDelegate::CommentRowDelegate(const CommentsModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// Works downwards: y is the top of the next line, and x the left edge of the next item on the
// person line. The height of rect is not read, so sizeHint can pass 0 and take the real one from
// parts.height.
CommentRowParts CommentRowDelegate::partsOf(const CommentLook& look, const QRect& rect, const QFont& base) const
{
    CommentRowParts parts;
    const QRect inner = rect.adjusted(spacing::page, spacing::small, -spacing::page, -spacing::small);
    const QFont bold = boldOf(base);
    const QFont small = smallOf(base);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);
    int y = inner.top();
    const int clockWidth = look.clock.isEmpty() ? 0 : smallMetrics.horizontalAdvance(look.clock) + 2;
    const int lineOne = boldMetrics.height();
    // QRect::right() is left + width - 1, hence the + 1: with inner.right() at 383 and a clock 40
    // wide, the rectangle runs from 344 to 383.
    parts.clock = QRect(inner.right() - clockWidth + 1, y, clockWidth, lineOne);
    // The clock keeps its full width and the place gets what is left, less a gap when there is a
    // clock. A longer place is elided in paint.
    const int placeRoom = inner.width() - clockWidth - (clockWidth ? spacing::small : 0);
    parts.place = QRect(inner.left(), y, std::min(placeRoom, boldMetrics.horizontalAdvance(look.place) + 2), lineOne);
    y += lineOne + spacing::tiny;
    const int textH = textHeight(base, inner.width(), look.text);
    parts.text = QRect(inner.left(), y, inner.width(), textH);
    y += textH + spacing::tiny;
    // A row with a flag needs a higher last line. It may be spacing::small lower than the button,
    // which is centred on mid and so reaches a little into the space above and below.
    const int metaH = look.own ? smallMetrics.height() : std::max(smallMetrics.height(), kFlagSize - spacing::small);
    const int mid = y + metaH / 2;
    int x = inner.left();
    parts.icon = QRect(x, mid - kIcon / 2, kIcon, kIcon);
    x += kIcon + spacing::tiny;
    const int authorW = smallMetrics.horizontalAdvance(look.author) + 2;
    parts.author = QRect(x, mid - smallMetrics.height() / 2, authorW, smallMetrics.height());
    x += authorW + spacing::small;
    const QString second = look.own ? look.idName : look.tag;
    // For an own entry this only moves x past the ID name, so that the language follows it.
    // parts.tag stays null there, which is why paint works out the ID name's place itself and a
    // tap on it is not taken for a person tag.
    if (!second.isEmpty()) {
        const QFontMetrics secondMetrics(look.own ? small : monoOf(base, false));
        const QString shown = look.own ? second : u"#"_s + second.left(6);
        const int w = secondMetrics.horizontalAdvance(shown) + 2;
        parts.tag = look.own ? QRect() : QRect(x, mid - secondMetrics.height() / 2, w, secondMetrics.height());
        x += w + spacing::small;
    }
    if (!look.lang.isEmpty())
        parts.lang = QRect(x, mid - smallMetrics.height() / 2, smallMetrics.horizontalAdvance(look.lang) + 2,
                           smallMetrics.height());
    if (!look.own)
        parts.flag = QRect(inner.right() - kFlagSize + 1 + spacing::small, mid - kFlagSize / 2, kFlagSize, kFlagSize);
    y += metaH;
    parts.height = y - rect.top() + spacing::small;
    return parts;
}

QSize CommentRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Wrapping needs a width, so 400 stands in while the option has none.
    const int width = option.rect.width() > 0 ? option.rect.width() : 400;
    // The spacing::page is the gap paint leaves above the heading text, and spacing::small the gap
    // below.
    if (m_model.isHeading(index.row()))
        return QSize(width, QFontMetrics(headingOf(option.font)).height() + spacing::page + spacing::small);
    const CommentRowParts parts = partsOf(m_model.lookAt(index.row()), QRect(0, 0, width, 0), option.font);
    return QSize(width, parts.height);
}

void CommentRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QWidget*>(option.widget);
    const ThemeColors& colors = view ? colorsOf(view) : lightColors();
    // The font and pen changes must not leak out of this row, so the early return for a heading
    // restores the painter too.
    painter->save();
    const int row = index.row();
    if (m_model.isHeading(row)) {
        painter->setFont(headingOf(option.font));
        painter->setPen(colors.primary);
        const QRect r = option.rect.adjusted(spacing::page, spacing::page, -spacing::page, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(m_model.heading(row), Qt::ElideRight, r.width()));
        painter->restore();
        return;
    }
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Selected))
        painter->fillRect(option.rect, colors.surfaceContainerHighest);
    if (option.state & QStyle::State_HasFocus) {
        // The pen is 2 wide and centred on the outline; drawing 1 pixel further in keeps the
        // stroke inside the row.
        painter->setPen(QPen(colors.primary, 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    }
    const CommentLook& look = m_model.lookAt(row);
    const CommentRowParts parts = partsOf(look, option.rect, option.font);
    const QFont small = smallOf(option.font);

    painter->setFont(boldOf(option.font));
    painter->setPen(colors.onSurface);
    painter->drawText(parts.place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(look.place, Qt::ElideRight, parts.place.width()));
    painter->setFont(small);
    painter->setPen(colors.onSurfaceVariant);
    if (!look.clock.isEmpty())
        painter->drawText(parts.clock, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, look.clock);

    painter->setFont(option.font);
    painter->setPen(colors.onSurface);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    wrap.setTextDirection(look.direction);
    wrap.setAlignment(look.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    painter->drawText(QRectF(parts.text), look.text, wrap);

    const QIcon person =
        communityIcon(look.own ? CommunityIcon::PersonFilled : CommunityIcon::Person, colors.onSurfaceVariant, kIcon);
    person.paint(painter, parts.icon);
    painter->setFont(small);
    painter->setPen(colors.onSurfaceVariant);
    painter->drawText(parts.author, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.author);
    int x = parts.author.right() + spacing::small;
    if (look.own && !look.idName.isEmpty()) {
        const int w = painter->fontMetrics().horizontalAdvance(look.idName) + 2;
        painter->drawText(QRect(x, parts.author.top(), w, parts.author.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.idName);
    } else if (!parts.tag.isNull()) {
        painter->setFont(monoOf(option.font, look.tagChosen));
        painter->setPen(look.tagChosen ? colors.primary : colors.onSurfaceVariant);
        painter->drawText(parts.tag, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, u"#"_s + look.tag.left(6));
        // The language comes next and needs the small font and the plain colour back.
        painter->setFont(small);
        painter->setPen(colors.onSurfaceVariant);
    }
    if (!parts.lang.isNull())
        painter->drawText(parts.lang, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, look.lang);
    painter->restore();
}

} // namespace qf
