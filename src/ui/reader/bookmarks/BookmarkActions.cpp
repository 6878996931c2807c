/*
 * Carries out what a tap or hold on a bookmark asks for and words the answer. Each action first
 * looks up the messenger, then works inside guarded, taking the place from bookmarkHere where it
 * needs one. The messenger is held in a QPointer, so it may vanish during the change and the
 * message is then dropped.
 */
#include "ui/reader/bookmarks/BookmarkActions.h"

#include <exception>

#include <QPointer>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/history/History.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/notices/DeletedUndo.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSayMs = 3000;
constexpr double kBarMinHeight = 500;

void say(Messenger* messenger, const QString& text)
{
    if (messenger)
        messenger->say(text, kSayMs);
}

QString refLabel(const BookmarkSources& from, const Ref& ref)
{
    // Without an open primary edition the reference is written in its plain form.
    LangDb* primary = from.databases.lang(from.fields.primary);
    return primary ? primary->labels().refLabel(ref) : ref.toString();
}

} // namespace

Ref bookmarkHere(const BookmarkSources& from)
{
    const ReaderSpot spot = readerSpotOf(from.history, from.reading, from.databases, from.fields.primary);
    const Ref kjv = readerKjv(spot);
    // No primary edition, or none of its units holding the verse, leaves the King James reference
    // itself.
    if (spot.primary)
        if (const std::optional<Unit> unit = spot.primary->holder(kjv))
            return unit->ref;
    return kjv;
}

void newBookmarkHereSaying(QWidget* context, const BookmarkSources& from, bool sayIt)
{
    // Found first: the change rebuilds the screens, which may take the context away.
    const QPointer<Messenger> messenger = Messenger::of(context);
    guarded(u"new bookmark"_s, [&] {
        const Ref here = bookmarkHere(from);
        from.bookmarks.newBookmarkHere(here);
        if (sayIt)
            say(messenger, from.texts.t(u"app.bm_added"_s, TextParams{{u"ref"_s, refLabel(from, here)}}));
    });
}

void moveBookmarkHereSaying(QWidget* context, const BookmarkSources& from, qint64 id)
{
    const QPointer<Messenger> messenger = Messenger::of(context);
    guarded(u"move bookmark"_s, [&] {
        const Ref here = bookmarkHere(from);
        // Read before the move, because the row's code is the old place the undo must restore.
        const std::optional<BookmarkRow> before = from.bookmarks.bookmarkRow(id);
        from.bookmarks.moveBookmarkHere(id, here);
        if (!before)
            return;
        const QString code = before->code;
        // The undo runs after this function has returned, so it copies the id and code and keeps
        // the address of the Bookmarks, which must outlive the offer.
        Bookmarks* target = &from.bookmarks;
        showDeletedUndo(messenger, from.texts.t(u"app.bm_moved"_s, TextParams{{u"ref"_s, refLabel(from, here)}}),
                        from.texts.t(u"app.undo"_s), [target, id, code] { target->undoBookmarkMove(id, code); });
    });
}

void goToBookmarkSaying(QWidget* context, const BookmarkSources& from, qint64 id)
{
    const QPointer<Messenger> messenger = Messenger::of(context);
    // Starts true so that an error caught by guarded is not also announced as a bookmark missing
    // from this Bible.
    bool opened = true;
    guarded(u"go to bookmark"_s, [&] { opened = from.bookmarks.goToBookmark(id); });
    if (!opened)
        say(messenger, from.texts.t(u"app.bm_not_here"_s));
}

bool bookmarkBarFits(const QSizeF& window, double bottomInset)
{
    // A height of 500 with inset 0 fits; 499, or an inset of 1, does not.
    return bottomInset <= 0 && window.height() >= kBarMinHeight;
}

} // namespace qf
