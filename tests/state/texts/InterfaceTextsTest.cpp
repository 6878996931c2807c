#include "state/texts/InterfaceTexts.h"

#include <QHash>

#include <gtest/gtest.h>

#include "state/texts/EnglishTexts.h"

using namespace qf;

namespace {

TextSources withEdition(const QString& primary, QHash<QString, QString> edition)
{
    TextSources sources;
    sources.primary = primary;
    sources.primaryEdition = [edition](const QString& key) -> std::optional<QString> {
        if (!edition.contains(key))
            return std::nullopt;
        return edition.value(key);
    };
    return sources;
}

} // namespace

TEST(InterfaceTexts, LooksUpEachSourceInTurn)
{
    struct Case
    {
        const char* name;
        TextSources sources;
        QString key;
        TextParams params;
        QString expected;
    } cases[] = {
        {"built-in German count",
         withEdition(QStringLiteral("de"), {}),
         QStringLiteral("app.results_n"),
         {{QStringLiteral("n"), 5}},
         QStringLiteral("Ergebnisse: 5")},
        {"no count table for Italian",
         withEdition(QStringLiteral("it"), {}),
         QStringLiteral("app.results_n"),
         {{QStringLiteral("n"), 5}},
         QStringLiteral("Results: 5")},
        {"edition text wins",
         withEdition(QStringLiteral("en"), {{QStringLiteral("app.name"), QStringLiteral("Q")}}),
         QStringLiteral("app.name"),
         {},
         QStringLiteral("Q")},
        {"empty edition text is used",
         withEdition(QStringLiteral("en"), {{QStringLiteral("app.copy"), QString()}}),
         QStringLiteral("app.copy"),
         {},
         QString()},
        {"placeholder filled",
         withEdition(QStringLiteral("en"), {}),
         QStringLiteral("app.opening_lang"),
         {{QStringLiteral("name"), QStringLiteral("Deutsch")}},
         QStringLiteral("Opening Deutsch…")},
        {"placeholder left without a value",
         withEdition(QStringLiteral("en"), {}),
         QStringLiteral("app.opening_lang"),
         {},
         QStringLiteral("Opening {name}…")},
        {"unknown key shows itself",
         withEdition(QStringLiteral("en"), {}),
         QStringLiteral("app.no.such_key"),
         {},
         QStringLiteral("app.no.such_key")},
        {"every occurrence replaced",
         withEdition(QStringLiteral("en"), {{QStringLiteral("x.k"), QStringLiteral("{n}+{n}")}}),
         QStringLiteral("x.k"),
         {{QStringLiteral("n"), 2}},
         QStringLiteral("2+2")},
        {"a value holding its own placeholder is not filled again",
         withEdition(QStringLiteral("en"), {{QStringLiteral("x.k"), QStringLiteral("<{n}>")}}),
         QStringLiteral("x.k"),
         {{QStringLiteral("n"), QStringLiteral("{n}")}},
         QStringLiteral("<{n}>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lookupText(c.sources, c.key, c.params), c.expected);
    }
}

TEST(InterfaceTexts, FirstRunAndEnglishEditionComeBeforeTheBuiltInTable)
{
    TextSources sources;
    sources.primary = QStringLiteral("fr");
    sources.firstRun = [](const QString& lang, const QString& key) -> std::optional<QString> {
        if (lang == QLatin1String("fr") && key == QLatin1String("app.first_run_start"))
            return QStringLiteral("Commencer");
        return std::nullopt;
    };
    sources.englishEdition = [](const QString& key) -> std::optional<QString> {
        if (key == QLatin1String("app.copy"))
            return QStringLiteral("Copy (edition)");
        return std::nullopt;
    };
    EXPECT_EQ(lookupText(sources, QStringLiteral("app.first_run_start")), QStringLiteral("Commencer"));
    EXPECT_EQ(lookupText(sources, QStringLiteral("app.copy")), QStringLiteral("Copy (edition)"));
    EXPECT_EQ(lookupText(sources, QStringLiteral("app.cancel")), *builtInEnglish(QStringLiteral("app.cancel")));
}

TEST(EnglishTexts, HoldsTheTellingRows)
{
    EXPECT_EQ(builtInEnglishRepeatedKeys(), QStringList());
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.name")), QStringLiteral("Quillfold"));
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.results")), QStringLiteral("{n} results"));
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.start_loading")),
              QStringLiteral("Loading the Bible text: {done} of {total} MB"));
    EXPECT_EQ(builtInEnglish(QStringLiteral("edlabel.absent_line")),
              QStringLiteral("This verse is missing from our copy of the print (King James address: {ref})."));
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.fmt_rich")),
              QStringLiteral("Keep italics and red letters (Word, Docs, Notes, Mail)"));
}
