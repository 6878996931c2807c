#pragma once
// The heading that opens a chapter in the reading list: the book's name and the chapter number,
// centred between two thin rules.

#include <QString>

#include "ui/reader/ListRow.h"

namespace qf {

struct ReaderLook;

class ChapterHeadingRow : public ListRow
{
public:
    // `first`: the list's first item, which gets no space above.
    ChapterHeadingRow(const ReaderLook& look, int book, int chapter, bool first);

    int heightForWidth(int width) override;
    void paint(QPainter& painter, const QRect& rect) override;

    const QString& title() const { return m_title; }
    // "chapter-line-" with the book and chapter.
    const QString& key() const { return m_key; }

private:
    const ReaderLook& m_look;
    QString m_title;
    QString m_key;
    int m_above = 0;
};

} // namespace qf
