#pragma once
// The four actions on picked verses, shared by every list that picks verses: star or unstar them,
// tag them, copy them and share them. Each button is keyed by the list's prefix and enabled only
// while something is picked.

#include <functional>

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "ui/search/SearchPick.h"

class QWidget;

namespace qf {

class DatabaseKeeper;
class LangDb;
class Openers;
class Settings;
class StateServices;
class Tags;
struct MirrorFields;

// What the actions use: the tags they star and tag with, the editions and copy format they quote
// in, and the texts they say; the tag sheet opens through `openers`.
struct PickSources
{
    Tags& tags;
    const DatabaseKeeper& databases;
    const Settings& settings;
    const MirrorFields& fields;
    const StateServices& texts;
    Openers& openers;
};

using PickedVerses = std::function<QList<SearchPick::Picked>()>;

// Favorite ("-favorite"), Tag ("-tag"), Copy ("-copy") and Share ("-share"), parented by `parent`.
// `main` gives the search's main edition, which names the picked verses; it may give null.
QList<QWidget*> versePickActions(QWidget* parent, const PickSources& sources, std::function<LangDb*()> main,
                                 bool enabled, PickedVerses chosen, const QString& prefix);

// Each pick quoted on its own in its edition with the saved copy format, trimmed, empty ones left
// out, joined by an empty line, in the order given.
QString pickedCopyText(const PickSources& sources, const QList<SearchPick::Picked>& picks);

// A short label of King James spans in the edition's names: "John 3:16-18, 20".
QString spansLabel(LangDb* edition, const QList<Span>& spans);

// Stars the spans, or takes the star off when every one carries it already, and says which in the
// context's messenger; a store that refuses is reported and said as a failure.
void toggleStar(QWidget* context, const PickSources& sources, const QList<Span>& spans, const QString& label);

} // namespace qf
