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
    };

    SpanLayout(const ReaderLook& look, bool rtl);

    void append(QList<VerseTextSpan> spans, int verse);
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
    // The formats given to the layout, for checks of the look.
    const QList<QTextLayout::FormatRange>& formats() const { return m_formats; }

private:
    QTextCharFormat formatOf(const VerseTextSpan& span) const;

    const ReaderLook& m_look;
    bool m_rtl = false;
    QString m_text;
    QList<Piece> m_pieces;
    QList<QTextLayout::FormatRange> m_formats;
    QList<QTextLayout::FormatRange> m_fills;
    int m_styled = -1; // the piece whose look made the last format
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
};

} // namespace qf
