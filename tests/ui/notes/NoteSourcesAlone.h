#pragma once
// What the notes screens are given, built without the program: the notes facet beside the shared
// facets over a user store in memory and the English test edition, the built-in English texts and
// openers that record.

#include <map>
#include <memory>

#include <QString>

#include "state/packs/PackFonts.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/notes/NoteSources.h"

namespace qf::test {

class NoteSourcesAlone : public FacetsAlone
{
public:
    NoteSourcesAlone()
    {
        notes = std::make_unique<Notes>(keeper, fields, notesHost());
        notes->attach(store);
    }

    NoteSources sources()
    {
        return NoteSources{
            .notes = *notes,
            .settings = *settings,
            .reading = *reading,
            .view = *view,
            .databases = keeper,
            .fonts = fonts,
            .texts = texts,
            .fields = fields,
            .openers = openers,
            .now = [this] { return now; },
            .userStoreOpen = [] { return true; },
        };
    }

    PackFonts fonts;
    std::map<Setting, QString> stored;
    EnglishTextsOnly texts;
    RecordingOpeners openers;
    std::unique_ptr<Notes> notes;

private:
    // The notes' switches are kept in `stored`; their places' slugs come from the reading.
    NotesHost notesHost()
    {
        NotesHost host = quietNotesHost();
        host.setting = [this](Setting key) -> std::optional<QString> {
            const auto found = stored.find(key);
            return found == stored.end() ? std::nullopt : std::optional<QString>(found->second);
        };
        host.setSwitch = [this](Setting key, bool on) {
            stored[key] = on ? QStringLiteral("on") : QStringLiteral("off");
        };
        host.bookSlug = [this](int book) { return reading->slugOf(book); };
        host.bookOfSlug = [this](const QString& slug) { return reading->bookOfSlug(slug); };
        host.clock = [this] { return now; };
        return host;
    }
};

} // namespace qf::test
