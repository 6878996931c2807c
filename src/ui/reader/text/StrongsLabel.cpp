/*
 * Builds text pieces for Strong's numbers and paints a row of them as plain text in a widget. The
 * free functions turn ids and the set of favourites into pieces; the widget keeps that list and
 * derives its accessible name, its size and its painting from it. Measuring and painting step
 * through the pieces with the same fonts and advance widths, so the two must change together or
 * text is cut off.
 */
#include "ui/reader/text/StrongsLabel.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "ui/reader/marks/VerseMarkLookup.h"

using namespace Qt::StringLiterals;

namespace qf {

QList<TextPiece> strongsIdSpan(const QString& id, const QSet<QString>& favorites)
{
    QList<TextPiece> pieces{{id, std::nullopt, false}};
    if (favorites.contains(id))
        pieces.append({u"\u2009\u2605"_s, starGold(), true});
    return pieces;
}

QList<TextPiece> strongsLabelPieces(const QString& id, const QString& text, const QSet<QString>& favorites)
{
    return strongsIdSpan(id, favorites) + QList<TextPiece>{{text, std::nullopt, false}};
}

QList<TextPiece> strongsIdsPieces(const QStringList& ids, const QSet<QString>& favorites)
{
    QList<TextPiece> pieces;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            pieces.append({u" "_s, std::nullopt, false});
        pieces += strongsIdSpan(ids.at(i), favorites);
    }
    return pieces;
}

StrongsLabel::StrongsLabel(QList<TextPiece> pieces, QWidget* parent) : QWidget(parent), m_pieces(std::move(pieces))
{
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StrongsLabel::setPieces(QList<TextPiece> pieces)
{
    m_pieces = std::move(pieces);
    setAccessibleName(text());
    // A new list can have a new width, so the parent layout must ask for sizeHint again; update
    // alone would repaint within the old box.
    updateGeometry();
    update();
}

QString StrongsLabel::text() const
{
    QString all;
    for (const TextPiece& piece : m_pieces)
        all += piece.text;
    return all;
}

QFont StrongsLabel::fontOf(const TextPiece& piece) const
{
    QFont f = font();
    if (piece.normalWeight)
        f.setWeight(QFont::Normal);
    return f;
}

QSize StrongsLabel::sizeHint() const
{
    double width = 0;
    for (const TextPiece& piece : m_pieces)
        width += QFontMetricsF(fontOf(piece)).horizontalAdvance(piece.text);
    // Rounded up with one pixel to spare: an advance of 41.2 gives a width of 43. The height comes
    // from the widget's own font.
    return {int(std::ceil(width)) + 1, int(std::ceil(QFontMetricsF(font()).height()))};
}

QSize StrongsLabel::minimumSizeHint() const
{
    return sizeHint();
}

void StrongsLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = rtl ? width() : 0;
    const double baseline = QFontMetricsF(font()).ascent();
    for (const TextPiece& piece : m_pieces) {
        const QFont f = fontOf(piece);
        const double w = QFontMetricsF(f).horizontalAdvance(piece.text);
        painter.setFont(f);
        painter.setPen(piece.color.value_or(palette().color(foregroundRole())));
        // drawText takes the left end of the text, so right to left x steps back by the piece's
        // width before drawing, and left to right it steps forward afterwards.
        if (rtl)
            x -= w;
        painter.drawText(QPointF(x, baseline), piece.text);
        if (!rtl)
            x += w;
    }
}

StrongsLabel* strongsLabel(const QString& id, const QString& text, const QSet<QString>& favorites, QWidget* parent)
{
    return new StrongsLabel(strongsLabelPieces(id, text, favorites), parent);
}

StrongsLabel* strongsIdsText(const QStringList& ids, const QSet<QString>& favorites, QWidget* parent)
{
    return new StrongsLabel(strongsIdsPieces(ids, favorites), parent);
}

} // namespace qf
