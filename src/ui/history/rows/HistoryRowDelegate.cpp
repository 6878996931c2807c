/*
 * Measures and paints the rows of a history list: day headings, full rows and plain rows. The
 * model hands over a heading text or a prepared HistoryRowContent; planFor() turns the content
 * into rectangles, from which both the height and the picture are made, so the two agree. Plans
 * are costly, so heights are cached, and in estimating mode sizeHint() answers with a one-line
 * guess until measure() has worked out the true height of a row. forget() empties these caches
 * together.
 */
#include "ui/history/rows/HistoryRowDelegate.h"

#include <cmath>

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>
#include <QTimeZone>

#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/rows/HistoryIcons.h"
#include "ui/history/rows/HistoryRow.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/history/words/HistoryWordsLine.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/text/TextDirection.h"
#include "ui/shell/text/TextScale.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A day heading's padding.
constexpr int kHeadingSide = 16;
// sizeHint() adds these pads to the text's height and paint() takes them off again, so both must
// use the same values. The larger top pad sets a heading nearer to the rows below it.
constexpr int kHeadingTop = 14;
constexpr int kHeadingBottom = 4;

// Texts that stand for the wide cases of the end column: a date in the previous year, both special
// clock words, and times with two-digit hours in the 12-hour and 24-hour forms. Measuring them up
// front gives ordinary rows one common column width.
HistoryDateSamples samplesOf(const HistoryLookups& lookups)
{
    const bool utc = lookups.fields.timesInUtc;
    const QDateTime now = shownTime(lookups.now(), utc);
    const QDate lastYear(now.date().year() - 1, 12, 28);
    const bool use24 = systemUses24Hours();
    const QString midnight = lookups.texts.t(u"app.time_midnight"_s);
    const QString noon = lookups.texts.t(u"app.time_noon"_s);
    auto clock = [&](int hour, int minute) {
        return historyClock(QLocale(), QDateTime(now.date(), QTime(hour, minute), now.timeZone()), midnight, noon,
                            use24);
    };
    return {{historyRowDate(QDateTime(lastYear, QTime(12, 0), now.timeZone()), now, deviceDateLocale()), noon, midnight,
             clock(12, 59), clock(23, 59)}};
}

// A row's identity, or its place in a model that does not tell it.
QString identityOf(const QModelIndex& index)
{
    // A model that gives no identity gets "#7" for row 7; the mark keeps it apart from an identity
    // that is the plain number 7.
    const QString identity = index.data(historyRole::identity).toString();
    return identity.isEmpty() ? u'#' + QString::number(index.row()) : identity;
}

QColor outlineOf(const ThemeColors& colors)
{
    return colors.outline.isValid() ? colors.outline : colors.onSurface;
}

} // namespace

// Draws lines that the caller has already wrapped, one line spacing apart. The height of `rect` is
// not looked at, so the caller must limit the number of lines. The pen is the caller's; the
// painter's font is changed and not put back.
void drawHistoryLines(QPainter* painter, const QStringList& lines, const QRectF& rect, const QFont& font, bool rtl)
{
    const qreal step = QFontMetricsF(font).lineSpacing();
    painter->setFont(font);
    QRectF line(rect.left(), rect.top(), rect.width(), step);
    for (const QString& text : lines) {
        // Right-to-left text of another edition keeps to the column's end; a right-to-left title
        // keeps to the start edge.
        int flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignAbsolute;
        // `rtl` speaks for the whole block, whereas otherwise the direction is read from each
        // line's text. AlignAbsolute, set above, stops Qt from swapping left and right for
        // right-to-left text, so the side chosen here is the side used.
        if (rtl)
            flags |= Qt::AlignRight | Qt::TextForceRightToLeft;
        else if (dirOf(text) == Qt::RightToLeft)
            flags |= Qt::AlignLeft | Qt::TextForceRightToLeft;
        else
            flags |= Qt::AlignLeft;
        painter->drawText(line, flags, text);
        line.translate(0, step);
    }
}

// The samples are built from m_lookups because the parameter has been moved from by then;
// m_lookups must therefore be declared before m_samples in the class. The view becomes the parent
// and deletes the delegate.
HistoryRowDelegate::HistoryRowDelegate(HistoryLookups lookups, QAbstractItemView& view)
    : QStyledItemDelegate(&view), m_lookups(std::move(lookups)), m_view(view), m_samples(samplesOf(m_lookups))
{
}

// Must be called when the font or text scale changes, since no height cache has those in its key.
// m_exact is filed by identity alone, so a new width or new content for a row calls for it too.
// The samples are rebuilt as they depend on language, zone and the current year.
void HistoryRowDelegate::forget()
{
    m_heights.clear();
    m_exact.clear();
    // No viewport is -1 wide, so the next oneLineHeight() is sure to plan anew.
    m_oneLine = {-1, 0};
    m_sampleWidths.clear();
    m_samples = samplesOf(m_lookups);
}

HistoryRowFonts HistoryRowDelegate::fontsFor(const HistoryRowContent& row) const
{
    HistoryRowFonts fonts = HistoryRowFonts::from(m_view.font(), appTextFactorOf(&m_view));
    // Both title fonts change together: planFor() sizes the column with titleBase while paint()
    // draws with title, and different families would make the text miss its column.
    if (row.titleStyle && !row.titleStyle->families.isEmpty()) {
        fonts.title.setFamilies(row.titleStyle->families);
        fonts.titleBase.setFamilies(row.titleStyle->families);
    }
    return fonts;
}

HistoryRowPlan HistoryRowDelegate::planFor(const HistoryRowContent& row, int width) const
{
    const HistoryRowFonts fonts = fontsFor(row);
    LangDb* db = m_lookups.databases.lang(row.editionLang);
    if (!db)
        db = m_lookups.reading.lang();
    // The samples are the same for every row: measured once per date font.
    const QString fontKey = fonts.date.key();
    auto samples = m_sampleWidths.constFind(fontKey);
    if (samples == m_sampleWidths.constEnd())
        samples = m_sampleWidths.insert(fontKey, historyDateColumn(fonts.date, m_samples, {}, {}));
    // The shared samples keep the dates of ordinary rows in one column. A row whose own date or
    // clock is wider still widens its own column and no other.
    const qreal dateColumn = std::max(*samples, historyDateColumn(fonts.date, {}, row.date, row.clock));
    // The planner passes in the room and gets the title column's width back. titleBase goes with
    // the scale beside it because columnWidthFor() multiplies the two itself; an already scaled
    // font would be enlarged twice.
    return planHistoryRow(row, fonts, width, dateColumn, [&](qreal room) {
        return HistoryRow::columnWidthFor(db, fonts.titleBase, fonts.scale, room);
    });
}

QFont HistoryRowDelegate::headingFont() const
{
    QFont font = m_view.font();
    font.setPointSizeF(font.pointSizeF() * appTextFactorOf(&m_view));
    font.setWeight(QFont::Medium);
    return font;
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Headings are measured exactly even in estimating mode, as one line of text costs little.
    if (index.data(historyRole::heading).isValid())
        return {m_view.viewport()->width(),
                int(std::ceil(kHeadingTop + QFontMetricsF(headingFont()).lineSpacing() + kHeadingBottom))};
    const int width = m_view.viewport()->width();
    // This branch comes before the content is read, so a view that asks for the height of a long
    // list does not make the model prepare its rows. A height found by measure() goes before the
    // guess.
    if (m_estimating) {
        if (auto found = m_exact.constFind(identityOf(index)); found != m_exact.constEnd())
            return {width, *found};
        return {width, oneLineHeight(width)};
    }
    const QVariant value = index.data(historyRole::content);
    if (!value.canConvert<HistoryRowContent>())
        return QStyledItemDelegate::sizeHint(option, index);
    return {width, rowHeight(value.value<HistoryRowContent>(), width)};
}

int HistoryRowDelegate::oneLineHeight(int width) const
{
    // A row of one short title line, as most are.
    if (m_oneLine.first == width)
        return m_oneLine.second;
    // Date and clock are a single "0", narrower than the samples, so the plan uses the common date
    // column. The result is kept for one width; a resize replaces it.
    HistoryRowContent row;
    row.title = u"M"_s;
    row.date = row.clock = u"0"_s;
    m_oneLine = {width, planFor(row, width).height};
    return m_oneLine.second;
}

bool HistoryRowDelegate::measured(const QModelIndex& index) const
{
    // Outside estimating mode sizeHint() works out real heights itself, so nothing is left to
    // measure.
    return !m_estimating || index.data(historyRole::heading).isValid() || m_exact.contains(identityOf(index));
}

// Finds a row's true height and tells whether it differs from the guess sizeHint() gave until now.
// With a guess of 40, a title wrapped to a height of 60 returns true, and a true height of 40
// returns false. A row measured before also returns false, so repeated calls are cheap.
bool HistoryRowDelegate::measure(const QModelIndex& index) const
{
    if (measured(index))
        return false;
    const int width = m_view.viewport()->width();
    const QVariant value = index.data(historyRole::content);
    const int height = value.canConvert<HistoryRowContent>() ? rowHeight(value.value<HistoryRowContent>(), width)
                                                             : oneLineHeight(width);
    // Emptied before the insert so that this row's height stays; the others go back to the guess
    // until they are measured again.
    if (m_exact.size() > 20000)
        m_exact.clear();
    m_exact.insert(identityOf(index), height);
    return height != oneLineHeight(width);
}

// The key joins the id, the width and what shapes the height: id 12 at width 400, titled "Psalm
// 3", with a right column and not plain, gives "12|400|Psalm 3|||10". A changed title thus finds
// no old height. A new field that alters the height has to join the key.
int HistoryRowDelegate::rowHeight(const HistoryRowContent& row, int width) const
{
    const QString key = QString::number(row.id) + u'|' + QString::number(width) + u'|' + row.title + u'|' +
                        row.langLine + u'|' + row.note + u'|' + QString::number(row.hasRightColumn()) +
                        QString::number(row.plain);
    if (auto found = m_heights.constFind(key); found != m_heights.constEnd())
        return *found;
    const int height = planFor(row, width).height;
    if (m_heights.size() > 4000)
        m_heights.clear();
    m_heights.insert(key, height);
    return height;
}

// Paints from back to front: swipe backing, row background, hover shade, focus ring, then icon,
// texts and end mark. Headings and rows without content are dealt with first and return early.
void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (const QVariant heading = index.data(historyRole::heading); heading.isValid()) {
        painter->save();
        painter->setPen(colorsOf(&m_view).primary);
        painter->setFont(headingFont());
        painter->drawText(option.rect.adjusted(kHeadingSide, kHeadingTop, -kHeadingSide, -kHeadingBottom),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, heading.toString());
        painter->restore();
        return;
    }
    const QVariant value = index.data(historyRole::content);
    if (!value.canConvert<HistoryRowContent>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const HistoryRowContent row = value.value<HistoryRowContent>();
    const ThemeColors& colors = colorsOf(&m_view);
    const HistoryRowFonts fonts = fontsFor(row);
    // Planned at the width the view gives, while sizeHint() uses the viewport's width. The two
    // must be equal, or text may wrap to more lines than the height allows.
    const HistoryRowPlan plan = planFor(row, option.rect.width());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Set before the swipe moves the painter, so the clip stays on the row's place and the dragged
    // content cannot spill out.
    painter->setClipRect(option.rect);
    if (m_swipeDx != 0 && m_swipeRow.isValid() && m_swipeRow == index) {
        // What lies behind a row dragged away: it goes when let go.
        QColor behind = colors.error;
        behind.setAlphaF(0.22);
        painter->fillRect(option.rect, behind);
        // The tint is laid in place and the surface on top of it after the shift: at 60 to the
        // right, a strip of 60 on the left shows the tint.
        painter->translate(m_swipeDx, 0);
        painter->fillRect(option.rect, colors.surface);
    }
    QColor background;
    // A full row that is merely selected gets no background; its primary-coloured title and its
    // tick show the state.
    if (row.current)
        background = colors.secondaryContainer.isValid() ? colors.secondaryContainer : colors.primaryContainer;
    else if (row.plain && row.selected)
        background = colors.primaryContainer;
    if (background.isValid())
        painter->fillRect(option.rect, background);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        QColor ink = colors.onSurface;
        // The stronger shade of a pressed row appears only along with hover or focus, as this
        // branch needs one of them.
        ink.setAlphaF(option.state & QStyle::State_Sunken ? 0.12 : 0.06);
        painter->fillRect(option.rect, ink);
    }
    if (option.state & QStyle::State_HasFocus) {
        // The line the keyboard stands on: the hover shade alone is too faint to find.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and straddles its path, so an inset of 1 keeps the whole stroke inside
        // the clip.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
    }
    // The plan's rectangles count from the row's top left corner. This adds to a swipe's shift, so
    // the content moves with the dragged surface.
    painter->translate(option.rect.topLeft());

    const QColor iconColor = row.lit() ? colors.primary : colors.onSurfaceVariant;
    historyKindIcon(row.kind, iconColor, 24).paint(painter, plan.icon.toAlignedRect());

    // In a plain row being lit colours the icon alone; the title stays in the normal text colour.
    painter->setPen(row.lit() && !row.plain ? colors.primary : colors.onSurface);
    drawHistoryLines(painter, plan.title, plan.titleRect, fonts.title, false);

    const QColor outline = outlineOf(colors);
    painter->setPen(outline);
    if (row.plain) {
        painter->setPen(colors.onSurfaceVariant);
        drawHistoryLines(painter, plan.note, plan.noteRect, fonts.lang, false);
    } else if (!plan.langLine.isEmpty()) {
        drawHistoryLines(painter, {plan.langLine}, plan.langRect, fonts.lang, false);
    }

    if (!row.plain && !plan.right.isEmpty())
        paintRightColumn(painter, row, plan, fonts, row.words ? outline : colors.onSurfaceVariant);

    switch (row.trailing) {
    case HistoryTrailing::Link:
        shellIcon(ShellIcon::Link, colors.onSurfaceVariant, 20)
            .paint(painter, QRectF(plan.link.center() - QPointF(10, 10), QSizeF(20, 20)).toAlignedRect());
        break;
    case HistoryTrailing::Tick:
    case HistoryTrailing::Ticked: {
        // The tick box takes the link button's place, centred on the same point: 18 wide, hence 9
        // to each side. The points of the tick below count from the box's corner.
        const QRectF box(plan.link.center() - QPointF(9, 9), QSizeF(18, 18));
        const bool ticked = row.trailing == HistoryTrailing::Ticked;
        painter->setPen(QPen(ticked ? colors.primary : colors.onSurfaceVariant, 2));
        painter->setBrush(ticked ? colors.primary : QColor(Qt::transparent));
        painter->drawRoundedRect(box, 2, 2);
        if (ticked) {
            painter->setPen(QPen(colors.onPrimary, 2));
            painter->drawPolyline(QPolygonF{box.topLeft() + QPointF(4, 9), box.topLeft() + QPointF(7.5, 12.5),
                                            box.topLeft() + QPointF(14, 5.5)});
        }
        break;
    }
    case HistoryTrailing::Nothing:
        break;
    }

    if (!row.plain) {
        painter->setPen(outline);
        painter->setFont(fonts.date);
        painter->drawText(plan.date, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.date);
        painter->drawText(plan.clock, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.clock);
    }
    painter->restore();
}

// Fills the right column with the first of these that applies: a search snippet, the first words,
// or a word study. The text is wrapped here, not in the plan, but to the plan's line count, so it
// stays within the planned height.
void HistoryRowDelegate::paintRightColumn(QPainter* painter, const HistoryRowContent& row, const HistoryRowPlan& plan,
                                          const HistoryRowFonts& fonts, const QColor& color) const
{
    QFont font = fonts.lang;
    if (row.words && row.rightStyle && !row.rightStyle->families.isEmpty())
        font.setFamilies(row.rightStyle->families);
    painter->setPen(color);
    if (row.words && !row.snippet.isEmpty()) {
        drawHistoryLines(painter, wrapText(row.snippet, font, plan.right.width(), plan.rightLines).lines, plan.right,
                         font, row.rightRtl);
        return;
    }
    if (row.words) {
        const HistoryWordsLine line{*row.words, plan.rightLines};
        const HistoryWordsLine::Look look = line.look(m_lookups.words, true);
        // While the look shows something other than words, the column stays blank and the row
        // keeps its height.
        if (look.shows == HistoryWordsLine::Shows::Words)
            drawHistoryLines(painter, wrapText(look.words.text, font, plan.right.width(), plan.rightLines).lines,
                             plan.right, font, look.words.rtl);
        return;
    }
    // A word study: the word in weight 600, then its glosses.
    const QString glosses = row.glosses.join(u"  ·  "_s);
    QString text = row.word;
    if (!row.word.isEmpty() && !glosses.isEmpty())
        text += u"  "_s;
    text += glosses;
    const WrappedText wrapped = wrapText(text, font, plan.right.width(), plan.rightLines);
    QFont bold = font;
    // The word is in the line's own language and takes that language's fonts; the glosses stay in
    // the list's font.
    if (row.titleStyle && !row.titleStyle->families.isEmpty())
        bold.setFamilies(row.titleStyle->families);
    bold.setWeight(QFont::DemiBold);
    const qreal step = QFontMetricsF(font).lineSpacing();
    // Counts the characters of the word still to be drawn in bold. For "son of" it starts at 6; if
    // the line breaks after "son", 3 are drawn, then 3 + 1 are taken off for the line and the
    // space lost at the break, leaving 2 for "of".
    qsizetype wordLeft = row.word.size();
    QPointF at = plan.right.topLeft();
    for (const QString& line : wrapped.lines) {
        QRectF rect(at, QSizeF(plan.right.width(), step));
        // Once the word is done the count turns negative; the lower limit of 0 then makes the bold
        // part empty and the line is drawn wholly in the normal font.
        const QString boldPart = line.left(std::max<qsizetype>(0, std::min(wordLeft, line.size())));
        if (!boldPart.isEmpty()) {
            painter->setFont(bold);
            painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, boldPart);
            // The rest of the line starts where the bold text ends, measured in the bold font
            // because its letters are of another width.
            rect.setLeft(rect.left() + QFontMetricsF(bold).horizontalAdvance(boldPart));
        }
        painter->setFont(font);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.mid(boldPart.size()));
        wordLeft -= line.size() + 1;
        at.ry() += step;
    }
}

} // namespace qf
