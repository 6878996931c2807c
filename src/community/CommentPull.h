#pragma once
// Bringing other readers' comments (and the user's own, once the site holds them) into the comment
// cache: the comments index and the per-book files whose stamp changed, the site's HTML pages as
// the fallback when the index cannot be had, the scheduled check with its one-time repair, and the
// reconcile that brings outbox notes and pending edits in line with what the cache now shows.
// Everything from the site is untrusted: a bad answer fails its book or the pull, never the program.

#include <functional>
#include <optional>

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/Result.h"

namespace qf {

class Community;
class CommunityStore;
class UserStore;
struct OutboxNote;

struct PullReport
{
    bool skipped = false;
    bool indexOk = true;
    int files = 0;
    int pages = 0;
    std::optional<QString> error; // "no connection" when the index got no answer
    QSet<QString> failed;         // book keys (language "/" book slug)

    bool operator==(const PullReport&) const = default;
};

class CommentPull : public QObject
{
    Q_OBJECT

public:
    // `showOthers` says whether other readers' notes are on. Callbacks are dropped when the
    // CommentPull is gone before an answer comes.
    CommentPull(UserStore& user, CommunityStore& store, Community& community, std::function<bool()> showOthers,
                QObject* parent = nullptr);

    // Unexpected errors (not network or format failures) reach `done` as a failure.
    void pull(const QStringList& langs, const QSet<QString>& force, bool mine,
              std::function<void(Result<PullReport>)> done);
    void refreshPlace(const QString& lang, const QString& page, const QStringList& books, const QStringList& further,
                      bool mine, std::function<void(Result<bool>)> done);
    void pullPage(const QString& lang, const QString& page, std::function<void(Result<bool>)> done);
    void check(const QStringList& langs, std::function<void(Result<PullReport>)> done);
    bool repairDone();

    void reconcile();
    void rememberSentNotes();
    void linkImportedNotes();
    void carryHiddenPeople();

    // The time-out of one request (15 s).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    bool sentToThisSite(const OutboxNote& note) const;
    void pagesInTurn(QStringList pages, std::function<void(int)> done);

    UserStore& m_user;
    CommunityStore& m_store;
    Community& m_community;
    std::function<bool()> m_showOthers;
    int m_timeoutMs = 15000;
};

} // namespace qf
