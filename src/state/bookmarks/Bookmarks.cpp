/*
 * Serves the bookmark operations and the walk through a tag's verses, sending bookmarksChanged and
 * notifying the host as they change. It can be used before attach gives it a store: until then
 * reads give empty results and changes do nothing. Operations write the store row first, then the
 * cached active bookmark, then tell of the change. A walk is a list of tagged verses held in
 * memory; walkTo moves along it and opens the next verse the current edition has.
 */
#include "state/bookmarks/Bookmarks.h"

#include <exception>

#include <QStringList>

#include "data/scripture/LangDb.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "state/reading/LocationCode.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kActiveKey = u"active_bookmark"_s;

} // namespace

Bookmarks::Bookmarks(PlaceSource& places, BookmarkHost host) : m_places(places), m_host(std::move(host)) {}

void Bookmarks::attach(UserStore& user)
{
    m_store = &user;
}

std::optional<qint64> Bookmarks::activeBookmark()
{
    if (!m_store)
        return std::nullopt;
    readActiveBm();
    return m_activeBm;
}

bool Bookmarks::bookmarkEngaged()
{
    if (!m_store)
        return false;
    readActiveBm();
    return m_activeBm && m_activeEngaged;
}

void Bookmarks::readActiveBm()
{
    // Returns before m_activeRead is set, so a call made too early doesn't use up the one read;
    // the setting is still read once a store is attached.
    if (!m_store)
        return;
    if (m_activeRead)
        return;
    m_activeRead = true;
    const QString text = m_store->setting(kActiveKey).value_or(QString());
    bool ok = false;
    // The part before the first dot is the id: "12.on" gives 12. Empty text gives no number, hence
    // no row and no active bookmark.
    const qint64 id = text.split(QLatin1Char('.')).first().toLongLong(&ok);
    const std::optional<BookmarkRow> row = ok ? m_store->bookmarkRow(id) : std::nullopt;
    m_activeBm = row ? std::optional<qint64>(row->id) : std::nullopt;
    m_activeFlow = row ? row->flow : true;
    m_activeEngaged = row && text.endsWith(u".on"_s);
}

// Sole writer of the stored active bookmark. The row is fetched first, so a gone id is stored as
// an empty string, and flow and code come from the store and not from the caller.
void Bookmarks::setActiveBm(std::optional<qint64> id, bool engaged)
{
    if (!m_store)
        return;
    const std::optional<BookmarkRow> row = id ? m_store->bookmarkRow(*id) : std::nullopt;
    m_activeRead = true;
    m_activeBm = row ? std::optional<qint64>(row->id) : std::nullopt;
    m_activeFlow = row ? row->flow : true;
    m_activeEngaged = row && engaged;
    // Holds the code last written for an engaged bookmark; followBookmark compares against it to
    // skip repeated writes. Disengaging empties it.
    m_followedCode = row && engaged ? std::optional<QString>(row->code) : std::nullopt;
    m_store->setSetting(kActiveKey, row ? QString::number(row->id) + (engaged ? u".on"_s : QString()) : QString());
}

void Bookmarks::disengageQuiet()
{
    if (!m_store)
        return;
    readActiveBm();
    if (m_activeBm && m_activeEngaged)
        setActiveBm(m_activeBm, false);
}

void Bookmarks::followBookmark(const QString& code)
{
    // m_activeRead becomes true only in methods that have already found a store, so this test also
    // stands for the missing null check on m_store.
    if (!m_activeRead || !m_activeBm || !m_activeEngaged || !m_activeFlow)
        return;
    if (m_followedCode == code)
        return;
    m_followedCode = code;
    m_store->setBookmarkCode(*m_activeBm, code);
    changed();
}

// Gives 0 when there is no store. The new bookmark has flow on and is engaged at once, so it
// follows the reader from the next step.
qint64 Bookmarks::newBookmarkHere(const Ref& ref)
{
    if (!m_store)
        return 0;
    const qint64 id = m_store->addBookmark(m_places.locationCodeAt(ref), QString(), true);
    setActiveBm(id, true);
    changed();
    return id;
}

void Bookmarks::moveBookmarkHere(qint64 id, const Ref& ref)
{
    if (!m_store)
        return;
    if (!m_store->bookmarkRow(id))
        return;
    // The row must hold the new code before setActiveBm reads it back as the followed one.
    m_store->setBookmarkCode(id, m_places.locationCodeAt(ref), true);
    setActiveBm(id, true);
    changed();
}

void Bookmarks::undoBookmarkMove(qint64 id, const QString& code)
{
    if (!m_store)
        return;
    if (!m_store->bookmarkRow(id))
        return;
    m_store->setBookmarkCode(id, code);
    // Stops the following first, so the next step of the reader doesn't overwrite the code just
    // put back.
    disengageQuiet();
    bookmarkChanged(id);
}

bool Bookmarks::goToBookmark(qint64 id)
{
    if (!m_store)
        return false;
    const std::optional<BookmarkRow> row = m_store->bookmarkRow(id);
    // The place is opened before the bookmark is engaged, since arriving disengages whichever is
    // active. If the code can't be opened, the use time and the active bookmark stay as they were.
    if (!row || !m_places.goToCode(row->code))
        return false;
    m_store->touchBookmark(id);
    setActiveBm(id, true);
    changed();
    return true;
}

// Common ending for changes made to a row from outside the reading flow. An active bookmark keeps
// its engaged state and takes over the row's flow; one whose row is gone is cleared. The signal
// goes out for an inactive bookmark too, as lists show them all.
void Bookmarks::bookmarkChanged(qint64 id)
{
    if (!m_store)
        return;
    readActiveBm();
    if (m_activeBm == id) {
        if (const std::optional<BookmarkRow> row = m_store->bookmarkRow(id))
            m_activeFlow = row->flow;
        else
            setActiveBm(std::nullopt, false);
    }
    changed();
}

void Bookmarks::setBookmarkFlow(qint64 id, bool flow)
{
    if (!m_store)
        return;
    m_store->setBookmarkFlow(id, flow);
    // An unread active bookmark is empty here and needs no update: its flow comes from the row
    // when it is read.
    if (m_activeBm == id)
        m_activeFlow = flow;
    changed();
}

QList<BookmarkRow> Bookmarks::bookmarkRows() const
{
    return m_store ? m_store->bookmarkRows() : QList<BookmarkRow>();
}

std::optional<BookmarkRow> Bookmarks::bookmarkRow(qint64 id) const
{
    return m_store ? m_store->bookmarkRow(id) : std::nullopt;
}

// Unlike newBookmarkHere, this doesn't make the new bookmark the active one. Gives 0 without a
// store.
qint64 Bookmarks::saveBookmark(const QString& code, const QString& label)
{
    if (!m_store)
        return 0;
    const qint64 id = m_store->addBookmark(code, label);
    bookmarkChanged(id);
    return id;
}

void Bookmarks::renameBookmark(qint64 id, const QString& label)
{
    if (!m_store)
        return;
    m_store->renameBookmark(id, label);
    bookmarkChanged(id);
}

bool Bookmarks::deleteBookmark(qint64 id)
{
    if (!m_store)
        return false;
    // The row goes first, so bookmarkChanged finds it missing and drops it as the active bookmark.
    // The result true means only that there was a store, not that the id existed.
    m_store->deleteBookmark(id);
    bookmarkChanged(id);
    return true;
}

void Bookmarks::restoreBookmark(const BookmarkRow& row)
{
    if (!m_store)
        return;
    // Goes on with the id the store returns, not with row.id. A bookmark that was active when
    // deleted comes back inactive, because the deletion cleared that setting.
    const qint64 id = m_store->restoreBookmark(row.id, row.ts, row.code, row.label, row.color, row.flow, row.used);
    bookmarkChanged(id);
}

bool Bookmarks::bookmarkBarOpen()
{
    // The closed state given here isn't cached, so the stored one is still read once there is a
    // store.
    if (!m_store)
        return false;
    if (!m_bookmarkBar)
        m_bookmarkBar = m_store->setting(Setting::BookmarkBar) == u"1"_s;
    return *m_bookmarkBar;
}

void Bookmarks::setBookmarkBar(bool open)
{
    if (!m_store)
        return;
    if (open == bookmarkBarOpen())
        return;
    m_bookmarkBar = open;
    m_store->setSetting(Setting::BookmarkBar, open ? u"1"_s : u"0"_s);
    Q_EMIT bookmarksChanged();
    m_host.notify();
}

// Takes one of three ways: an anchor becomes a bookmark; a first settling with no bookmarks makes
// one at the current place; a first settling with some picks the first row if none is active. None
// of them engages the bookmark.
void Bookmarks::settleBookmarks()
{
    if (!m_store)
        return;
    bool settled = false;
    try {
        const std::optional<QString> anchorText = m_store->setting(Setting::Anchor);
        const std::optional<Anchor> anchor = UserStore::parseAnchor(anchorText);
        const bool first = !m_store->setting(Setting::BookmarksMoved).has_value();
        if (anchor) {
            const qint64 id = bookmarkAtKjv(anchor->ref, m_host.t(u"app.bm_anchor_name"_s), false);
            QString moved = *anchorText;
            if (moved.endsWith(u".auto"_s))
                moved.chop(5);
            m_store->setSetting(Setting::AnchorMoved, moved);
            // m_activeBm is empty until read, so the test below would otherwise replace a stored
            // active bookmark.
            readActiveBm();
            if (!m_activeBm || first)
                setActiveBm(id, false);
            settled = true;
        } else if (first && m_store->bookmarkRows().isEmpty()) {
            const qint64 id = bookmarkAtKjv(startKjv(), QString(), true);
            setActiveBm(id, false);
            settled = true;
        } else if (first) {
            readActiveBm();
            if (!m_activeBm) {
                const QList<BookmarkRow> rows = m_store->bookmarkRows();
                if (!rows.isEmpty())
                    setActiveBm(rows.first().id, false);
            }
        }
        // Removing the anchor keeps the next start from turning it into a second bookmark; text
        // that couldn't be parsed goes as well.
        if (anchorText && !anchorText->isEmpty())
            m_store->clearSetting(Setting::Anchor);
        // Comes after all other writes, so an error before it leaves the next start to settle as a
        // first one again.
        if (first)
            m_store->setSetting(Setting::BookmarksMoved, u"1"_s);
    } catch (const std::exception&) {
        // Settling is tidying: a failure leaves the bookmarks as they were and is tried next start.
    }
    if (settled)
        Q_EMIT bookmarksChanged();
}

// A unit may stand for several King James verses; the first is taken. Without an edition or a
// matching unit the native numbers are used as they are, with verse 1 when none is selected.
Ref Bookmarks::startKjv()
{
    const NativePlace place = m_places.place();
    if (LangDb* edition = m_places.lang()) {
        const std::optional<Unit> unit = anchorUnit(*edition, place);
        if (unit && !unit->kjv.isEmpty())
            return unit->kjv.first();
    }
    return Ref{place.book, place.chapter, place.verse.value_or(1)};
}

qint64 Bookmarks::bookmarkAtKjv(const Ref& ref, const QString& label, bool flow)
{
    Ref native = ref;
    if (LangDb* edition = m_places.lang()) {
        if (const auto holder = edition->holder(ref))
            native = holder->ref;
    }
    // Always with the verse, also verse 0, and without parameters.
    PlaceCode place;
    place.lang = m_places.primaryLang();
    place.book = native.book;
    place.chapter = native.chapter;
    // The verse is added after the formatted language, book and chapter: verse 3 gives a code
    // ending in "/3".
    const QString code = LocationCode::format(place, [this](int book) { return m_places.slugOf(book); }) + u'/' +
                         QString::number(native.verse);
    return m_store->addBookmark(code, label, flow);
}

void Bookmarks::changed()
{
    Q_EMIT bookmarksChanged();
    m_host.notify();
}

// Keeps only the tag's verse entries; with none it returns before touching m_walk, so a walk
// already running goes on. Otherwise the new walk replaces the old one, and is dropped again if
// the open edition has none of its verses.
std::optional<TagWalk> Bookmarks::startWalk(qint64 tagId)
{
    if (!m_store)
        return std::nullopt;
    const QList<TaggedVerse> entries = m_store->taggedVerses(tagId);
    TagWalk walk;
    for (const TaggedVerse& entry : entries) {
        if (entry.kind == u"verse"_s)
            walk.rows << entry;
    }
    if (walk.rows.isEmpty())
        return std::nullopt;
    for (const UserTag& tag : m_store->tags()) {
        if (tag.id == tagId) {
            walk.name = tag.name;
            walk.color = tag.color;
            walk.builtin = tag.builtin;
            break;
        }
    }
    // Counts the entries left out: 5 entries with 3 verses among them give 2.
    walk.nonVerse = int(entries.size() - walk.rows.size());
    // Stored before the first move because walkTo works on m_walk, and the copy returned below
    // then has the position it found.
    m_walk = walk;
    if (walkTo(0, 1))
        return m_walk;
    m_walk.reset();
    Q_EMIT bookmarksChanged();
    m_host.notify();
    return std::nullopt;
}

bool Bookmarks::walkStep(int n)
{
    if (!m_walk)
        return false;
    m_walk->fresh = false;
    // The sign of n sets the way on past verses the edition lacks; 0 counts as forward. From
    // position 2, a step of -1 tries 1 and then 0.
    const bool moved = walkTo(m_walk->pos + n, n < 0 ? -1 : 1);
    // A step that found nothing still changed the walk (no longer fresh, nothing skipped); the bar
    // must not keep showing the line from before.
    if (!moved)
        Q_EMIT bookmarksChanged();
    m_host.notify();
    return moved;
}

void Bookmarks::stopWalk()
{
    m_walk.reset();
    Q_EMIT bookmarksChanged();
    m_host.notify();
}

// Needs a walk in m_walk. Tries the entries from index on in the given direction until the edition
// covers one. Starting at 2 with entry 2 not covered and entry 3 covered, it ends at position 3
// with 1 skipped. Without an open edition no entry counts as covered.
bool Bookmarks::walkTo(int index, int direction)
{
    m_walk->skipped = 0;
    LangDb* edition = m_places.lang();
    while (index >= 0 && index < m_walk->rows.size()) {
        const Ref verse = m_walk->rows.at(index).from;
        if (edition && !edition->covering(verse).isEmpty()) {
            // Position and skipped count are final before the verse is opened, so whatever reads
            // the walk during the arrival sees the new state.
            m_walk->pos = index;
            m_places.openKjv(verse, std::nullopt, std::nullopt);
            return true;
        }
        ++m_walk->skipped;
        index += direction;
    }
    // Past either end the position stays where it was, and the count is reset because nothing was
    // passed over to reach a verse.
    m_walk->skipped = 0;
    return false;
}

} // namespace qf
