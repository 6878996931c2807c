/*
 * Builds the facets by hand and joins them through host callbacks, with one store, one database
 * keeper and one clock between them. An arrival in the reading calls recordVisit on its host,
 * which passes it to the history, and the history's own notice then announces the moved lines. The
 * callbacks capture this, so the object must stay where it was built.
 */
#include "HistoryParts.h"

#include <QFile>

#include "support/LangFixtures.h"
#include "ui/FacetsAlone.h"

using namespace Qt::StringLiterals;

namespace qf::test {

// QMap iterates in key order, so the result does not depend on how the values were inserted:
// q=love and n=2 always give "key n=2 q=love".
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
    // The edition has to lie at the platform's dataset path before openFirst() opens "en".
    QFile::copy(buildEnglishEdition(root.path()), platform.datasetPath(u"lang_en.sqlite"_s));
    keeper.openFirst(u"en"_s, {}, false);
    fields.primary = u"en"_s;

    settings = std::make_unique<Settings>(fields, keeper, quietSettingsHost());
    settings->attach(store);

    // The reader's arrivals are the history's visits, as the program wires them.
    ReadingHost readingHost = quietReadingHost();
    // These callbacks look up their facets when called, not now. The history is still null until
    // it is made below, because it needs the reading, so neither the Reading constructor nor its
    // attach() may reach a callback that uses it.
    readingHost.setting = [this](const QString& key) { return settings->setting(key); };
    readingHost.setSetting = [this](const QString& key, const QString& value) { settings->setSetting(key, value); };
    readingHost.openEdition = [this](const QString& code) { return keeper.lang(code) != nullptr; };
    // The place is recorded while the visit is still open, and only then is the visit ended.
    readingHost.leaveVisit = [this] {
        history->recordUnrecordedPlace();
        history->endVisit();
    };
    readingHost.recordVisit = [this](bool newPage) { history->recordVisit(newPage); };
    readingHost.linesWritten = [this] { history->announceLineMoves(); };
    readingHost.notify = [this] { history->announceLineMoves(); };
    readingHost.clock = [this] { return nowMs; };
    reading = std::make_unique<Reading>(keeper, fields, std::move(readingHost));
    reading->attach(store);

    HistoryHost historyHost = quietHistoryHost();
    historyHost.notify = [this] { history->announceLineMoves(); };
    historyHost.clock = [this] { return nowMs; };
    history = std::make_unique<History>(*reading, std::move(historyHost));
    history->attach(store);

    PacksHost packsHost = quietPacksHost();
    packsHost.setting = [this](Setting key) { return settings->setting(key); };
    // Packs names a setting by its enum value, so the write is turned into the text key the store
    // uses.
    packsHost.setSetting = [this](Setting key, const QString& value) { settings->setSetting(settingKey(key), value); };
    packs = std::make_unique<Packs>(platform, keeper, fonts, fields, downloads, options, QString(), packsHost);

    ViewHost viewHost = quietViewHost();
    viewHost.langOpen = [this](const QString& lang) { return keeper.lang(lang) != nullptr; };
    view = std::make_unique<ViewState>(search, std::move(viewHost));

    // The find is made last because lookups() dereferences words, reading and settings.
    words = HistoryWords::over(keeper);
    find = HistoryFind::over(lookups());
}

// Members go in reverse order of declaration: find before words, history before reading, and the
// store and keeper after the facets that use them.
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

HistoryReplaySources HistoryParts::replaySources()
{
    return HistoryReplaySources{.history = *history,
                                .view = *view,
                                .reading = *reading,
                                .packs = *packs,
                                .databases = keeper,
                                .fields = fields,
                                .openers = openers};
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
                                    // Counts the pages made, so a test can tell whether switching
                                    // tabs builds a second one.
                                    ++bookmarkPages;
                                    return new QWidget(parent);
                                }};
}

} // namespace qf::test
