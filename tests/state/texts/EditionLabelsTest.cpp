/*
 * Tests the names shown for languages and the fonts their packs carry, using small edition
 * databases built in a temporary folder. A test installs its editions first, then has the keeper
 * reload so that they are open, and only then asks for labels or loads fonts. The remembered names
 * live in one JSON setting, lang_names, which maps a code to a pair of label and version; the
 * fixture keeps it in a hash and counts the writes.
 */
#include "state/texts/EditionLabels.h"

#include <QDir>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Gives the SQL for a minimal edition. The callers' statements are appended after the tables are
// created, so they can insert into meta and font; each must end with its own semicolon, because
// the pieces are simply joined. Left empty, they give an edition without a label, a version or
// fonts.
QString editionSql(const QString& meta, const QString& fonts = {})
{
    return u"CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);"
           "CREATE TABLE book_name (book INTEGER NOT NULL, name TEXT NOT NULL, name_edition TEXT NOT NULL);"
           "INSERT INTO book_name VALUES (43, 'Johannes', 'Johannes');"
           "CREATE TABLE string (key TEXT NOT NULL, value TEXT NOT NULL);"
           "CREATE TABLE font (family TEXT NOT NULL, data BLOB NOT NULL);"_s +
           meta + fonts;
}

class EditionLabelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_dir.path(u"datasets"_s));
        m_platform.init();
    }

    void install(const QString& lang, const QString& sql) { test::buildEdition(m_dir.path(u"datasets"_s), lang, sql); }

    // Wires the hooks to the fixture: reads come from m_settings, where a missing key is nullopt,
    // and writes go back there and raise m_writes. Without a text function each key translates to
    // itself. The hooks hold the fixture pointer, so the returned object must not outlive the
    // test.
    EditionLabels labels(std::function<QString(const QString&)> text = {})
    {
        if (!text)
            text = [](const QString& key) { return key; };
        return EditionLabels(m_keeper, EditionLabels::Hooks{[this](const QString& key) -> std::optional<QString> {
                                                                if (m_settings.contains(key))
                                                                    return m_settings.value(key);
                                                                return std::nullopt;
                                                            },
                                                            [this](const QString& key, const QString& value) {
                                                                m_settings.insert(key, value);
                                                                ++m_writes;
                                                            },
                                                            text});
    }

    test::TempDir m_dir;
    test::FakePlatform m_platform{m_dir.path()};
    DatabaseKeeper m_keeper{m_platform, {}};
    QHash<QString, QString> m_settings;
    int m_writes = 0;
};

TEST_F(EditionLabelsTest, LabelsComeFromTheOpenEditionThenTheRememberedRecordThenTheCode)
{
    install(u"de"_s, editionSql(u"INSERT INTO meta VALUES ('version', 'LUT');"_s));
    // The bad entry has one element where a pair is needed, so it is passed over and its label
    // falls back to the code in capitals, as for the unknown xx. The open de edition also lacks a
    // label, but keeps its code in lower case.
    m_settings.insert(u"lang_names"_s, uR"({"fr":["Français","LSG"],"bad":["one"]})"_s);
    m_keeper.reloadAll();
    EditionLabels names = labels();
    EXPECT_EQ(names.langLabel(u"de"_s), u"de"_s) << "an open edition without a label gives its code as stored";
    EXPECT_EQ(names.langVersion(u"de"_s), u"LUT"_s);
    EXPECT_EQ(names.langLabel(u"fr"_s), u"Français"_s);
    EXPECT_EQ(names.langVersion(u"fr"_s), u"LSG"_s);
    EXPECT_EQ(names.langLabel(u"bad"_s), u"BAD"_s);
    EXPECT_EQ(names.langLabel(u"xx"_s), u"XX"_s);
}

TEST_F(EditionLabelsTest, RememberingRewritesTheSettingOnlyOnAChange)
{
    install(u"fr"_s, editionSql(u"INSERT INTO meta VALUES ('label', 'French'), ('version', 'LSG');"_s));
    m_settings.insert(u"lang_names"_s, uR"({"fr":["Français","LSG"]})"_s);
    m_keeper.reloadAll();
    EditionLabels names = labels();
    // The remembered label is Français and the open edition says French, so the first call
    // rewrites the record; the second finds it equal and writes nothing, leaving the count at 1.
    // The keeper's result is dereferenced, so the edition has to be open by now.
    names.rememberName(*m_keeper.lang(u"fr"_s));
    names.rememberName(*m_keeper.lang(u"fr"_s));
    EXPECT_EQ(m_writes, 1);
    EXPECT_EQ(m_settings.value(u"lang_names"_s), uR"({"fr":["French","LSG"]})"_s);
    // The version is two spaces, which count as empty.
    names.rememberListed(u"es"_s, u"Español"_s, u"  "_s);
    EXPECT_EQ(m_writes, 1) << "an entry with an empty version is not remembered";
}

TEST_F(EditionLabelsTest, NamesBothJoinsTheLabelAndTheTranslatedName)
{
    m_settings.insert(u"lang_names"_s, uR"({"de":["Deutsch","LUT"],"fr":["français","LSG"]})"_s);
    const QHash<QString, QString> translated = {
        {u"lang.name.de"_s, u"German"_s}, {u"lang.name.fr"_s, u"Français"_s}, {u"lang.name.ja"_s, u"Japanese"_s}};
    // An untranslated key comes back as itself, and langNamesBoth() must not show it as a name: ru
    // has neither a record nor a translation and ends as RU. For fr the label and the translation
    // differ only in case, so the label stands alone. ja has only a translation. A label passed as
    // second argument replaces the remembered one after trimming, unless it is blank.
    EditionLabels names = labels([&](const QString& key) { return translated.value(key, key); });
    EXPECT_EQ(names.langNamesBoth(u"de"_s), u"Deutsch \u00b7 German"_s);
    EXPECT_EQ(names.langNamesBoth(u"fr"_s), u"français"_s);
    EXPECT_EQ(names.langNamesBoth(u"ja"_s), u"Japanese"_s);
    EXPECT_EQ(names.langNamesBoth(u"ru"_s), u"RU"_s);
    EXPECT_EQ(names.langNamesBoth(u"de"_s, u"  "_s), u"Deutsch \u00b7 German"_s);
    EXPECT_EQ(names.langNamesBoth(u"de"_s, u" Eigen "_s), u"Eigen \u00b7 German"_s);
}

TEST_F(EditionLabelsTest, AFamilyTwoPacksCarryIsLoadedOnceAndTiedToTheFirst)
{
    install(u"ar"_s, editionSql({}, u"INSERT INTO font VALUES ('Naskh', X'00'), ('Shared', X'01');"_s));
    install(u"fa"_s, editionSql({}, u"INSERT INTO font VALUES ('Shared', X'02'), ('Nastaliq', X'03');"_s));
    m_keeper.reloadAll();
    QList<QByteArray> registered;
    // Plays the part of the system's font registration: it notes the bytes it was given and
    // refuses the font whose single byte is 03, which is Nastaliq in the fa pack.
    PackFonts fonts([&](const QByteArray& bytes) {
        registered.append(bytes);
        return bytes != QByteArray(1, '\x03');
    });
    fonts.load({m_keeper.lang(u"ar"_s), m_keeper.lang(u"fa"_s)});
    // Four fonts are carried, but Shared is registered only from ar, the first pack, so the bytes
    // seen are 00, 01 and 03. Nastaliq was refused and is in neither list.
    EXPECT_EQ(registered.size(), 3);
    EXPECT_EQ(fonts.fontsFor(u"fa"_s), (QStringList{u"Naskh"_s, u"Shared"_s}));
    EXPECT_EQ(fonts.fontsFor(u"ar"_s), (QStringList{u"Naskh"_s, u"Shared"_s}));
    // The refused family is tried again the next time.
    fonts.load({m_keeper.lang(u"ar"_s), m_keeper.lang(u"fa"_s)});
    // Only Nastaliq is offered again, which brings the count from 3 to 4; families already
    // registered are skipped.
    EXPECT_EQ(registered.size(), 4);
}

} // namespace
} // namespace qf
