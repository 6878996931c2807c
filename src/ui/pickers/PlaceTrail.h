#pragma once
// The row of boxes that names a place as book, chapter and verse, each box tappable to choose
// that part again, and the measuring that hosts do before they build it: how wide the book box
// may be, whether the verse box still fits, how far the numbers shrink, and which form of the
// book's name fits at what size. Every measure is of one line in the bold form of the host's font;
// the two planners keep their answers in process-wide caches keyed by every input.

#include <functional>
#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qf {

struct TrailPiece
{
    QString label;
    std::function<void()> onTap; // none: not tappable, not coloured as a link
    QString key;
    QString tooltip;
    bool isBook = false;
    bool dimmed = false;      // a placeholder, in the outline colour
    bool colonBefore = false; // ":" between this piece and the one before, else an empty gap
    double fontScale = 1.0;
};

struct TrailPlan
{
    double book = 0;
    double gap = 0;
    double number = 0;
    double numberScale = 1.0;
    double numberSide = 6;
    bool verse = true;

    friend bool operator==(const TrailPlan&, const TrailPlan&) = default;
};

struct TrailFit
{
    QString label;
    double scale = 1.0;

    friend bool operator==(const TrailFit&, const TrailFit&) = default;
};

// How text is measured: the width of one line in a (bold) font, after the text scale. `tag` names
// the measurer in the cache keys, so that measurers never share answers.
struct TrailMeasure
{
    std::function<double(const QString& text, const QFont& font)> width; // default: QFontMetricsF
    double scale = 1.0;                                                  // the context's text scale
    QString tag = QStringLiteral("qt");

    double of(const QString& text, const QFont& font) const;
};

class PlaceTrail : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        QFont font;                      // the host's; drawn bold
        std::optional<QColor> boxColor;  // none: transparent
        std::optional<double> bookWidth; // none: between 72 and the room left
        std::optional<double> numberWidth;
        std::optional<double> gap; // none: the width of ":" + 4
        std::optional<double> numberSide;
        double numberScale = 1.0;
    };

    PlaceTrail(QList<TrailPiece> pieces, Look look, QWidget* parent = nullptr);

    // --- Measures (all widths in logical pixels) ---

    static QFont bold(const QFont& font);
    // The font's size in logical pixels; 14 when it has none.
    static double fontSize(const QFont& font);
    static double textWidth(const TrailMeasure& m, const QString& text, const QFont& font);
    static double widest(const TrailMeasure& m, const QFont& font);
    static double bookBoxFor(const TrailMeasure& m, const QFont& font);
    static double numberWidthFor(const TrailMeasure& m, const QFont& font);
    static double colonWidthFor(const TrailMeasure& m, const QFont& font);
    static double numbersExtentFor(const TrailMeasure& m, const QFont& font);
    // The boxes of book, chapter and verse for a width (infinite: the full trail at its own size).
    static TrailPlan planFor(const TrailMeasure& m, const QFont& font, std::optional<double> bookBox, bool compact,
                             double width);
    // The name when it fits at 85 % or more, else the first alternate that does, else the fallback
    // shrunk as far as needed (0.01 at least).
    static TrailFit fitBook(const TrailMeasure& m, const QString& name, const QStringList& alternates,
                            const QString& fallback, const QFont& font, double width);
    // The largest factor in hundredths at which the text fits `room`; none when it cannot fit at
    // `least` or more.
    static std::optional<double> sizeFor(const TrailMeasure& m, const QString& text, const QFont& font, double room,
                                         double least);

private:
    QList<TrailPiece> m_pieces;
    Look m_look;
};

} // namespace qf
