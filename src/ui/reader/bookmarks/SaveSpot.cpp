/*
 * Works out a default name for the place being read, asks for a name, and saves a bookmark from
 * the answer. The saving runs in the dialog's callback, which carries its own copies of the
 * sources and the default name, and a guarded pointer to the widget.
 */
#include "ui/reader/bookmarks/SaveSpot.h"

#include <exception>

#include <QPointer>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/reader/bookmarks/BookmarkActions.h"
#include "ui/reader/bookmarks/BookmarkLabelDialog.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString defaultLabel(const BookmarkSources& from)
{
    const Reading& reading = from.reading;
    LangDb* primary = from.databases.lang(from.fields.primary);
    if (!primary)
        return QString();
    // A verse without a unit in the primary edition falls through to the chapter label. A book
    // without a name there shows its number, so book 43, chapter 3 gives "43 3".
    if (reading.verse())
        if (const std::optional<Unit> unit = primary->unitAt(Ref{reading.book(), reading.chapter(), *reading.verse()}))
            return primary->labels().refLabel(unit->ref);
    return primary->names().value(reading.book(), QString::number(reading.book())) + u' ' +
           QString::number(reading.chapter());
}

} // namespace

void saveSpot(QWidget* context, const BookmarkSources& from)
{
    const QString fallback = defaultLabel(from);
    QPointer<QWidget> where(context);
    auto saved = [from, fallback, where](const QString& answer) {
        try {
            const QString label = answer.isEmpty() ? fallback : answer;
            // A result of 0 ends without a message, as does an exception once it is reported.
            if (from.bookmarks.saveBookmark(from.reading.locationCode(), label) == 0)
                return;
        } catch (const std::exception& error) {
            reportException(error, u"save spot"_s);
            return;
        }
        // The bookmark is already saved here, so a widget that has gone costs only the message.
        if (where)
            if (Messenger* messenger = Messenger::of(where))
                messenger->say(from.texts.t(u"app.spot_saved"_s), 3000);
    };
    askBookmarkLabel(context, from.texts,
                     {from.texts.t(u"app.save_spot"_s), fallback, u"save-spot"_s, u"save-spot-label"_s},
                     std::move(saved));
}

} // namespace qf
