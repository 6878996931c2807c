/*
 * Turns one text unit into the arguments of an embedded notes panel, and does all of it in the
 * constructor. The verses pooled for the unit are found first, because the comment pools, the
 * targets of a new note and the places searched for the user's own notes all derive from them. The
 * functions handed to the panel run later, so they hold copies of the lists and pointers to the
 * notes facet and the openers, which must outlive the panel.
 */
#include "ui/notes/NotesTab.h"

#include <QSet>
#include <QVBoxLayout>

#include "community/CommunityProtocol.h"
#include "data/scripture/LangDb.h"
#include "platform/Guarded.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "ui/notes/NotePlaces.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/NotesPanel.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

NotesTab::NotesTab(const NoteSources& sources, const QString& lang, const Unit& unit, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"notes-tab"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    LangDb* db = noteEdition(sources, lang);
    const std::optional<QString> slug = sources.reading.slugOf(unit.ref.book);
    const QString edition = db ? db->lang() : lang;
    const QString bookName = db ? db->names().value(unit.ref.book) : QString();
    QList<Ref> poolVerses;
    if (db)
        guarded(u"notes tab"_s, [&] {
            for (const PlaceText& place : db->pool(unit))
                poolVerses.append(place.first);
        });
    // With no edition open, or an empty pool, the unit's own King James verses stand in.
    if (poolVerses.isEmpty())
        poolVerses = unit.kjv;

    NotesPanelArgs args;
    args.lang = edition;
    args.level = u"verse"_s;
    args.pools = sources.notes.poolsOfUnit(unit, poolVerses);
    const TextLookup t = textsOf(sources.texts);
    if (poolsNeedLabels(args.pools))
        args.poolLabel = [t, bookName](const Pool& pool) { return poolLine(t, bookName, pool); };
    // Left unset for an unknown or empty slug; the panel's refresh then does nothing.
    if (slug && !slug->isEmpty())
        args.page = placePagePath(edition, *slug, unit.ref.chapter, unit.ref.verse);
    args.place = unit.kjv.isEmpty() ? unit.ref : unit.kjv.first();
    for (const Ref& target : unitTargets(slug, unit.kjv, poolVerses))
        args.targets.append({target, kjvLine(t, bookName, target)});
    const QList<Ref> places = unitNotePlaces(unit.kjv, poolVerses);
    Notes* facet = &sources.notes;
    // A note can turn up at more than one place. Its id is kept from the first, so a note found at
    // the first and second place is listed once, in the position of the first.
    args.notes = [facet, places] {
        QList<OutboxNote> notes;
        QSet<qint64> seen;
        for (const Ref& place : places)
            for (const OutboxNote& note : facet->ownNotes(place))
                if (!seen.contains(note.id)) {
                    seen.insert(note.id);
                    notes.append(note);
                }
        return notes;
    };
    args.embedded = true;
    Openers* openers = &sources.openers;
    m_panel = new NotesPanel(
        sources, std::move(args), [openers](QWidget* context) { openers->openPublishScreen(context); }, this);
    column->addWidget(m_panel);
}

} // namespace qf
