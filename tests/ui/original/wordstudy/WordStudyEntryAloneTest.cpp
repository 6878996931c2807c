// An entry of the word study built from its parts alone: the carried core and English edition opened
// by a keeper, the facets it uses over an in-memory user store, and openers that record what it asks.

#include <memory>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/scripture/CoreDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateOptions.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/original/wordstudy/WordStudyEntry.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class WordStudyEntryAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
#ifdef QF_PACKS_WORK
        platform.init();
        for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s}) {
            if (!QFile::copy(QStringLiteral(QF_PACKS_WORK) + u'/' + name, platform.datasetPath(name)))
                GTEST_SKIP() << "the carried packs are not built";
        }
        keeper.openFirst(u"en"_s, {}, false);
        fields.primary = u"en"_s;
        ReadingHost readingHost;
        readingHost.setting = [](const QString&) -> std::optional<QString> { return std::nullopt; };
        readingHost.setSetting = [](const QString&, const QString&){};
        readingHost.notify = []{};
        reading = std::make_unique<Reading>(keeper, fields, std::move(readingHost));
        HistoryHost historyHost;
        historyHost.notify = []{};
        history = std::make_unique<History>(*reading, historyHost);
        history->attach(*user);
        packs = std::make_unique<Packs>(platform, keeper, fonts, fields, downloads, options, QString(), PacksHost{});
        settings = std::make_unique<Settings>(fields, keeper, SettingsHost{});
#else
        GTEST_SKIP() << "the carried packs are not built";
#endif
    }

    // The entry of `number` for `word`, every section built.
    WordStudyEntry& show(const QString& number, const QString& word)
    {
        CoreDb& core = *keeper.core()->reader();
        LangDb& english = *keeper.lang(u"en"_s);
        EntryContext context;
        context.number = number;
        context.lang = &english;
        context.glossLang = &english;
        context.core = &core;
        context.openInPlace = [this](const QString& id) { inPlace << id; };
        context.openOccurrences = [this](int book) { occurrences << book; };
        context.close = [this] { ++closed; };
        const WordStudySources sources{
            .reading = *reading,
            .history = *history,
            .packs = *packs,
            .tags = tags,
            .settings = *settings,
            .databases = keeper,
            .labels = labels,
            .texts = texts,
            .fields = fields,
            .audio = WordAudioSources{.texts = texts,
                                      .clips = [this]() -> IoAudioStore& { return clips; },
                                      .readings = readings},
        };
        entry = std::make_unique<WordStudyEntry>(sources, openers, std::move(context),
                                                 WordStudy::read(core, english, number, english, {}, word));
        while (entry->buildNext()) {
        }
        return *entry;
    }

    template <class T = QWidget> T* find(const QString& key) const
    {
        T* found = entry->findChild<T*>(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }

    test::TempDir root;
    test::FakePlatform platform{root.path()};
    DatabaseKeeper keeper{platform, {}};
    MirrorFields fields;
    PackFonts fonts{[](const QByteArray&) { return true; }};
    DatasetDownloads downloads;
    StateOptions options;
    test::EnglishTextsOnly texts;
    std::unique_ptr<UserStore> user = std::make_unique<UserStore>(SqlDatabase::openMemory(), [] {});
    Tags tags;
    std::unique_ptr<Reading> reading;
    std::unique_ptr<History> history;
    std::unique_ptr<Packs> packs;
    std::unique_ptr<Settings> settings;
    EditionLabels labels{keeper, {}};
    IoAudioStore clips{root.path()};
    IoReadingAudioStore readings{root.path()};
    test::RecordingOpeners openers;
    std::unique_ptr<WordStudyEntry> entry;
    QStringList inPlace;
    QList<int> occurrences;
    int closed = 0;
};

TEST_F(WordStudyEntryAlone, ShowsTheNumbersEntryAndHandsItsLinksToTheView)
{
    show(u"G25"_s, u"loved"_s);
    EXPECT_EQ(find<QLabel>(u"ws-head-G25"_s)->text(), u"loved"_s);
    EXPECT_EQ(find<QLabel>(u"ws-lemma-G25"_s)->text(), u"ἀγαπάω"_s);

    find<QPushButton>(u"ws-count-G25"_s)->click();
    EXPECT_EQ(occurrences, QList<int>{0}) << "the list of all its verses, from the start";
    const QList<QPushButton*> related = entry->findChildren<QPushButton*>(QRegularExpression(u"^ws-related-"_s));
    ASSERT_FALSE(related.isEmpty());
    related.first()->click();
    EXPECT_EQ(inPlace, QStringList{related.first()->objectName().mid(QStringLiteral("ws-related-").size())});
    EXPECT_TRUE(openers.calls().isEmpty());
}

TEST_F(WordStudyEntryAlone, ATopicChipWritesItsLineAsksTheOpenersForThePageAndClosesTheStudy)
{
    show(u"G25"_s, u"loved"_s);
    const QList<QPushButton*> topics = entry->findChildren<QPushButton*>(QRegularExpression(u"^ws-topic-"_s));
    ASSERT_FALSE(topics.isEmpty());
    const QString topic = topics.first()->objectName().mid(QStringLiteral("ws-topic-").size());
    topics.first()->click();
    EXPECT_EQ(openers.calls(), QStringList{u"topic en "_s + topic});
    EXPECT_EQ(closed, 1);
    const QList<HistoryEntry> lines = user->history(5);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().kind, HistoryKind::Topic);
    EXPECT_TRUE(lines.first().extra.endsWith(u'|' + topic)) << lines.first().extra.toStdString();
}

} // namespace
