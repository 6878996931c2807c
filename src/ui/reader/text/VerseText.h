#pragma once
// A verse drawn from its span model: the superscription above, then the number, the marks and the
// words, on a background when the verse is chosen or current. Taps and the pointer are resolved
// through the layout to the span under them. ParagraphText joins several verses into one.

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "ui/reader/text/SpanLayout.h"
#include "ui/reader/text/VerseSpans.h"

namespace qf {

struct ReaderLook;

class VerseText
{
public:
    VerseText(const ReaderLook& look, VerseSetup setup);
    virtual ~VerseText() = default;

    int layout(int width) { return m_layout.layout(width); }
    int height() const { return m_layout.height(); }
    void paint(QPainter& painter, const QPointF& topLeft) const { m_layout.paint(painter, topLeft); }

    // The span under a point (layout coordinates) and the verse it belongs to; null off the text.
    const SpanLayout::Piece* hit(const QPointF& point) const { return m_layout.pieceAt(point); }
    const VerseSetup& verse(int index) const { return m_verses.at(index); }
    int verseCount() const { return int(m_verses.size()); }
    // The verse lit anew: a copy with the set-ups `verses` takes for the verses `changed`, which
    // differ from their own only in the words' lights, sharing the laid-out text; null when they
    // differ in more.
    std::unique_ptr<VerseText> relit(const QList<VerseSetup>& verses, const QList<int>& changed) const;
    // Whether `other` lights the words of verse `index` as the verse is drawn now.
    bool sameLights(int index, const VerseSetup& other) const;
    // The parsed words of a verse (the superscription's when `index` counts from the offset).
    const Word* word(int verse, int index) const;
    // The box of the first span of a word of the first verse (for pointing at it).
    QRectF wordRect(int index) const;
    const SpanLayout& spans() const { return m_layout; }
    // What a screen reader says for it: each verse's whole text, one space between verses.
    QString spokenLabel() const;
    // "en.43.3.16"; "p." before it for a paragraph.
    const QString& key() const { return m_key; }

protected:
    VerseText(const ReaderLook& look, QList<VerseSetup> verses, const QSet<Ref>& lines, bool rtl);

private:
    VerseText(const VerseText&) = default;
    void build(const ReaderLook& look, const QSet<Ref>& lines);

    QList<VerseSetup> m_verses;
    QList<QList<Word>> m_words;
    QList<std::optional<QList<Word>>> m_supWords;
    SpanLayout m_layout;
    QString m_key;
};

class ParagraphText : public VerseText
{
public:
    // `lines`: the verses that begin on a new line.
    ParagraphText(const ReaderLook& look, QList<VerseSetup> verses, const QSet<Ref>& lines, bool rtl);
};

} // namespace qf
