#include "ui/verse/VerseSheetMarks.h"

#include <exception>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "state/AppState.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/notices/DeletedUndo.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

Ref nativeOf(LangDb& db, const Ref& kjv)
{
    const auto unit = db.holder(kjv);
    return unit ? unit->ref : kjv;
}

} // namespace

QString spanNumbers(LangDb& db, const Ref& from, const Ref& to)
{
    const Ref a = nativeOf(db, from);
    const Ref b = nativeOf(db, to);
    const QString start = QString::number(a.chapter) + u':' + QString::number(a.verse);
    if (a == b)
        return start;
    if (a.book == b.book && a.chapter == b.chapter)
        return start + u'-' + QString::number(b.verse);
    return start + u'-' + QString::number(b.chapter) + u':' + QString::number(b.verse);
}

VerseSheetMarks verseMarksOf(UserStore& user, LangDb& db, const Unit& unit)
{
    VerseSheetMarks marks;
    QMap<qint64, QStringList> ranges;
    for (const Ref& kjv : unit.kjv) {
        for (const TaggedVerse& entry : user.marksCovering(kjv)) {
            marks.tagIds.insert(entry.tagId);
            if (entry.from == entry.to)
                continue;
            const QString text = spanNumbers(db, entry.from, entry.to);
            QStringList& list = ranges[entry.tagId];
            if (!list.contains(text))
                list.append(text);
        }
    }
    for (auto it = ranges.cbegin(); it != ranges.cend(); ++it)
        marks.spanLabels.insert(it.key(), it.value().join(u", "_s));
    return marks;
}

QStringList setVerseMark(UserStore& user, LangDb& db, const Unit& unit, qint64 tagId, bool on)
{
    QStringList removed;
    for (const Ref& kjv : unit.kjv) {
        if (on) {
            user.setTagged(tagId, kjv, true);
            continue;
        }
        for (const TaggedVerse& entry : user.untagCovering(tagId, kjv)) {
            if (entry.from == entry.to)
                continue;
            const QString text = spanNumbers(db, entry.from, entry.to);
            if (!removed.contains(text))
                removed.append(text);
        }
    }
    return removed;
}

void toggleVerseMark(QWidget* context, AppState& state, LangDb& db, const Unit& unit, qint64 tagId, bool on)
{
    UserStore* user = state.user();
    if (!user)
        return;
    // What taking the tag off deletes, whole, so that Undo can put exactly that back.
    QList<TaggedVerse> deleted;
    if (!on) {
        QSet<qint64> seen;
        for (const Ref& kjv : unit.kjv)
            for (const TaggedVerse& entry : user->marksCovering(kjv))
                if (entry.tagId == tagId && !seen.contains(entry.id)) {
                    seen.insert(entry.id);
                    deleted.append(entry);
                }
    }
    const QStringList removed = setVerseMark(*user, db, unit, tagId, on);
    state.notifyListeners();
    if (removed.isEmpty())
        return;
    AppState* app = &state;
    showDeletedUndo(Messenger::of(context),
                    state.t(u"app.range_removed"_s, TextParams{{u"range"_s, removed.join(u", "_s)}}),
                    state.t(u"app.undo"_s), [app, deleted] {
                        try {
                            if (UserStore* store = app->user())
                                store->restoreEntries(deleted);
                        } catch (const std::exception& error) {
                            reportException(error, u"verse tags undo"_s);
                        }
                        app->notifyListeners();
                    });
}

} // namespace qf
