#pragma once
// Tag-set files (".qftags"): some of a reader's tags with their entries, but never the entries'
// notes, written for another reader; bringing such a file in as a received set under bracketed
// names; and keeping, merging or removing a received set later. Imports go through the backup
// import, so they take the same checks and the same one transaction.

#include <functional>

#include <QSet>
#include <QString>

#include "data/user/TagSet.h"

namespace qf {

class UserStore;
struct UserTag;

class TagSetFile
{
public:
    explicit TagSetFile(UserStore& store);

    // The file's text: the chosen tags (by exact name) and their entries without notes, with the
    // cleaned sender name. Passes database errors on.
    QString exportTagSet(const QString& by, const QSet<QString>& tagNames);
    // The cleaned sender name of a file; "" for anything else, undecodable text included.
    static QString tagSetBy(const QString& text);
    // Brings the file in as a new received set named after the cleaned set name ("Shared tags"
    // when empty): each file tag becomes "name (set)" (then "name (set) 2", ...). Throws
    // QfError(Format) when the text is not such a file; nothing is written then.
    TagSet importTagSet(const QString& text, const QString& setName);

    // Each takes a position in TagSet::readAll; a position outside it does nothing.
    // Forgets the set; its tags stay under their bracketed names.
    void keepTagSet(qsizetype index);
    // Moves each received tag's entries into the own tag of its source name ("★" into the star),
    // without doubles, deletes the received tag and forgets the set.
    void mergeTagSet(qsizetype index);
    // Deletes the set's remaining tags with all their entries and forgets the set.
    void removeTagSet(qsizetype index);

private:
    using ReceivedTagStep = std::function<void(qint64 id, const UserTag& tag, const QString& source)>;
    // Runs `step` on each of the set's tags that still exists and is not built in, then forgets
    // the set.
    void settleTagSet(qsizetype index, const ReceivedTagStep& step);

    UserStore& m_store;
};

} // namespace qf
