/*
 * Passes tag, favourite and tag-set requests to the attached user store and keeps no copy of the
 * data, so each read asks the store again. Every method first fetches the store pointer and falls
 * back to an empty answer when it is null. Changes end in changed(), placed after the store call
 * so that listeners who read back at once get the new data. Taking a tag off a unit and toggling
 * the star also read the store before they write.
 */
#include "state/bookmarks/Tags.h"

#include "data/user/TagSetFile.h"
#include "data/user/UserStore.h"
#include "state/bookmarks/VerseMarks.h"

namespace qf {

Tags::Tags(std::function<void()> notify) : m_notify(std::move(notify)) {}

// Keeps only the address, so the store must outlive its use here. Nothing is sent, so listeners do
// not learn from this call that reads now have data.
void Tags::attach(UserStore& user)
{
    m_store = &user;
}

UserStore* Tags::store() const
{
    return m_store;
}

bool Tags::open() const
{
    return store() != nullptr;
}

// The signal goes out before the callback. The callback may be empty, the constructor's default,
// and calling an empty std::function would throw.
void Tags::changed()
{
    Q_EMIT tagsChanged();
    if (m_notify)
        m_notify();
}

QList<UserTag> Tags::tags() const
{
    UserStore* user = store();
    return user ? user->tags() : QList<UserTag>{};
}

QList<TaggedVerse> Tags::entries(qint64 tagId) const
{
    UserStore* user = store();
    return user ? user->taggedVerses(tagId) : QList<TaggedVerse>{};
}

bool Tags::sortDescending(qint64 tagId) const
{
    UserStore* user = store();
    return user && user->tagSortDescending(tagId);
}

// Listeners are told even when the store answers with the id of a tag that already had this name.
std::optional<qint64> Tags::createTag(const QString& name, qint64 color)
{
    UserStore* user = store();
    if (!user)
        return std::nullopt;
    const qint64 id = user->createTag(name, color);
    changed();
    return id;
}

// A refused name returns before changed(), so listeners hear only of renames that took place.
bool Tags::renameTag(qint64 tagId, const QString& name)
{
    UserStore* user = store();
    if (!user || !user->renameTag(tagId, name))
        return false;
    changed();
    return true;
}

void Tags::deleteTag(qint64 tagId)
{
    if (UserStore* user = store()) {
        user->deleteTag(tagId);
        changed();
    }
}

void Tags::setSort(qint64 tagId, const QString& sort)
{
    if (UserStore* user = store()) {
        user->setTagSort(tagId, sort);
        changed();
    }
}

void Tags::setSortDescending(qint64 tagId, bool descending)
{
    if (UserStore* user = store()) {
        user->setTagSortDescending(tagId, descending);
        changed();
    }
}

void Tags::setEntryNote(qint64 entryId, const QString& note)
{
    if (UserStore* user = store()) {
        user->setEntryNote(entryId, note);
        changed();
    }
}

// The place is passed on as given, still counted from 1; a caller holding a list index must add
// one.
void Tags::moveEntry(qint64 tagId, qint64 entryId, int place)
{
    if (UserStore* user = store()) {
        user->moveEntry(tagId, entryId, place);
        changed();
    }
}

void Tags::setOwnOrder(qint64 tagId, const QList<qint64>& entryIds)
{
    if (UserStore* user = store()) {
        user->setCustomOrder(tagId, entryIds);
        changed();
    }
}

QList<TagSet> Tags::receivedSets() const
{
    UserStore* user = store();
    return user ? TagSet::readAll(*user) : QList<TagSet>{};
}

// Sends no change, unlike the other tag-set operations below: the text is only handed back to the
// caller.
std::optional<QString> Tags::exportSet(const QString& by, const QSet<QString>& tagNames)
{
    UserStore* user = store();
    if (!user)
        return std::nullopt;
    return TagSetFile(*user).exportTagSet(by, tagNames);
}

void Tags::importSet(const QString& text, const QString& setName)
{
    if (UserStore* user = store()) {
        TagSetFile(*user).importTagSet(text, setName);
        changed();
    }
}

void Tags::keepSet(qsizetype index)
{
    if (UserStore* user = store()) {
        TagSetFile(*user).keepTagSet(index);
        changed();
    }
}

void Tags::mergeSet(qsizetype index)
{
    if (UserStore* user = store()) {
        TagSetFile(*user).mergeTagSet(index);
        changed();
    }
}

// The index counts in the list as it stands now. After removing index 1 of three sets, the one
// that was at 2 is at 1, so positions read earlier must not be reused.
void Tags::removeSet(qsizetype index)
{
    if (UserStore* user = store()) {
        TagSetFile(*user).removeTagSet(index);
        changed();
    }
}

qint64 Tags::starId() const
{
    UserStore* user = store();
    return user ? user->starId() : 0;
}

VerseSheetMarks Tags::verseMarks(LangDb& db, const Unit& unit) const
{
    UserStore* user = store();
    return user ? verseMarksOf(*user, db, unit) : VerseSheetMarks{};
}

VerseMarkChange Tags::setVerseMark(LangDb& db, const Unit& unit, qint64 tagId, bool on)
{
    VerseMarkChange change;
    UserStore* user = store();
    if (!user)
        return change;
    // The entries are copied before the deletion below, since afterwards the store could no longer
    // supply them for an undo. One range can cover several verses of the unit: with verses 16 and
    // 17, an entry for 16-18 is found twice, and the id set keeps it once.
    if (!on) {
        QSet<qint64> seen;
        for (const Ref& kjv : unit.kjv)
            for (const TaggedVerse& entry : user->marksCovering(kjv))
                if (entry.tagId == tagId && !seen.contains(entry.id)) {
                    seen.insert(entry.id);
                    change.deleted.append(entry);
                }
    }
    // The qf:: prefix is needed because this method's own name hides the free function. When the
    // tag is put on, both lists in the result stay empty.
    change.removed = qf::setVerseMark(*user, db, unit, tagId, on);
    changed();
    return change;
}

QSet<qint64> Tags::tagsOfSpans(const QList<Span>& spans) const
{
    UserStore* user = store();
    return user ? user->tagsOfSpans(spans) : QSet<qint64>{};
}

void Tags::setSpansTagged(qint64 tagId, const QList<Span>& spans, bool on)
{
    if (UserStore* user = store()) {
        user->setTaggedSpans(tagId, spans, on);
        changed();
    }
}

// The star counts as set only when every span holds it. With two of three spans starred, the first
// toggle stars all three and returns true; the next takes the star off all of them and returns
// false.
std::optional<bool> Tags::toggleStar(const QList<Span>& spans)
{
    UserStore* user = store();
    if (!user)
        return std::nullopt;
    const qint64 star = user->starId();
    const bool on = !user->tagsOfSpans(spans).contains(star);
    user->setTaggedSpans(star, spans, on);
    changed();
    return on;
}

// Takes whole entries, such as the deleted list from setVerseMark, so ranges come back as ranges
// and not as single verses.
void Tags::restoreEntries(const QList<TaggedVerse>& entries)
{
    if (UserStore* user = store()) {
        user->restoreEntries(entries);
        changed();
    }
}

QList<TaggedVerse> Tags::marksInChapter(int book, int chapter) const
{
    UserStore* user = store();
    return user ? user->marksInChapter(book, chapter) : QList<TaggedVerse>{};
}

QMap<int, QMap<qint64, int>> Tags::affinityBooks() const
{
    UserStore* user = store();
    return user ? user->affinityBooks() : QMap<int, QMap<qint64, int>>{};
}

QList<VerseMark> Tags::affinityOfBook(int book, const QList<Ref>& verses) const
{
    UserStore* user = store();
    return user ? user->affinityOfBook(book, verses) : QList<VerseMark>{};
}

bool Tags::isFavorite(const QString& kind, const QString& key) const
{
    UserStore* user = store();
    return user && user->isFavorite(kind, key);
}

QSet<QString> Tags::favoriteKeys() const
{
    UserStore* user = store();
    return user ? user->favoriteKeys() : QSet<QString>{};
}

void Tags::setFavorite(const QString& kind, const QString& key, const QString& lang, const QString& label, bool on)
{
    if (UserStore* user = store()) {
        user->setFavorite(kind, key, lang, label, on);
        changed();
    }
}

} // namespace qf
