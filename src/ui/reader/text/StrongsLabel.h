#pragma once
// Strong's numbers as text pieces with the gold star after a favourite one, and a small label
// that paints such pieces as plain text (nothing from a pack is read as markup).

#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qf {

struct TextPiece
{
    QString text;
    std::optional<QColor> color; // none: the label's own
    bool normalWeight = false;   // the star is never bold

    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

// The id, and for a favourite a thin space and "★" in gold.
QList<TextPiece> strongsIdSpan(const QString& id, const QSet<QString>& favorites);
// The id's pieces, then the text.
QList<TextPiece> strongsLabelPieces(const QString& id, const QString& text, const QSet<QString>& favorites);
// Each id's pieces, one space between ids.
QList<TextPiece> strongsIdsPieces(const QStringList& ids, const QSet<QString>& favorites);

class StrongsLabel : public QWidget
{
    Q_OBJECT

public:
    explicit StrongsLabel(QList<TextPiece> pieces, QWidget* parent = nullptr);

    void setPieces(QList<TextPiece> pieces);
    // The pieces run together.
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontOf(const TextPiece& piece) const;

    QList<TextPiece> m_pieces;
};

// A labelled Strong's number ("G25 love") and a row of several numbers.
StrongsLabel* strongsLabel(const QString& id, const QString& text, const QSet<QString>& favorites,
                           QWidget* parent = nullptr);
StrongsLabel* strongsIdsText(const QStringList& ids, const QSet<QString>& favorites, QWidget* parent = nullptr);

} // namespace qf
