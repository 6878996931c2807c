#pragma once
// The marks of verses for one build of a screen: tag colours, the star tag and each chapter's tag
// entries are read at most once and never refreshed, so a screen makes a new lookup per build.
// Store errors pass to the caller.

#include <functional>
#include <optional>
#include <utility>

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "ui/reader/marks/VerseMarks.h"

namespace qf {

class LangDb;
class Notes;
class Tags;

class VerseMarkLookup
{
public:
    // `primary`: the colour of an entry whose tag has no known colour.
    VerseMarkLookup(const Tags& tags, const Notes& notes, QColor primary);

    // The tag marks of the units over every King James verse they cover, each entry once, and the
    // community comments on them in the edition's language.
    VerseMarks of(LangDb& db, const QList<Unit>& units);
    // The tag marks alone.
    VerseMarks tagMarks(const QList<Unit>& units);
    // Comments on one unit (0 without the community engine); the pools of a chapter are read at
    // once, when the first of its verses asks.
    int comments(LangDb& db, const Unit& unit);
    // The verse entries touching a chapter (loaded on first use).
    const QList<TaggedVerse>& chapter(int book, int chapter);

private:
    void loadTags();

    const Tags& m_tags;
    const Notes& m_notes;
    QColor m_primary;
    std::optional<QHash<qint64, QColor>> m_tagColor;
    qint64 m_star = -1;
    QHash<std::pair<int, int>, QList<TaggedVerse>> m_chapters;
    // By language and chapter pool prefix ("en|Bible/john/3/"): the shown comments by pool key.
    QHash<QString, QHash<QString, int>> m_comments;
};

// The gold of the star tag everywhere.
QColor starGold();

} // namespace qf
