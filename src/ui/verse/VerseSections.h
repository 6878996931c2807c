#pragma once
// The sections of the verse page that read the user's tags and the core pack: tag chips with the
// new-tag chip, the topics of the verse's topical indexes, and its cross references grouped by
// keyword. Each is built fresh from what it reads; an empty section is an empty widget.

#include <functional>
#include <optional>

#include <QMap>
#include <QSet>
#include <QString>

#include "data/records/Records.h"

class QWidget;

namespace qf {

class DatabaseKeeper;
class History;
class LangDb;
class Openers;
class Reading;
class StateServices;
class Tags;
struct MirrorFields;

// What the sections that read the core pack show and where their chips lead.
struct VerseSectionSources
{
    const StateServices& texts;
    const MirrorFields& fields;
    const DatabaseKeeper& databases;
    Reading& reading;
    History& history;
    Openers& openers;
};

// The one-line text dialog (key "ask-text"): `done` gets the text as typed, or nothing when it is
// dismissed or cancelled. Returns at once.
void askText(QWidget* context, const QString& title, const QString& hint, const QString& ok, const QString& cancel,
             std::function<void(std::optional<QString>)> done, bool digits = false, const QString& initial = {});

// Copies plain text and says "app.copied" (or that the copy failed).
void copyBlock(QWidget* context, const StateServices& texts, const QString& text);

// The colour of the tag made when `existing` tags exist: a palette of seven taken in turn.
qint64 newTagColor(int existing);

// Tag chips (keys "tag-chip-" + id, and "tag-new"): the star tag first, the others by name.
QWidget* tagsSection(QWidget* parent, Tags& tags, const StateServices& texts, const QSet<qint64>& chosen,
                     std::function<void(qint64 tagId, bool on)> toggle, const QMap<qint64, QString>& spanLabel = {});
// Topic chips of the unit's verses, under their index's title (keys "topic-chip-" + source + "|" + topic).
QWidget* topicsSection(QWidget* parent, const VerseSectionSources& sources, LangDb& db, const Unit& unit);
// Cross-reference chips of the unit's verses, grouped by keyword, then the reciprocal ones.
QWidget* xrefSection(QWidget* parent, const VerseSectionSources& sources, LangDb& db, const Unit& unit);

} // namespace qf
