#pragma once
// What the search screen needs of the open packs and the user's marks, and what it opens or
// records through the facets. Every read and write the screen asks for is answered here and its
// failures stop here (reported, then answered plainly), so the screen only draws and forwards.
// Lives on the interface thread with its screen.

#include <functional>
#include <optional>

#include <QMap>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"

namespace qf {

class DatabaseKeeper;
class History;
class LangDb;
class Reading;
class Settings;
class UserStore;
class ViewState;
struct ContentHit;
struct ContentTarget;
struct MirrorFields;
struct StrongsEntry;

// What the search screen's data reads and opens; all outlive it.
struct SearchDataParts
{
    // The open packs; an edition the search covers is opened here.
    DatabaseKeeper& databases;
    // Whether an edition shows red letters.
    const Settings& settings;
    // Where an opened topic is recorded.
    History& history;
    // The tab a verse opened from the results shows.
    ViewState& view;
    Reading& reading;
    // The primary edition.
    const MirrorFields& fields;
    // The user store now; null before the start made it.
    std::function<UserStore*()> user;
};

class SearchScreenData
{
public:
    explicit SearchScreenData(SearchDataParts parts);

    // The open edition of a code; null when it is not open.
    LangDb* edition(const QString& code) const;
    // Opens an installed edition the search is asked to cover; true when it is open afterwards.
    bool openEdition(const QString& code);
    // The printed book names of an open edition; empty when it is not open.
    QMap<int, QString> bookNames(const QString& code) const;

    // How an edition's verse rows are drawn: the text between its words, red letters, direction.
    struct VerseLook
    {
        QString joiner;
        bool redLetters = false;
        bool rtl = false;
    };
    // Nothing when the edition is not open.
    std::optional<VerseLook> verseLook(const QString& code) const;

    // The edition's gloss of a Strong's number; empty when it has none or it cannot be read.
    QString gloss(const QString& code, const QString& id) const;
    // The core lexicon's entry; nothing when the core is closed or the entry cannot be read.
    std::optional<StrongsEntry> entry(const QString& id) const;

    // The user's favourite Strong's numbers and the places with tags or notes; empty before the
    // user store opens or when it cannot be read.
    struct Marks
    {
        QSet<QString> favorites;
        std::optional<MarkedPlaces> noted;
    };
    Marks marks() const;
    // The favourites alone.
    QSet<QString> favorites() const;

    // What a content hit of the edition opens; nothing once a failure was reported.
    std::optional<ContentTarget> contentTarget(const ContentHit& hit, LangDb& edition) const;
    // The list a topic of the core comes from; empty when the core is closed or has no such topic.
    QString topicSource(const QString& topic) const;
    // Records a topic opened from the results as a history line.
    void recordTopic(const QString& lang, const QString& source, const QString& topic);

    // Shows the reader at a verse given by its King James place, in the edition `lang`.
    void openVerse(const Ref& kjv, const QString& lang);
    // Shows the reader at a recognised reference of the edition `lang` (a verse below 1: the chapter).
    void openReference(const QString& lang, const Ref& place);

private:
    UserStore* store() const;

    SearchDataParts m_parts;
};

} // namespace qf
