#pragma once
// What the user hides of other readers' comments on this device: other readers' notes as a whole
// ("show_others_notes"), single comments by entry hash ("hidden_comments") and people by
// fingerprint and person mark ("hidden_people"); and the comment counts that follow from it.
// Unreadable list settings read as empty.

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "community/CommunityStore.h"
#include "community/PageParser.h"
#include "data/records/Records.h"

namespace qf {

class Community;
class UserStore;
struct Pool;

class Hiding
{
public:
    using BookSlug = std::function<std::optional<QString>(int book)>;

    Hiding(UserStore& user, CommunityStore& store, Community& community, BookSlug bookSlug);

    // Read once from the setting (anything but "off" is on), then kept.
    bool showOthers();
    // Stores the choice, then keeps it.
    void setShowOthers(bool on);
    // Reads the setting again at the next use (after an import wrote it).
    void forgetShowOthers() { m_showOthers.reset(); }

    int hiddenCount();
    void showHiddenAgain();
    void hideCommentHere(const Comment& comment);
    // Does nothing for a comment with neither person mark nor fingerprint, or one already hidden.
    void hidePersonHere(const Comment& comment);
    bool isHiddenPerson(const Comment& comment);
    bool isHidden(const Comment& comment, const QString& poolKey);

    // What hides comments, read once for checking many in a row.
    struct Hidden
    {
        bool showOthers = true;
        QSet<QString> hashes;
        QSet<QString> people; // fingerprints and person marks
    };
    Hidden hidden();
    bool isHidden(const Comment& comment, const QString& poolKey, const Hidden& hidden);

    QList<PooledComment> shownComments(const QStringList& prefer);
    // The verse-level pools of a text unit over the King James verses it covers.
    QList<Pool> poolsOfUnit(const Unit& unit, const QList<Ref>& covered);
    int commentCount(const Unit& unit, const QString& lang, const QList<Ref>& covered);

    // A setting that holds a JSON list: its texts in order, each once, other values in their JSON
    // form; nothing when the setting is missing or not a list.
    static QStringList readList(UserStore& user, const QString& key);
    // Stores the texts as a JSON list.
    static void writeList(UserStore& user, const QString& key, const QStringList& items);

private:
    UserStore& m_user;
    CommunityStore& m_store;
    Community& m_community;
    BookSlug m_bookSlug;
    std::optional<bool> m_showOthers;
};

} // namespace qf
