/*
 * Keeps one bookmark as the active one, caches it in memory and writes it to a single setting as
 * an id with an optional ".on". Operations change the store row first, then go through
 * setActiveBm, which reads that row back, and end in changed(), which raises the version and
 * notifies. followBookmark moves the engaged bookmark along with the reader. settleBookmarks turns
 * an older anchor into a bookmark or sees that a first one exists.
 */
#include "state/bookmarks/BookmarkState.h"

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

BookmarkState::BookmarkState(UserStore& store, PlaceSource& places, BookmarkHost host)
    : m_store(store), m_places(places), m_host(std::move(host))
{
}

std::optional<qint64> BookmarkState::activeBookmark()
{
    readActiveBm();
    return m_activeBm;
}

bool BookmarkState::bookmarkEngaged()
{
    readActiveBm();
    return m_activeBm && m_activeEngaged;
}

// Splits the stored text at the first dot: "12.on" gives id 12, engaged; "12" gives the same id,
// not engaged. Empty or non-numeric text, or an id whose row is gone, gives no active bookmark,
// with flow back at its default of true. m_followedCode isn't set here, so the first follow after
// a read writes its code even if the row already has it.
void BookmarkState::readActiveBm()
{
    if (m_activeRead)
        return;
    m_activeRead = true;
    const QString text = m_store.setting(kActiveKey).value_or(QString());
    bool ok = false;
    const qint64 id = text.split(QLatin1Char('.')).first().toLongLong(&ok);
    const std::optional<BookmarkRow> row = ok ? m_store.bookmarkRow(id) : std::nullopt;
    m_activeBm = row ? std::optional<qint64>(row->id) : std::nullopt;
    m_activeFlow = row ? row->flow : true;
    m_activeEngaged = row && text.endsWith(u".on"_s);
}

// The row is looked up again, so an id that is gone becomes none and an empty string is stored. Id
// 7 is stored as "7.on" when engaged and as "7" when not.
void BookmarkState::setActiveBm(std::optional<qint64> id, bool engaged)
{
    const std::optional<BookmarkRow> row = id ? m_store.bookmarkRow(*id) : std::nullopt;
    m_activeRead = true;
    m_activeBm = row ? std::optional<qint64>(row->id) : std::nullopt;
    m_activeFlow = row ? row->flow : true;
    m_activeEngaged = row && engaged;
    // Starting from the row's own code keeps followBookmark from writing back the place the
    // bookmark already has.
    m_followedCode = row && engaged ? std::optional<QString>(row->code) : std::nullopt;
    m_store.setSetting(kActiveKey, row ? QString::number(row->id) + (engaged ? u".on"_s : QString()) : QString());
}

void BookmarkState::disengageQuiet()
{
    readActiveBm();
    if (m_activeBm && m_activeEngaged)
        setActiveBm(m_activeBm, false);
}

void BookmarkState::followBookmark(const QString& code)
{
    // Doesn't read the setting itself: until something else has read or set the active bookmark,
    // nothing follows.
    if (!m_activeRead || !m_activeBm || !m_activeEngaged || !m_activeFlow)
        return;
    if (m_followedCode == code)
        return;
    m_followedCode = code;
    m_store.setBookmarkCode(*m_activeBm, code);
    changed();
}

qint64 BookmarkState::newBookmarkHere(const Ref& ref)
{
    const qint64 id = m_store.addBookmark(m_places.locationCodeAt(ref), QString(), true);
    setActiveBm(id, true);
    changed();
    return id;
}

void BookmarkState::moveBookmarkHere(qint64 id, const Ref& ref)
{
    if (!m_store.bookmarkRow(id))
        return;
    // The code is written before setActiveBm, which copies the row's code into m_followedCode; the
    // other way round it would remember the old place.
    m_store.setBookmarkCode(id, m_places.locationCodeAt(ref), true);
    setActiveBm(id, true);
    changed();
}

void BookmarkState::undoBookmarkMove(qint64 id, const QString& code)
{
    if (!m_store.bookmarkRow(id))
        return;
    m_store.setBookmarkCode(id, code);
    // Without this an engaged bookmark would follow the reader away from the restored code at the
    // next step.
    disengageQuiet();
    bookmarkChanged(id);
}

bool BookmarkState::goToBookmark(qint64 id)
{
    const std::optional<BookmarkRow> row = m_store.bookmarkRow(id);
    // Arriving comes before engaging, because an arrival disengages the active bookmark. A code
    // that can't be opened returns here with the bookmark neither touched nor made active.
    if (!row || !m_places.goToCode(row->code))
        return false;
    m_store.touchBookmark(id);
    setActiveBm(id, true);
    changed();
    return true;
}

// For the active bookmark only the flow is read again; whether it is engaged stays as it was. When
// its row is gone, the active bookmark is cleared in memory and in the setting.
void BookmarkState::bookmarkChanged(qint64 id)
{
    readActiveBm();
    if (m_activeBm == id) {
        if (const std::optional<BookmarkRow> row = m_store.bookmarkRow(id))
            m_activeFlow = row->flow;
        else
            setActiveBm(std::nullopt, false);
    }
    changed();
}

void BookmarkState::setBookmarkFlow(qint64 id, bool flow)
{
    m_store.setBookmarkFlow(id, flow);
    // Before the first read m_activeBm is empty and this is passed over; readActiveBm later takes
    // the new flow from the row.
    if (m_activeBm == id)
        m_activeFlow = flow;
    changed();
}

bool BookmarkState::bookmarkBarOpen()
{
    // A missing setting compares unequal to "1", so the bar starts closed.
    if (!m_bookmarkBar)
        m_bookmarkBar = m_store.setting(Setting::BookmarkBar) == u"1"_s;
    return *m_bookmarkBar;
}

void BookmarkState::setBookmarkBar(bool open)
{
    if (open == bookmarkBarOpen())
        return;
    m_bookmarkBar = open;
    m_store.setSetting(Setting::BookmarkBar, open ? u"1"_s : u"0"_s);
    m_host.notify();
}

void BookmarkState::settleBookmarks()
{
    try {
        const std::optional<QString> anchorText = m_store.setting(Setting::Anchor);
        const std::optional<Anchor> anchor = UserStore::parseAnchor(anchorText);
        // Only the presence of the setting counts, not its value.
        const bool first = !m_store.setting(Setting::BookmarksMoved).has_value();
        if (anchor) {
            const qint64 id = bookmarkAtKjv(anchor->ref, m_host.t(u"app.bm_anchor_name"_s), false);
            QString moved = *anchorText;
            // The five characters of ".auto" are cut, so the kept copy of the anchor is the plain
            // text.
            if (moved.endsWith(u".auto"_s))
                moved.chop(5);
            m_store.setSetting(Setting::AnchorMoved, moved);
            readActiveBm();
            // On a later settling an anchor still becomes a bookmark, but an active bookmark the
            // reader already has keeps its role.
            if (!m_activeBm || first)
                setActiveBm(id, false);
            ++m_bookmarksVersion;
        } else if (first && m_store.bookmarkRows().isEmpty()) {
            const qint64 id = bookmarkAtKjv(startKjv(), QString(), true);
            setActiveBm(id, false);
            ++m_bookmarksVersion;
        } else if (first) {
            readActiveBm();
            if (!m_activeBm) {
                const QList<BookmarkRow> rows = m_store.bookmarkRows();
                if (!rows.isEmpty())
                    setActiveBm(rows.first().id, false);
            }
        }
        // Cleared also when the text couldn't be parsed; a parsed anchor would otherwise make
        // another bookmark at the next start.
        if (anchorText && !anchorText->isEmpty())
            m_store.clearSetting(Setting::Anchor);
        // Written last: an error in any step above leaves the mark unset, so the next start still
        // counts as the first settling.
        if (first)
            m_store.setSetting(Setting::BookmarksMoved, u"1"_s);
    } catch (const std::exception&) {
        // Settling is tidying: a failure leaves the bookmarks as they were and is tried next start.
    }
}

Ref BookmarkState::startKjv()
{
    const NativePlace place = m_places.place();
    if (LangDb* edition = m_places.lang()) {
        const std::optional<Unit> unit = anchorUnit(*edition, place);
        if (unit && !unit->kjv.isEmpty())
            return unit->kjv.first();
    }
    return Ref{place.book, place.chapter, place.verse.value_or(1)};
}

// The edition's holder of the verse decides the numbering, so the bookmark may carry another
// chapter or verse than the one passed in.
qint64 BookmarkState::bookmarkAtKjv(const Ref& ref, const QString& label, bool flow)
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
    // Only language, book and chapter go through format; the verse is appended by hand, so verse
    // 16 ends the code in "/16" and verse 0 in "/0".
    const QString code = LocationCode::format(place, [this](int book) { return m_places.slugOf(book); }) + u'/' +
                         QString::number(native.verse);
    return m_store.addBookmark(code, label, flow);
}

void BookmarkState::changed()
{
    ++m_bookmarksVersion;
    m_host.notify();
}

} // namespace qf
