#pragma once
// The history tab's parts without the program: a user store in memory with a clock moved by hand,
// the English test edition open, the reading, settings, history and packs facets over stub hosts
// (the reading's visits go to the history facet, as in the program), a view facet, the history
// caches, texts that answer with their key, and openers that record their calls.

#include <memory>

#include <QString>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateOptions.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "ui/RecordingOpeners.h"
#include "ui/history/HistoryScreen.h"
#include "ui/history/find/HistoryFind.h"
#include "ui/history/jump/HistoryReplay.h"
#include "ui/history/words/HistoryGloss.h"
#include "ui/history/words/HistoryWords.h"

namespace qf::test {

// Every text is its key, with the values after it: "app.history_no_match q=love".
class KeyTexts : public StateServices
{
public:
    QString t(const QString& key, const QMap<QString, QString>& values = {}) const override;
    QString primaryLanguage() const override { return QStringLiteral("en"); }
    std::optional<QString> editionString(const QString&, const QString&) const override { return std::nullopt; }
    QString errorPlace() const override { return {}; }
};

class HistoryParts
{
public:
    HistoryParts();
    ~HistoryParts();

    HistoryScreenSources sources();
    HistoryLookups lookups();
    HistoryReplaySources replaySources();

    TempDir root;
    FakePlatform platform{root.path()};
    DatabaseKeeper keeper{platform, DatabaseKeeper::Hooks{}};
    MirrorFields fields;
    KeyTexts texts;
    PackFonts fonts{[](const QByteArray&) { return true; }};
    DatasetDownloads downloads;
    StateOptions options;
    qint64 nowMs = 1'780'000'000'000;
    UserStore store{SqlDatabase::openMemory(), [] {}, [this] { return nowMs; }};
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Reading> reading;
    std::unique_ptr<History> history;
    std::unique_ptr<Packs> packs;
    SearchHandOver search;
    std::unique_ptr<ViewState> view;
    HistoryGlosses glosses;
    std::unique_ptr<HistoryWords> words;
    std::unique_ptr<HistoryFind> find;
    RecordingOpeners openers;
    int bookmarkPages = 0;
};

} // namespace qf::test
