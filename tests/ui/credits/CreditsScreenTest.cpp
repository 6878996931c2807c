// The credits page over packs on the device: what it names for each language, the sources and the
// recordings, a pack it cannot read, reading the packs again only when they change, the title and
// the software licences.

#include "ui/credits/CreditsScreen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "main/pages/settings/SettingsNeighbours.h"
#include "state/AppStateFixture.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/texts/EditionLabels.h"
#include "support/EventDrain.h"
#include "ui/CarriedStart.h"
#include "ui/credits/CreditTexts.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// edition() runs this after the English fixture, and the credit rows of a test rely on it. Apart
// from the text and the order a column may be NULL, so a credit can come without a link or a
// licence.
const QString kCreditTable = uR"(
CREATE TABLE credit (text TEXT NOT NULL, url TEXT, licence TEXT, licence_url TEXT, kind TEXT, book INTEGER,
                     ord INTEGER NOT NULL);
)"_s;

// Holds one credits screen over the fixture's state. A test installs its packs, calls start() and
// then open(), because open() takes its sources out of *m_state.
class CreditsScreenTest : public test::AppStateWiring
{
protected:
    // The screen works on parts of the state, so it has to go while the state still stands; the
    // base teardown comes second.
    void TearDown() override
    {
        screen.reset();
        AppStateWiring::TearDown();
    }

    // Each name gets a directory of its own, made here with its parents, so the packs built in one
    // test do not share a folder.
    QString scratch(const QString& name)
    {
        const QString path = m_scratch.path(name);
        QDir().mkpath(path);
        return path;
    }
    // A file that will not open gives empty bytes and no test failure.
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An edition from the English fixture under another code, its meta and credits replaced.
    QByteArray edition(const QString& code, const QString& sql)
    {
        // The order of the SQL counts: the fixture first, then its meta rows go so that the test's
        // labels stand alone, then the credit table, then the test's rows. The fixture's string
        // rows stay, which is why the English pack deletes xrefs.source before it inserts its own.
        const QString path = test::buildEdition(
            scratch(code), code, test::fixtureText(u"lang_en.sql"_s) + u"\nDELETE FROM meta;\n"_s + kCreditTable + sql);
        return bytesOf(path);
    }

    // Each pack brings a different case: English has marked text and a repeated credit, German a
    // note that contains its source, French a label and nothing else. The ASSERT below leaves this
    // helper and not the test, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void installPacks()
    {
        // Inside an SQL string two quotes stand for one, so the seven before Treasury are the
        // opening quote and three real ones (bold), and the four around Scripture are two
        // (italic). The two credit rows differ in the book number alone, 1 and 2, and must come
        // out as one line.
        install(u"lang_en.sqlite"_s, edition(u"en"_s, uR"(
INSERT INTO meta VALUES ('label', 'English'), ('version', 'KJV'), ('edition_name', 'King James Version'),
  ('edition', 'kjv'), ('built_at', '2026-01-01T00:00:00Z');
DELETE FROM string WHERE key = 'xrefs.source';
INSERT INTO string VALUES ('xrefs.source', '''''''Treasury'''''' of ''''Scripture'''' Knowledge'),
  ('js.audio_verse_credit_el', 'Read by Ann Lee. Recorded in 2001.'), ('js.audio_credit_reader', 'Read by Ann Lee.');
INSERT INTO credit VALUES ('King James Version', 'https://example.org/kjv', 'Public domain', NULL, 'verse', 1, 1),
  ('King James Version', 'https://example.org/kjv', 'Public domain', NULL, 'verse', 2, 1);
)"_s));
        // The text of _edition.source is the tail of edition_note, so showing both would say the
        // same thing twice. The credit has a licence link but no link of its own, the opposite of
        // the English one.
        install(u"lang_de.sqlite"_s, edition(u"de"_s, uR"(
INSERT INTO meta VALUES ('label', 'Deutsch'), ('edition_name', 'Luther 1912'),
  ('edition_note', 'Luther 1912, from the Bible society''s edition.'), ('tags_note', 'Tags by volunteers.');
INSERT INTO string VALUES ('_edition.source', 'from the Bible society''s edition');
INSERT INTO credit VALUES ('Luther 1912', NULL, 'Public domain', 'https://example.org/pd', 'verse', 1, 1);
)"_s));
        // With no edition_name and no credit rows, this pack leaves the page nothing but its label
        // and its code.
        install(u"lang_fr.sqlite"_s, edition(u"fr"_s, u"INSERT INTO meta VALUES ('label', 'Français');"_s));
        install(u"core.sqlite"_s, bytesOf(test::buildCoreDb(scratch(u"core"_s))));
        // The notice is copied from the source tree into the test's assets, so the page's font
        // text can be compared with fontNotices() run over the source tree.
        QFile notices(QStringLiteral(QF_SOURCE_ASSETS) + u"/fonts/OFL.txt"_s);
        ASSERT_TRUE(notices.open(QIODevice::ReadOnly));
        m_assetFiles.write(u"fonts/OFL.txt"_s, notices.readAll());
    }

    // Needs a started state. The credits may arrive after show(), so the wait on gathered() keeps
    // a test from looking at a half-filled page.
    void open()
    {
        screen = std::make_unique<CreditsScreen>(creditsScreenSources(*m_state, audio), licences);
        screen->resize(700, 900);
        screen->show();
        ASSERT_TRUE(waitFor([this] { return screen->gathered(); }));
    }

    // A missing label gives "(no credits-fonts)" or the like, so a failed comparison names the
    // label and the test does not crash on null.
    QString text(const QString& key)
    {
        auto* label = screen->findChild<QLabel*>(key);
        return label ? label->text() : u"(no "_s + key + u")"_s;
    }
    // Every line and heading, in page order.
    QStringList shown()
    {
        QStringList all;
        // isVisibleTo() asks whether a label would show with the screen, so labels that were
        // hidden on purpose are left out.
        for (QLabel* label : screen->findChildren<QLabel*>())
            if (label->isVisibleTo(screen.get()) && !label->text().isEmpty())
                all << label->text();
        return all;
    }

    // Declared before the screen, which is built over it, so it is also destroyed after it.
    VerseAudio audio{VerseAudio::Options{}};
    // The order matters to the licences test: row 0 of its list is SQLite and row 1 is zlib.
    QList<LicenceNotice> licences{{{u"SQLite 3"_s}, u"public domain"_s}, {{u"zlib"_s}, u"zlib licence"_s}};
    std::unique_ptr<CreditsScreen> screen;
};

TEST_F(CreditsScreenTest, NamesTheSourcesOfEveryInstalledLanguage)
{
    ASSERT_NO_FATAL_FAILURE(installPacks());
    start(false);
    // The French pack was sound at the start and is damaged since; it is not open.
    install(u"lang_fr.sqlite"_s, "this is not a database, only some bytes in its place");
    ASSERT_NO_FATAL_FAILURE(open());

    EXPECT_EQ(text(u"credits-original"_s), u"Original-language texts and study sources"_s);
    EXPECT_EQ(text(u"credits-topics"_s),
              u"Topical indexes: Nave's Topical Bible; Torrey's New Topical Textbook; Thompson"_s)
        << "a source without a heading goes by its name";
    EXPECT_EQ(text(u"credits-original-4"_s), u"Treasury of Scripture Knowledge"_s)
        << "the pack's own text, its bold and italic marks gone";
    EXPECT_EQ(text(u"credits-original-2"_s), u"Strong's dictionary"_s) << "the built-in text where no pack has one";

    EXPECT_EQ(text(u"credits-lang-en"_s), u"English: King James Version"_s);
    // A credit is written as its name, its link, then the licence with the licence's link behind
    // it. A part that is NULL is left out with its line, so the German credit below has two lines
    // where this one has three.
    EXPECT_EQ(text(u"credit-en-0"_s), u"King James Version\nhttps://example.org/kjv\nLicence: Public domain"_s);
    EXPECT_FALSE(screen->findChild<QLabel*>(u"credit-en-1"_s)) << "one line for the same credit of two books";

    EXPECT_EQ(text(u"credits-lang-de"_s), u"Deutsch: Luther 1912"_s);
    const QStringList lines = shown();
    // Both checks compare whole lines. The source's words inside the note do not count as a line
    // of their own, so the next check fails only if the source is shown separately.
    EXPECT_EQ(lines.count(u"Luther 1912, from the Bible society's edition."_s), 1);
    EXPECT_FALSE(lines.contains(u"from the Bible society's edition"_s)) << "the source the note already names";
    EXPECT_TRUE(lines.contains(u"Tags by volunteers."_s));
    EXPECT_EQ(text(u"credit-de-0"_s), u"Luther 1912\nLicence: Public domain https://example.org/pd"_s);
    EXPECT_FALSE(m_state->databases().lang(u"de"_s)) << "a closed pack is closed again after its reading";

    // The damaged pack cannot give its own label, so the expected name is asked of the state. The
    // code in capitals, FR, stands where the edition's name would be.
    const QString french = m_state->labels().langLabel(u"fr"_s);
    EXPECT_EQ(text(u"credits-lang-fr"_s), french + u": FR"_s);
    EXPECT_TRUE(lines.contains(french + u": its credits could not be read on this device."_s))
        << lines.join(u" | "_s).toStdString();

    // The pack holds the full credit and also the reader's line, "Read by Ann Lee.", which is how
    // the full credit begins. Joining the two would name her twice.
    EXPECT_EQ(text(u"credits-audio-0"_s), u"Read by Ann Lee. Recorded in 2001."_s) << "the reader named once";
    EXPECT_TRUE(screen->findChild<QLabel*>(u"credits-audio-kjv"_s));
    EXPECT_TRUE(screen->findChild<QWidget*>(u"publisher-message-kjv"_s));
    EXPECT_EQ(text(u"credits-fonts"_s), u"Fonts"_s);
    EXPECT_EQ(text(u"credits-font-notices"_s), fontNotices(QStringLiteral(QF_SOURCE_ASSETS)));
    EXPECT_TRUE(screen->findChild<QPushButton*>(u"credits-software"_s));
}

// The label itself is the probe: reading again would build new labels, so the same pointer with
// its selection intact shows that the page was left alone.
TEST_F(CreditsScreenTest, ReadsThePacksAgainOnlyWhenTheyChange)
{
    ASSERT_NO_FATAL_FAILURE(installPacks());
    start(false);
    ASSERT_NO_FATAL_FAILURE(open());
    QLabel* line = screen->findChild<QLabel*>(u"credit-de-0"_s);
    ASSERT_TRUE(line);
    // Six characters from the start select "Luther", as a reader about to copy it would.
    line->setSelection(0, 6);

    // Both signals are sent by hand with no pack file changed. Draining the events gives a queued
    // rebuild its chance to run before the check.
    Q_EMIT m_state->reading().languagesChanged();
    Q_EMIT m_state->packs().packsChanged();
    test::drainEvents();
    EXPECT_EQ(screen->findChild<QLabel*>(u"credit-de-0"_s), line) << "a notification alone reads nothing again";
    EXPECT_EQ(line->selectedText(), u"Luther"_s);

    install(u"lang_es.sqlite"_s, edition(u"es"_s, uR"(
INSERT INTO meta VALUES ('label', 'Español'), ('edition_name', 'Reina-Valera 1909');
INSERT INTO credit VALUES ('Reina-Valera 1909', NULL, NULL, NULL, 'verse', 1, 1);
)"_s));
    // The new file alone changes nothing on the page; this call makes the state look at its packs
    // again. The reading that follows takes time, hence the wait for the Spanish heading.
    m_state->packs().reloadDatasets();
    ASSERT_TRUE(waitFor([this] { return screen->findChild<QLabel*>(u"credits-lang-es"_s); }));
    EXPECT_EQ(text(u"credit-es-0"_s), u"Reina-Valera 1909"_s);
    EXPECT_EQ(text(u"credit-de-0"_s), u"Luther 1912\nLicence: Public domain https://example.org/pd"_s)
        << "now read through its open connection";
}

// Three steps are tried in turn: app.credits_sources, then app.credits, then the built-in English
// title. The third case sets both keys to show that the first one wins.
TEST_F(CreditsScreenTest, TitleIsTheTranslatedTitleElseThePacksOwnWord)
{
    struct Case
    {
        const char* name;
        QString primary;
        QString strings;
        QString title;
    };
    const Case cases[] = {
        {"English", u"en"_s, QString(), u"Credits and sources"_s},
        {"the pack's word for credits", u"de"_s, u"('app.credits', 'Danksagung')"_s, u"Danksagung"_s},
        {"a translated title", u"de"_s, u"('app.credits', 'Danksagung'), ('app.credits_sources', 'Quellen')"_s,
         u"Quellen"_s},
        {"neither", u"de"_s, QString(), u"Credits and sources"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh state, because the packs and the primary language are laid down
        // before start().
        restart();
        QString sql = u"INSERT INTO meta VALUES ('label', 'Deutsch'), ('version', 'LUT');\n"_s;
        // Without this check the cases with no strings would end in an INSERT without rows, which
        // is an SQL error.
        if (!c.strings.isEmpty())
            sql += u"INSERT INTO string VALUES "_s + c.strings + u";\n"_s;
        install(u"lang_de.sqlite"_s, edition(u"de"_s, sql));
        install(u"lang_en.sqlite"_s, english());
        preset({{u"primary"_s, c.primary}});
        start(false);
        EXPECT_EQ(creditsTitle(*m_state, m_state->databases()), c.title);
    }
}

TEST_F(CreditsScreenTest, SoftwareLicencesListWhatTheProgramCarries)
{
    install(u"lang_en.sqlite"_s, english());
    start(false);
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mouseClick(screen->findChild<QPushButton*>(u"credits-software"_s), Qt::LeftButton);
    QWidget* dialog = nullptr;
    // The lambda assigns and tests in one step: the wait ends when the dialog is found, and the
    // pointer is then ready for use.
    ASSERT_TRUE(waitFor([&] { return (dialog = screen->findChild<QWidget*>(u"software-licences"_s)); }));
    auto* list = dialog->findChild<QListWidget*>(u"software-licences-list"_s);
    ASSERT_EQ(list->count(), 2);
    // The text of row 0 is there before any row is picked.
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(u"software-licences-text"_s)->toPlainText(), u"public domain"_s);
    list->setCurrentRow(1);
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(u"software-licences-text"_s)->toPlainText(), u"zlib licence"_s);
    EXPECT_FALSE(dialog->findChild<QLabel*>(u"software-licences-version"_s)->text().isEmpty());

    QTest::mouseClick(dialog->findChild<QPushButton*>(u"software-licences-about-qt"_s), Qt::LeftButton);
    QWidget* about = nullptr;
    ASSERT_TRUE(waitFor([&] { return (about = dialog->findChild<QWidget*>(u"about-qt"_s)); }));
    EXPECT_TRUE(about->isVisible());

    // Closing may delete the dialog or just hide it. The guarded pointer turns null on deletion,
    // so the wait below can accept either without touching a dead widget.
    QPointer<QWidget> watched(dialog);
    about->close();
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !watched || !watched->isVisible(); }));
}

// Runs over the real packs in QF_PACKS_WORK and skips itself where that is not defined or the
// start on them does not succeed.
TEST(CreditsOfCarriedPacks, NameTheEnglishAndSpanishEditionsAndNavesIndex)
{
#ifdef QF_PACKS_WORK
    // Declared before the started state, so the directory outlives the state that works in it.
    test::TempDir dir;
    test::CarriedStart started =
        test::startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), dir.path(u"root"_s), dir.path(u"assets"_s));
    // The order keeps the last test valid: startError() is asked only once the state is known to
    // exist.
    if (!started.finished || !started.state || started.state->startError())
        GTEST_SKIP() << "the carried packs were not built";
    AppState& state = *started.state;
    const QList<PackCredits> packs = gatherPackCredits(state.databases(), state.labels(), state.platform());
    // The position in the list is part of the check: English comes first, Spanish second.
    ASSERT_EQ(packs.size(), 2);
    EXPECT_EQ(packs[0].code, u"en"_s);
    EXPECT_EQ(packs[0].edition(), u"King James Version"_s);
    EXPECT_EQ(packs[1].edition(), u"Reina-Valera 1909"_s);
    for (const PackCredits& pack : packs) {
        SCOPED_TRACE(pack.code.toStdString());
        EXPECT_FALSE(pack.error);
        ASSERT_FALSE(pack.lines.isEmpty());
        EXPECT_FALSE(pack.lines[0].text.isEmpty());
    }
    EXPECT_TRUE(coreTopicSources(state.databases()).join(u' ').contains(u"Nave"_s))
        << coreTopicSources(state.databases()).join(u"; "_s).toStdString();
#else
    GTEST_SKIP() << "the carried packs were not built";
#endif
}

} // namespace
} // namespace qf
