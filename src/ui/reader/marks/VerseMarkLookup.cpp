/*
 * Gathers the tag marks and comment counts of verses, keeping what it reads to answer later verses
 * from memory. of() joins tagMarks(), which matches units against the tag entries of their
 * chapters, with comments(), which sums the counts of each unit's pools.
 */
#include "ui/reader/marks/VerseMarkLookup.h"

#include <QSet>

#include "community/CommunityProtocol.h"
#include "data/scripture/LangDb.h"
#include "state/bookmarks/Tags.h"
#include "state/notes/Notes.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

QColor starGold()
{
    return lightColors().gold;
}

VerseMarkLookup::VerseMarkLookup(const Tags& tags, const Notes& notes, QColor primary)
    : m_tags(tags), m_notes(notes), m_primary(std::move(primary))
{
}

void VerseMarkLookup::loadTags()
{
    // Set before the store is tried: if it is not open, the map is empty but present, so later
    // calls do not load again. Entries then take the primary colour and m_star stays -1.
    m_tagColor.emplace();
    const Tags& tags = m_tags;
    if (!tags.open())
        return;
    // A tag's own colour is read as 32-bit ARGB with its alpha kept; a built-in tag gets the star
    // gold instead.
    for (const UserTag& tag : tags.tags())
        m_tagColor->insert(tag.id, tag.builtin ? starGold() : QColor::fromRgba(QRgb(quint32(tag.color))));
    m_star = tags.starId();
}

// The reference points into m_chapters and may dangle once another chapter is inserted, so finish
// with it before the next call.
const QList<TaggedVerse>& VerseMarkLookup::chapter(int book, int chapter)
{
    const std::pair key{book, chapter};
    auto found = m_chapters.find(key);
    if (found == m_chapters.end())
        found = m_chapters.insert(key, m_tags.marksInChapter(book, chapter));
    return *found;
}

VerseMarks VerseMarkLookup::tagMarks(const QList<Unit>& units)
{
    if (!m_tagColor)
        loadTags();
    VerseMarks marks;
    QSet<qint64> seen;
    for (const Unit& unit : units) {
        for (const Ref& kjv : unit.kjv) {
            for (const TaggedVerse& entry : chapter(kjv.book, kjv.chapter)) {
                // Both ends of the range count: an entry from 3:16 to 3:18 matches all three
                // verses, and `seen` keeps it to one mark when units for all of them are passed.
                if (entry.kind != QStringLiteral("verse") || !(entry.from <= kjv && kjv <= entry.to))
                    continue;
                if (seen.contains(entry.id))
                    continue;
                seen.insert(entry.id);
                marks.colors.append(m_tagColor->value(entry.tagId, m_primary));
                marks.stars.append(entry.tagId == m_star);
            }
        }
    }
    return marks;
}

int VerseMarkLookup::comments(LangDb& db, const Unit& unit)
{
    const Notes& notes = m_notes;
    if (!notes.communityReady())
        return 0;
    QList<Ref> covered;
    for (const PlaceText& place : db.pool(unit))
        covered.append(place.first);
    const QString lang = db.lang();
    int count = 0;
    for (const Pool& pool : notes.poolsOfUnit(unit, covered)) {
        // "john/3/16": the chapter's pools share "Bible/john/3/".
        const QString prefix = u"Bible/"_s + pool.page.left(pool.page.lastIndexOf(u'/') + 1);
        // The language is in the key because one lookup can be asked about several editions.
        const QString cacheKey = lang + u'|' + prefix;
        auto chapter = m_comments.find(cacheKey);
        if (chapter == m_comments.end())
            chapter = m_comments.insert(cacheKey, notes.commentCountsUnder(lang, prefix));
        // A pool key missing from the map adds 0.
        count += chapter->value(pool.key());
    }
    return count;
}

VerseMarks VerseMarkLookup::of(LangDb& db, const QList<Unit>& units)
{
    VerseMarks marks = tagMarks(units);
    for (const Unit& unit : units)
        marks.comments += comments(db, unit);
    return marks;
}

} // namespace qf
