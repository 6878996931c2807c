#pragma once
// One item of verses in the reading list: a single aligned row, or in prose layout a paragraph of
// rows, with the section lines that head it. The primary edition's part comes first, then one part
// per open parallel edition, side by side in equal columns or stacked.

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "ui/reader/ListRow.h"
#include "ui/reader/PlainVerseText.h"
#include "ui/reader/ReaderItems.h"

namespace qf {

struct ReaderLook;

class VerseItemRow : public ListRow
{
public:
    // `spaced`: the item gets the wider space above that a paragraph or section mark asks for.
    VerseItemRow(const ReaderLook& look, ReaderItem item, bool prose, bool spaced);

    int heightForWidth(int width) override;
    void paint(QPainter& painter, const QRect& rect) override;

    const ReaderItem& item() const { return m_item; }
    // The element keys of the shown verses ("en.43.3.16"; "p." before the first in prose).
    const QStringList& keys() const { return m_keys; }
    const QStringList& sections() const { return m_sections; }
    // The plain text of each part, primary first.
    QStringList partTexts() const;

private:
    struct Part
    {
        QString lang;
        std::vector<std::unique_ptr<PlainVerseText>> blocks;
        int height = 0;
    };

    void addPart(const QString& lang, const QList<Unit>& units, bool primary);
    PlainVerseText::Piece pieceOf(const QString& lang, const Unit& unit, bool primary, bool withLeading) const;

    const ReaderLook& m_look;
    ReaderItem m_item;
    bool m_prose = false;
    int m_above = 2;
    QStringList m_sections;
    QStringList m_keys;
    std::vector<Part> m_parts;
    int m_width = -1;
    int m_height = 0;
    int m_sectionHeight = 0;
};

} // namespace qf
