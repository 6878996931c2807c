#pragma once
// Verse spans laid out as one paragraph with QTextLayout: lines at the Bible text's line height,
// each span's look as a text format, and hit-testing of a point back to its span through the
// layout (never a widget per word). VerseText and ParagraphText are built on it.

#include <memory>

#include <QByteArray>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include "ui/reader/text/VerseSpans.h"

class QPainter;

namespace qf {

struct ReaderLook;

class SpanLayout
{
public:
    struct Piece
    {
        int start = 0;
        int length = 0;
        int verse = 0; // which verse of a paragraph the piece belongs to
        VerseTextSpan span;
        bool styled = true; // false for plain text between spans, which takes no format
    };

    SpanLayout(const ReaderLook& look, bool rtl);

    void append(QList<VerseTextSpan> spans, int verse);
    // Gives the spans appended for `verse` the looks of `spans` (the same spans, lit anew): only
    // what the words' lights draw changes, the laid-out text stays. False when they are not the
    // same spans.
    bool relight(int verse, const QList<VerseTextSpan>& spans);
    // Plain text between spans (separators, line breaks) that belongs to `verse`.
    void appendText(const QString& text, int verse);
    // A background across [start, end) of the text (the chosen or current verse).
    void fill(int start, int end, const QColor& colour);
    int length() const { return int(m_text.size()); }

    // Lays the text out for a width; a text with the same spans and look laid out at the same width
    // before (process-wide, on the interface thread) is shared instead of laid out again.
    int layout(int width);
    // For tests: forget every shared layout.
    static void clearCache();
    // For tests: draw the dotted underlines through their tiled brush instead of copying ready-made
    // strips of dots, which must give the same pixels.
    static void setCopiedUnderlines(bool on);
    // For tests: lay the words' lights out with the text, as backgrounds of its formats, instead of
    // drawing them over the text laid out without them, which must give the same pixels.
    static void setLightsInLayout(bool on);
    int height() const { return m_laid ? m_laid->height : 0; }
    void paint(QPainter& painter, const QPointF& topLeft) const;

    // The text offset under a point (layout coordinates), -1 off the text.
    int offsetAt(const QPointF& point) const;
    // The piece under a point; null off the text.
    const Piece* pieceAt(const QPointF& point) const;
    // The first piece carrying that element key; null when none does.
    const Piece* pieceKeyed(const QString& key) const;
    // The box of a piece on its first line.
    QRectF rectOf(const Piece& piece) const;
    const QList<Piece>& pieces() const { return m_pieces; }
    const QString& text() const { return m_text; }
    // The dotted underlines of the last layout (true: a favourite's gold), for checks of the look.
    const QList<std::pair<QLineF, bool>>& underlines() const;
    // The laid-out text (shared with equal layouts); null before layout().
    const QTextLayout* textLayout() const { return m_laid ? &m_laid->layout : nullptr; }
    // The formats of the text with the words' lights, for checks of the look.
    const QList<QTextLayout::FormatRange>& formats() const { return m_looks.ranges; }

private:
    // The formats of the pieces, one range for each run of one look.
    struct Formats
    {
        QList<QTextLayout::FormatRange> ranges;
        QList<bool> lights;       // per range: its background is a word's light
        int styled = -1;          // the piece whose look made the last range
        bool backgrounds = false; // a piece has a background of its own (read aloud, a number's)
    };
    // `lights`: with the words' lights (picked, chosen, of the chosen numbers or family).
    QTextCharFormat formatOf(const VerseTextSpan& span, bool lights) const;
    void addFormat(Formats& formats, int index, bool lights) const;
    // Whether the words' lights are laid out with the text: under a verse's fill they are drawn
    // as the text layout draws a selection, the fill beneath them.
    bool lightsLaidOut() const;
    // Fills the words' lights of a text laid out without them, as the text layout fills a
    // background of its formats.
    void paintLights(QPainter& painter, const QPointF& topLeft) const;

    const ReaderLook& m_look;
    bool m_rtl = false;
    QString m_text;
    QList<Piece> m_pieces;
    Formats m_looks;  // with the lights
    Formats m_shapes; // without them: what the text is laid out with
    QList<QTextLayout::FormatRange> m_fills;
    // One text laid out at one width; shared by every layout of the same spans, look and width.
    struct Laid
    {
        QTextLayout layout;
        QList<std::pair<QLineF, bool>> underlines; // favourite: gold
        int height = 0;
    };
    std::shared_ptr<const Laid> layOut(int width) const;
    QByteArray cacheKey() const;

    std::shared_ptr<const Laid> m_laid;
    QByteArray m_key; // of the spans and the look, without the width
    int m_width = -1;
    bool m_dirty = true;
    bool m_withLights = false; // the last layout has the lights in its formats
};

} // namespace qf
