#include "HistoryParts.h"

#include <QFile>

#include "support/LangFixtures.h"

using namespace Qt::StringLiterals;

namespace qf::test {

QString KeyTexts::t(const QString& key, const QMap<QString, QString>& values) const
{
    QStringList pieces{key};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pieces.append(it.key() + u'=' + it.value());
    return pieces.join(u' ');
}

HistoryParts::HistoryParts()
{
    platform.init();
    QFile::copy(buildEnglishEdition(root.path()), platform.datasetPath(u"lang_en.sqlite"_s));
    keeper.openFirst(u"en"_s, {}, false);
    fields.primary = u"en"_s;

    SettingsHost settingsHost;
    settingsHost.t = [](const QString& key) { return key; };
    settingsHost.notify = [] {};
    settingsHost.library = [] { return nullptr; };
    settingsHost.openRemainingSoon = [] {};
    settingsHost.showBar = [] {};
    settingsHost.prune = [] {};
    settingsHost.settleBookmarks = [] {};
    settingsHost.setPrimary = [](const QString&) {};
    settingsHost.settingsImported = [](const QSet<QString>&) {};
    settingsHost.useSite = [](const std::optional<QString>&) { return false; };
    settings = std::make_unique<Settings>(fields, keeper, std::move(settingsHost));
    settings->attach(store);

    // The reader's arrivals are the history's visits, as the program wires them.
    ReadingHost readingHost;
    readingHost.setting = [this](const QString& key) { return settings->setting(key); };
    readingHost.setSetting = [this](const QString& key, const QString& value) { settings->setSetting(key, value); };
    readingHost.setLayout = [](ParallelLayout) {};
    readingHost.openEdition = [this](const QString& code) { return keeper.lang(code) != nullptr; };
    readingHost.leaveVisit = [this] {
        history->recordUnrecordedPlace();
        history->endVisit();
    };
    readingHost.recordVisit = [this](bool newPage) { history->recordVisit(newPage); };
    readingHost.restUnit = [] { return std::optional<Unit>(); };
    readingHost.linesWritten = [this] { history->announceLineMoves(); };
    readingHost.followBookmark = [](const QString&) {};
    readingHost.disengageBookmark = [] {};
    readingHost.arriveInReader = [] {};
    readingHost.showTab = [](Tab) {};
    readingHost.takeSearchCode = [](const SearchCode&, bool) {};
    readingHost.notify = [this] { history->announceLineMoves(); };
    readingHost.clock = [this] { return nowMs; };
    reading = std::make_unique<Reading>(keeper, fields, std::move(readingHost));
    reading->attach(store);

    HistoryHost historyHost;
    historyHost.tab = [] { return Tab::Reader; };
    historyHost.seen = [](qint64) {};
    historyHost.notify = [this] { history->announceLineMoves(); };
    historyHost.clock = [this] { return nowMs; };
    historyHost.countHeatLater = [] {};
    history = std::make_unique<History>(*reading, std::move(historyHost));
    history->attach(store);

    PacksHost packsHost;
    packsHost.notify = [] {};
    packsHost.setting = [this](Setting key) { return settings->setting(key); };
    packsHost.setSetting = [this](Setting key, const QString& value) { settings->setSetting(settingKey(key), value); };
    packsHost.clearSetting = [](Setting) {};
    packsHost.choosePrimary = [](const QString&) {};
    packsHost.reopened = [] {};
    packsHost.rememberListed = [](const QString&, const QString&, const QString&) {};
    packsHost.tellPackDamage = [](const QString&, bool) {};
    packs = std::make_unique<Packs>(platform, keeper, fonts, fields, downloads, options, QString(), packsHost);

    words = HistoryWords::over(keeper);
    find = HistoryFind::over(lookups());
}

HistoryParts::~HistoryParts() = default;

HistoryLookups HistoryParts::lookups()
{
    return HistoryLookups{.texts = texts,
                          .fields = fields,
                          .databases = keeper,
                          .reading = *reading,
                          .settings = *settings,
                          .fonts = fonts,
                          .glosses = glosses,
                          .words = *words,
                          .now = [this] { return QDateTime::fromMSecsSinceEpoch(nowMs); }};
}

HistoryScreenSources HistoryParts::sources()
{
    return HistoryScreenSources{.lookups = lookups(),
                                .history = *history,
                                .packs = *packs,
                                .find = *find,
                                .openers = openers,
                                .userStoreOpen = [] { return true; },
                                .bookmarks = [this](QWidget* parent) -> QWidget* {
                                    ++bookmarkPages;
                                    return new QWidget(parent);
                                }};
}

} // namespace qf::test
