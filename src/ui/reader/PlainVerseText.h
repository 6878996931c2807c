#pragma once
// One or more verses laid out as one block of plain text: each verse's number (or its own label)
// before its words, lines at the Bible text's line height, right to left when the edition is. The
// reader paints verse rows and paragraphs with it until the verse text carries its own spans.

#include <QList>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPointF;

namespace qf {

struct ReaderLook;

class PlainVerseText
{
public:
    struct Piece
    {
        QString number;       // the verse number or the label shown in its place
        QString leading;      // a small label before the number (a version label); empty for none
        QString text;         // plain words
        bool newLine = false; // starts on a new line (not for the first piece)
        bool current = false; // the selected verse
    };

    PlainVerseText(const ReaderLook& look, QList<Piece> pieces, bool rtl);

    // Lays the text out at the width; gives its height.
    int layout(int width);
    int height() const { return m_height; }
    void paint(QPainter& painter, const QPointF& topLeft) const;
    // The text as laid out, for tests and screen readers.
    const QString& text() const { return m_text; }

private:
    const ReaderLook& m_look;
    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
    QList<std::pair<int, int>> m_current; // text ranges of the selected verse
    QTextLayout m_layout;
    int m_width = -1;
    int m_height = 0;
};

} // namespace qf
