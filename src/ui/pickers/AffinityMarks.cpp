/*
 * Counts marked verses per picker tile and draws the result as a row of small pieces.
 * affinityColors() fixes the order and colours, rollUp() turns marked verses into counts for each
 * tile, and an AffinityMarks widget takes one tile's counts with those colours. The widget makes
 * its child pieces once, in the constructor, and then has a fixed size, so changed counts need a
 * new widget. Both the widget and its pieces let the mouse through to the tile below.
 */
#include "ui/pickers/AffinityMarks.h"

#include <cmath>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kDot = 6;

// Used both to measure a piece and to paint it; the two must agree or the text would no longer fit
// its fixed size.
QFont markFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPixelSize(9);
    font.setWeight(QFont::Bold);
    return font;
}

QColor faded(QColor color, double opacity)
{
    // Scales the alpha the colour already has, so a half transparent colour at opacity 0.5 ends at
    // a quarter.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// One mark: a ringed dot, a count in its tag's colour, or the "+" of more marks.
class MarkPiece : public QWidget
{
public:
    MarkPiece(const QString& key, QColor color, std::optional<QString> text, QWidget* parent)
        : QWidget(parent), m_color(std::move(color)), m_text(std::move(text))
    {
        setObjectName(key);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (m_text) {
            const QFontMetricsF metrics(markFont(this));
            // Rounded up, since a width cut down to whole pixels could clip the last digit.
            setFixedSize(int(std::ceil(metrics.horizontalAdvance(*m_text))), 9);
        } else {
            setFixedSize(kDot, kDot);
        }
    }

    const std::optional<QString>& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_text) {
            painter.setFont(markFont(this));
            painter.setPen(m_color);
            painter.drawText(rect(), int(Qt::AlignCenter) | Qt::TextSingleLine, *m_text);
            return;
        }
        painter.setBrush(m_color);
        painter.setPen(QPen(faded(colorsOf(this).onSurface, 0.6), 1));
        // The half pixel inset keeps the one pixel ring inside the widget: the outline runs from
        // 0.5 to 5.5, and its stroke covers 0 to 6.
        painter.drawEllipse(QRectF(0.5, 0.5, kDot - 1, kDot - 1));
    }

private:
    QColor m_color;
    std::optional<QString> m_text;
};

} // namespace

AffinityColors affinityColors(const QList<UserTag>& tags)
{
    AffinityColors colors;
    colors.reserve(tags.size() + 1);
    for (const UserTag& tag : tags)
        colors.append({tag.id, QColor::fromRgba(tag.builtin ? fixedColor::star : QRgb(quint32(tag.color)))});
    // Being last, notes are the first to give way: with a limit of 3 and three tags that have
    // counts, they show only as the "+".
    colors.append({0, QColor::fromRgba(fixedColor::notes)});
    return colors;
}

QMap<int, TileMarks> rollUp(const QList<VerseMark>& pairs, const std::function<std::optional<Ref>(const Ref&)>& toPlace,
                            std::optional<int> chapter)
{
    QMap<int, TileMarks> tiles;
    for (const VerseMark& pair : pairs) {
        const std::optional<Ref> place = toPlace(pair.ref);
        // Only the chapter is compared and the tile key holds no book, so the pairs must all
        // belong to one book or equal numbers would be added together.
        if (!place || (chapter && place->chapter != *chapter))
            continue;
        // A missing tile or tag starts at 0 here. Two pairs of tag 5 placed at 3:16 and 3:18 give
        // {3: {5: 2}} without a chapter, and {16: {5: 1}, 18: {5: 1}} for chapter 3.
        ++tiles[chapter ? place->verse : place->chapter][pair.tagId];
    }
    return tiles;
}

AffinityMarks::AffinityMarks(const TileMarks& marks, const AffinityColors& colors, bool dots, int limit,
                             QWidget* parent)
    : QWidget(parent), m_dots(dots)
{
    setObjectName(u"affinity-marks"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QList<std::pair<qint64, QColor>> drawn;
    for (const auto& [id, color] : colors) {
        if (marks.value(id) <= 0)
            continue;
        // Tested after the count check and before adding, so "+" appears only if a further id
        // really has a count: with a limit of 3, three marked ids give no "+", a fourth does.
        if (drawn.size() == limit) {
            m_more = true;
            break;
        }
        drawn.append({id, color});
        m_ids.append(id);
    }
    if (drawn.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    auto* row = new QHBoxLayout(this);
    // The gaps are added by hand below, because the one before the "+" differs from the one
    // between counts.
    row->setSpacing(0);
    // Counts sit on a small plate; dots stand alone.
    row->setContentsMargins(dots ? 0 : 2, dots ? 0 : 1, dots ? 0 : 2, dots ? 0 : 1);
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const auto& [id, color] = drawn[i];
        if (i > 0)
            row->addSpacing(dots ? 2 : 3);
        const QString key = (dots ? u"affinity-dot-"_s : u"affinity-count-"_s) + QString::number(id);
        row->addWidget(new MarkPiece(
            key, color, dots ? std::nullopt : std::optional<QString>(QString::number(marks.value(id))), this));
    }
    if (m_more) {
        row->addSpacing(2);
        row->addWidget(new MarkPiece(u"affinity-more"_s, faded(colorsOf(this).onSurface, 0.7), u"+"_s, this));
    }
    setFixedSize(row->sizeHint());
}

// A parent paints before its children, so the plate lies beneath the counts.
void AffinityMarks::paintEvent(QPaintEvent*)
{
    if (m_dots || m_ids.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(plate, faded(colorsOf(this).surface, 0.75));
}

} // namespace qf
