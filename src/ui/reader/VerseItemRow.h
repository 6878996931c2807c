#pragma once
// One item of verses in the reading list: a single aligned row, or in prose layout a paragraph of
// rows, with the section lines that head it. The primary edition's part comes first, then one part
// per open parallel edition, side by side in equal columns or stacked. Each verse is a VerseText
// (a paragraph one ParagraphText); taps and the pointer are resolved through their layouts.

#include <functional>
#include <memory>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "ui/reader/ListRow.h"
#include "ui/reader/ReaderItems.h"
#include "ui/reader/text/VerseText.h"

namespace qf {

struct ReaderLook;

class VerseItemRow : public ListRow
{
public:
    // `spaced`: the item gets the wider space above that a paragraph or section mark asks for.
    VerseItemRow(const ReaderLook& look, ReaderItem item, bool prose, bool spaced);

    // What taking the selected word of the look changed: nothing, only what the row paints, or its height.
    enum class WordShown
    {
        Same,
        Painted,
        Moved
    };
    // Takes the look's selected word in place: the verses keep everything else they were set up with.
    WordShown showWord();
    // Takes the look's selected verse in place, the same way.
    WordShown showVerse();

    int heightForWidth(int width) override;
    void paint(QPainter& painter, const QRect& rect) override;
    bool mouseEvent(QMouseEvent* event, const QPoint& local) override;
    Qt::CursorShape cursorAt(const QPoint& local) override;
    QString toolTipAt(const QPoint& local) override;
    QList<SpokenPart> spokenParts() override;

    const ReaderItem& item() const { return m_item; }
    // The element keys of the shown verses ("en.43.3.16"; "p.en.43.3.16" in prose).
    QStringList keys() const;
    const QStringList& sections() const { return m_sections; }
    // The plain text of each part, primary first.
    QStringList partTexts() const;
    // The verse block with that key and its box in the row; null when the row has none.
    const VerseText* block(const QString& key, QRect* box = nullptr) const;

private:
    struct Block
    {
        std::unique_ptr<VerseText> text;
        QRect box;       // in row coordinates, after the last layout
        QSet<Ref> lines; // in prose: the verses that begin a line
    };
    struct Part
    {
        QString lang;
        bool primary = false;
        std::vector<Block> blocks;
        int height = 0;
    };

    void addPart(const QString& lang, const QList<Unit>& units, bool primary);
    VerseSetup setupOf(const QString& lang, const Unit& unit, bool primary, bool withLeading) const;
    // Sets what the look's selected word lights in a verse of `lang`.
    void chooseWord(VerseSetup& setup, const QString& lang) const;
    // Remakes the verse texts whose set-up `change` alters (true when it did), laid out as before;
    // `lightsOnly`: the change alters only the words' lights, which the texts take in place.
    WordShown
    restyle(const std::function<bool(VerseSetup& setup, const Part& part, const VerseText& text, int index)>& change,
            bool lightsOnly);
    // The block under a point and the point in its coordinates.
    const Block* blockAt(const QPoint& local, QPointF* inside) const;

    const ReaderLook& m_look;
    ReaderItem m_item;
    bool m_prose = false;
    int m_above = 2;
    QStringList m_sections;
    QList<int> m_sectionHeights; // at m_width
    std::vector<Part> m_parts;
    int m_width = -1;
    int m_height = 0;
    std::optional<QPoint> m_pressAt;
    quint64 m_pressTime = 0; // event time of the press, ms
};

} // namespace qf
