#pragma once
// What the notes screens are given, built without the program: the notes, settings, reading and
// view facets over a user store in memory and the English test edition, hosts that answer
// plainly, the built-in English texts and openers that record.

#include <map>
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QString>

#include "community/CredentialStore.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/notes/NoteSources.h"

namespace qf::test {

class NoteSourcesAlone
{
public:
    NoteSourcesAlone()
    {
        keeper.openFirst(QStringLiteral("en"), {}, false);
        notes = std::make_unique<Notes>(keeper, fields, notesHost());
        settings = std::make_unique<Settings>(fields, keeper, settingsHost());
        reading = std::make_unique<Reading>(keeper, fields, readingHost());
        view = std::make_unique<ViewState>(search, viewHost());
        notes->attach(user);
        settings->attach(user);
        reading->attach(user);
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

    TempDir dir;
    QString datasets = madeDatasets(dir.path(QStringLiteral("root/datasets")));
    FakePlatform platform{dir.path(QStringLiteral("root"))};
    DatabaseKeeper keeper{platform, DatabaseKeeper::Hooks{}};
    PackFonts fonts;
    MirrorFields fields;
    UserStore user{SqlDatabase::openMemory(), [] {}};
    std::map<Setting, QString> stored;
    SearchHandOver search;
    EnglishTextsOnly texts;
    RecordingOpeners openers;
    QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);
    std::unique_ptr<Notes> notes;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Reading> reading;
    std::unique_ptr<ViewState> view;

private:
    static QString madeDatasets(const QString& folder)
    {
        QDir().mkpath(folder);
        buildEnglishEdition(folder);
        return folder;
    }

    NotesHost notesHost()
    {
        NotesHost host;
        host.credentials = [] { return std::make_unique<MemoryCredentialStore>(); };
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
        host.notify = [] {};
        host.userStoreWritten = [] {};
        host.whenCoreReady = [](std::function<void()> then) { then(); };
        host.returnStart = [] { return false; };
        host.contact = [](bool) {};
        host.takeDailyNotes = [] { return false; };
        return host;
    }

    SettingsHost settingsHost()
    {
        SettingsHost host;
        host.t = [this](const QString& key) { return texts.t(key); };
        host.notify = [] {};
        host.library = [] { return nullptr; };
        host.openRemainingSoon = [] {};
        host.showBar = [] {};
        host.prune = [] {};
        host.settleBookmarks = [] {};
        host.setPrimary = [](const QString&) {};
        host.settingsImported = [](const QSet<QString>&) {};
        host.useSite = [](const std::optional<QString>&) { return false; };
        return host;
    }

    ReadingHost readingHost()
    {
        ReadingHost host;
        host.setting = [](const QString&) { return std::optional<QString>(); };
        host.setSetting = [](const QString&, const QString&) {};
        host.setLayout = [](ParallelLayout) {};
        host.openEdition = [this](const QString& code) { return keeper.lang(code) != nullptr; };
        host.leaveVisit = [] {};
        host.recordVisit = [](bool) {};
        host.restUnit = [] { return std::optional<Unit>(); };
        host.linesWritten = [] {};
        host.followBookmark = [](const QString&) {};
        host.disengageBookmark = [] {};
        host.arriveInReader = [] {};
        host.showTab = [this](Tab tab) { view->setTab(tab); };
        host.takeSearchCode = [](const SearchCode&, bool) {};
        host.notify = [] {};
        host.clock = [this] { return now.toMSecsSinceEpoch(); };
        return host;
    }

    ViewHost viewHost()
    {
        ViewHost host;
        host.notify = [] {};
        host.readerPlace = [] { return SearchFrom{QStringLiteral("en"), 43, 3}; };
        host.leaveReader = [] {};
        host.backInReader = [] {};
        host.langOpen = [this](const QString& lang) { return keeper.lang(lang) != nullptr; };
        host.barAutoHide = [] { return false; };
        return host;
    }
};

} // namespace qf::test
