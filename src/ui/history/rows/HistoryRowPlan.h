#pragma once
// Where each piece of a history row goes at a given width, decided without the state or a widget:
// the date column, the room for text, the title column, the title's and the right-hand column's
// line counts, the row's height and the elided lines of the title, the language line and the note.
// Pure: the same content, fonts and width give the same plan.

#include <functional>

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace qf {

struct HistoryRowContent;

// The row's fonts, already at the interface's text scale.
struct HistoryRowFonts
{
    QFont title;     // large body (in the line's language families when it has its own)
    QFont lang;      // small body: the language line and the right-hand column
    QFont date;      // small label: the date and the clock
    QFont titleBase; // the title font before the scale, as the width map keys it
    double scale = 1.0;

    // The fonts from a base font (the list's) at an interface factor.
    static HistoryRowFonts from(const QFont& base, double scale);
};

// The texts the date column is sized to, besides each row's own date and clock.
struct HistoryDateSamples
{
    QStringList texts; // a date with a year, noon, midnight, 12:59 and 23:59 as the clock writes them
};

// The lines of `text` in `font` at `width`, at most `maxLines`, the last cut with an ellipsis when
// the text runs on; `needed` is how many lines the whole text takes (counted up to maxLines + 1).
struct WrappedText
{
    QStringList lines;
    int needed = 0;
};
WrappedText wrapText(const QString& text, const QFont& font, qreal width, int maxLines);

struct HistoryRowPlan
{
    int width = 0;
    int height = 0;
    qreal dateColumn = 0;  // d
    qreal room = 0;        // r: what the text block and the right-hand column share
    qreal titleColumn = 0; // t
    int titleLines = 0;    // n: lines the title may take
    int rightLines = 0;    // m: lines of the right-hand column
    QStringList title;     // the title's lines as shown
    QString langLine;      // elided to one line; empty when none
    QStringList note;      // the plain form's note lines
    QRectF icon;
    QRectF titleRect;
    QRectF langRect;
    QRectF noteRect;
    QRectF right; // empty without a right-hand column
    QRectF end;   // the end column (plain form: the trailing control)
    QRectF link;
    QRectF date;
    QRectF clock;
};

// The date column: the widest of the samples and the row's own date and clock on one line, rounded
// up, plus 2; at least 48.
qreal historyDateColumn(const QFont& dateFont, const HistoryDateSamples& samples, const QString& date,
                        const QString& clock);

// The plan at width `width`; `titleColumn(room)` gives the title column beside a right-hand column
// (HistoryRow::columnWidthFor).
HistoryRowPlan planHistoryRow(const HistoryRowContent& row, const HistoryRowFonts& fonts, int width, qreal dateColumn,
                              const std::function<qreal(qreal room)>& titleColumn);

} // namespace qf
