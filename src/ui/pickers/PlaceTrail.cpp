/*
 * Plans and builds a row of rounded boxes naming a place, shrinking or dropping parts as room runs
 * out. planFor splits a width between the book, the gaps and the numbers, and fitBook picks the
 * name and its size for the book's share; the results come back in through Look and the pieces.
 * Both planners rest on sizeFor, which measures through TrailMeasure, and keep answers in static
 * hashes without a lock, so calls belong on one thread.
 */
#include "ui/pickers/PlaceTrail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kLeastBook = 36;
constexpr double kDefaultSide = 6;

// Sets 0.75 points per pixel, the ratio fontSize undoes, so sizes survive the round trip; the
// floor of 0.01 keeps the size positive, as Qt requires.
QFont atSize(const QFont& font, double pixels)
{
    QFont out = font;
    out.setPointSizeF(std::max(0.01, pixels) * 0.75);
    return out;
}

QString num(double value)
{
    if (std::isinf(value))
        return u"inf"_s;
    if (std::isnan(value))
        return u"nan"_s;
    return QString::number(value, 'g', 12);
}

// Names the measurer, text scale, size and families. Weight is left out because the measures set
// bold themselves. The control character between fields stops neighbouring values from running
// together into the same key.
QString styleKey(const TrailMeasure& m, const QFont& font)
{
    return m.tag + u'\x01' + num(m.scale * 100) + u'\x01' + num(PlaceTrail::fontSize(font)) + u'\x01' + font.family() +
           u'\x01' + font.families().join(u',');
}

template <typename T> void remember(QHash<QString, T>& cache, int limit, const QString& key, const T& value)
{
    // Emptied whole when full, so a long run cannot grow it without end.
    if (cache.size() > limit)
        cache.clear();
    cache.insert(key, value);
}

// The most a piece's text keeps from the box's border when the box has room.
constexpr double kRoomySide = 8;

// One box of the trail.
class TrailBox : public QAbstractButton
{
public:
    TrailBox(const TrailPiece& piece, const PlaceTrail::Look& look, QWidget* parent)
        : QAbstractButton(parent), m_piece(piece), m_look(look)
    {
        setObjectName(piece.key);
        setText(piece.label);
        if (!piece.tooltip.isEmpty())
            setToolTip(piece.tooltip);
        setCursor(piece.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setEnabled(true);
        m_font = PlaceTrail::bold(look.font);
        // The piece's own fontScale sizes a box; numberScale of the look reaches the colons alone,
        // so shrinking the numbers means setting both.
        if (piece.fontScale != 1.0)
            m_font = atSize(m_font, PlaceTrail::fontSize(m_font) * piece.fontScale);
        // These margins pair with the measures: 2 a side is the 4 that fitBook and bookBoxFor
        // allow, 6 a side the 12 in numberWidthFor.
        const double side = piece.isBook ? 2 : look.numberSide.value_or(kDefaultSide);
        m_side = side;
        if (piece.isBook && look.bookWidth)
            setFixedWidth(int(std::ceil(*look.bookWidth)));
        else if (!piece.isBook && look.numberWidth)
            setFixedWidth(int(std::ceil(*look.numberWidth)));
        else
            setMinimumWidth(piece.isBook ? 72 : 36);
        setMinimumHeight(44);
        setSizePolicy(piece.isBook && !look.bookWidth ? QSizePolicy::Preferred : QSizePolicy::Fixed,
                      QSizePolicy::Expanding);
        if (piece.onTap)
            connect(this, &QAbstractButton::clicked, this, [tap = piece.onTap] { tap(); });
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * m_side)), 44};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& colors = colorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius::box, radius::box);
        if (m_look.boxColor)
            painter.fillPath(box, *m_look.boxColor);
        if (m_piece.onTap && (underMouse() || isDown())) {
            QColor hover = colors.onSurface;
            hover.setAlpha(isDown() ? 40 : 20);
            painter.fillPath(box, hover);
        }
        if (hasFocus()) {
            // Reached with Tab: the border two wide in the text colour, as round the bar's icons.
            QPainterPath ring;
            ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius::box, radius::box);
            painter.setPen(QPen(colors.onSurface, 2));
            painter.drawPath(ring);
        } else {
            painter.setPen(colors.outline);
            painter.drawPath(box);
        }
        painter.setFont(m_font);
        painter.setPen(m_piece.dimmed ? colors.outline : m_piece.onTap ? colors.primary : colors.onSurface);
        // The planned margin is the least; where the box has room to spare the text keeps up to 8
        // from its border instead of touching it.
        const QFontMetricsF metrics(m_font);
        const double spare = (width() - metrics.horizontalAdvance(text())) / 2;
        // In a book box 100 wide, text of 70 leaves 15 a side, cut to 8; text of 99 leaves 0.5,
        // raised to 2. The upper bound is never below m_side, since std::clamp needs its bounds in
        // order.
        const double side = std::clamp(spare, m_side, std::max(m_side, kRoomySide));
        // The far side gives up just the planned margin, so the roomier start does not cause a
        // text that fits to be elided.
        const QRectF inner = QRectF(rect()).adjusted(side, 0, -m_side, 0);
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, inner.width());
        painter.drawText(inner, int(Qt::AlignVCenter | Qt::AlignLeading) | Qt::TextSingleLine, shown);
    }
    void enterEvent(QEnterEvent* event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    TrailPiece m_piece;
    PlaceTrail::Look m_look;
    QFont m_font;
    double m_side = kDefaultSide;
};

} // namespace

// The callback receives a font already multiplied by scale and must not apply it again.
double TrailMeasure::of(const QString& text, const QFont& font) const
{
    const QFont scaled = atSize(font, PlaceTrail::fontSize(font) * scale);
    return width ? width(text, scaled) : QFontMetricsF(scaled).horizontalAdvance(text);
}

QFont PlaceTrail::bold(const QFont& font)
{
    QFont out = font;
    out.setWeight(QFont::Bold);
    return out;
}

// Pixel size wins; otherwise points are turned into pixels at 0.75 each, so 12 points give 16.
double PlaceTrail::fontSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    if (font.pointSizeF() > 0)
        return font.pointSizeF() / 0.75;
    return 14;
}

double PlaceTrail::textWidth(const TrailMeasure& m, const QString& text, const QFont& font)
{
    return m.of(text, bold(font));
}

double PlaceTrail::widest(const TrailMeasure& m, const QFont& font)
{
    return std::max(textWidth(m, u"1 Thessalonians"_s, font), textWidth(m, u"Song of Solomon"_s, font));
}

double PlaceTrail::bookBoxFor(const TrailMeasure& m, const QFont& font)
{
    return std::max(widest(m, font) + 4, 72.0);
}

// Room for three digits and 6 on either side: 888 at 30 wide gives 42, while at 20 the floor of 36
// applies.
double PlaceTrail::numberWidthFor(const TrailMeasure& m, const QFont& font)
{
    return std::max(textWidth(m, u"888"_s, font) + 12, 36.0);
}

double PlaceTrail::colonWidthFor(const TrailMeasure& m, const QFont& font)
{
    return textWidth(m, u":"_s, font) + 4;
}

double PlaceTrail::numbersExtentFor(const TrailMeasure& m, const QFont& font)
{
    const double colon = colonWidthFor(m, font);
    return colon + 2 * numberWidthFor(m, font) + colon;
}

// Starts from a proportional guess, then measures again at that size, because glyph widths need
// not shrink in exact step with the font. Room 101.5 and a text 110 wide give fit 100 and 100 /
// 110 = 0.909, cut to 0.90; should that still be too wide, 0.89 is next, for six tries at most.
std::optional<double> PlaceTrail::sizeFor(const TrailMeasure& m, const QString& text, const QFont& font, double room,
                                          double least)
{
    const double fit = room - 1.5;
    const double w = textWidth(m, text, font);
    if (w <= fit)
        return 1.0;
    if (w <= 0 || fit <= 0)
        return std::nullopt;
    double s = std::floor(fit / w * 100) / 100;
    const double size = fontSize(font);
    // The 1e-9 lets a factor equal to least pass despite floating-point error.
    for (int tries = 0; tries < 6 && s >= least - 1e-9; ++tries) {
        if (textWidth(m, text, atSize(font, size * s)) <= fit)
            return s;
        s = (std::round(s * 100) - 1) / 100;
    }
    return std::nullopt;
}

TrailFit PlaceTrail::fitBook(const TrailMeasure& m, const QString& name, const QStringList& alternates,
                             const QString& fallback, const QFont& font, double width)
{
    static QHash<QString, TrailFit> fits;
    // The width enters with one decimal, so widths that round alike share the first answer worked
    // out. The alternates have a separator of their own, which keeps the list apart from the
    // fallback.
    const QString key = name + u'\x01' + alternates.join(u'\x02') + u'\x01' + fallback + u'\x01' +
                        QString::number(width, 'f', 1) + u'\x01' + styleKey(m, font);
    if (auto found = fits.constFind(key); found != fits.constEnd())
        return *found;
    const double room = width - 4;
    TrailFit fit;
    bool found = false;
    for (const QString& candidate : QStringList{name} + alternates) {
        if (const std::optional<double> s = sizeFor(m, candidate, font, room, 0.85)) {
            fit = {candidate, *s};
            found = true;
            break;
        }
    }
    // The fallback is taken at whatever size fits, and at 0.01 when sizeFor finds none, so there
    // is a result even for no width.
    if (!found)
        fit = {fallback, sizeFor(m, fallback, font, room, 0.01).value_or(0.01)};
    remember(fits, 600, key, fit);
    return fit;
}

// Tries three layouts in turn. With colon 8 and number 40, width 200 leaves 200 - 96 = 104 for the
// book and keeps the verse. Width 120 leaves 24, under 36, so the verse goes and the book gets 120
// - 48 = 72. When compact, the verse stays instead and all parts shrink by 120 / 132 = 0.91.
TrailPlan PlaceTrail::planFor(const TrailMeasure& m, const QFont& font, std::optional<double> bookBox, bool compact,
                              double width)
{
    static QHash<QString, TrailPlan> plans;
    const QString key = num(width) + u'\x01' + (bookBox ? num(*bookBox) : u"-"_s) + u'\x01' +
                        (compact ? u"1"_s : u"0"_s) + u'\x01' + styleKey(m, font);
    if (auto found = plans.constFind(key); found != plans.constEnd())
        return *found;
    const double number = numberWidthFor(m, font);
    const double colon = colonWidthFor(m, font);
    // Replaced only after the key is built, so the answer is stored under the width asked for. The
    // sum makes the book's share come out as its whole box.
    if (!std::isfinite(width))
        width = bookBox.value_or(bookBoxFor(m, font)) + 2 * colon + 2 * number;
    auto capped = [&bookBox](double book) { return bookBox ? std::min(book, *bookBox) : book; };
    TrailPlan plan;
    if (const double e = width - 2 * colon - 2 * number; e >= kLeastBook) {
        plan = {capped(e), colon, number, 1.0, kDefaultSide, true};
    } else if (const double f = width - colon - number; !compact && f >= kLeastBook) {
        plan = {capped(f), colon, number, 1.0, kDefaultSide, false};
    } else {
        const double k = compact ? 2 : 1;
        const double s = std::clamp(width / (k * (colon + number) + kLeastBook), 0.0, 1.0);
        // The digits are fitted to the shrunken box less its shrunken margins, so their factor is
        // found apart from s.
        const double numberScale = sizeFor(m, u"888"_s, font, number * s - 2 * (kDefaultSide * s), 0.01).value_or(0.01);
        plan = {capped(kLeastBook * s), colon * s, number * s, numberScale, kDefaultSide * s, compact};
    }
    remember(plans, 200, key, plan);
    return plan;
}

PlaceTrail::PlaceTrail(QList<TrailPiece> pieces, Look look, QWidget* parent)
    : QWidget(parent), m_pieces(std::move(pieces)), m_look(std::move(look))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QFont boldFont = bold(m_look.font);
    const double gap = m_look.gap.value_or(QFontMetricsF(boldFont).horizontalAdvance(u":"_s) + 4);
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        const TrailPiece& piece = m_pieces[i];
        if (i > 0) {
            auto* between = new QLabel(piece.colonBefore ? u":"_s : QString(), this);
            between->setObjectName((piece.colonBefore ? u"trail-colon-"_s : u"trail-gap-"_s) + QString::number(i));
            between->setAlignment(Qt::AlignCenter);
            between->setFixedWidth(int(std::ceil(gap)));
            QFont colonFont = boldFont;
            if (m_look.numberScale != 1.0)
                colonFont = atSize(colonFont, fontSize(colonFont) * m_look.numberScale);
            between->setFont(colonFont);
            QPalette p = between->palette();
            p.setColor(QPalette::WindowText, colorsOf(this).primary);
            between->setPalette(p);
            between->setAccessibleName(QString());
            row->addWidget(between);
        }
        row->addWidget(new TrailBox(piece, m_look, this), piece.isBook && !m_look.bookWidth ? 1 : 0);
    }
    // Maximum lets the trail be squeezed below its size hint but not stretched past it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace qf
