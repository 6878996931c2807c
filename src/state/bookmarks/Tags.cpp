#include "state/bookmarks/Tags.h"

#include "data/user/TagSetFile.h"
#include "data/user/UserStore.h"
#include "state/AppState.h"

namespace qf {

Tags::Tags(AppState& state) : m_state(state) {}

UserStore* Tags::store() const
{
    return m_state.user();
}

bool Tags::open() const
{
    return store() != nullptr;
}

void Tags::changed()
{
    Q_EMIT m_state.tagsChanged();
    m_state.notifyListeners();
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

std::optional<qint64> Tags::createTag(const QString& name, qint64 color)
{
    UserStore* user = store();
    if (!user)
        return std::nullopt;
    const qint64 id = user->createTag(name, color);
    changed();
    return id;
}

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

void Tags::removeSet(qsizetype index)
{
    if (UserStore* user = store()) {
        TagSetFile(*user).removeTagSet(index);
        changed();
    }
}

} // namespace qf
