/*
 * Tests how an interface text is found and filled in, and checks rows of the built-in English
 * table. lookupText() asks the sources one after another, and a source passes by returning
 * nullopt; an empty text is an answer and ends the search. When no source knows the key, the key
 * itself is shown. Placeholders in braces are filled after the text has been chosen, while
 * builtInEnglish() returns its rows with the placeholders still in them.
 */
#include "state/texts/InterfaceTexts.h"

#include <QHash>

#include <gtest/gtest.h>

#include "state/texts/EnglishTexts.h"

using namespace qf;

namespace {

// Sets only the primary language and its edition; the first-run and English edition sources keep
// their defaults, so lookupText() has to cope with sources that were never given. The map is
// captured by value because the callback is used after this function has returned.
TextSources withEdition(const QString& primary, QHash<QString, QString> edition)
{
    TextSources sources;
    sources.primary = primary;
    sources.primaryEdition = [edition](const QString& key) -> std::optional<QString> {
        // Tests for the key and not for an empty value, so that a text stored as empty is returned
        // and not mistaken for a missing one.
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
        // Values may be numbers or strings; a count of 5 is written into the text as plain digits.
        TextParams params;
        // The first two rows share a key and an empty edition: German has a built-in count form
        // and gives Ergebnisse: 5, while Italian has none and ends with the English Results: 5. In
        // the last row the value for n is itself {n}; the result stays <{n}>, so replaced text
        // must not be scanned again, or filling it would never settle.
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
        // Names the row in a failure message, since the rows all fail on the same line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lookupText(c.sources, c.key, c.params), c.expected);
    }
}

TEST(InterfaceTexts, FirstRunAndEnglishEditionComeBeforeTheBuiltInTable)
{
    TextSources sources;
    sources.primary = QStringLiteral("fr");
    // This source is asked with a language as well as a key, and here it knows one key in French.
    // The English edition source below takes the key alone.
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
    // Each line is answered one step further down: the first by the first-run source, the second
    // by the English edition after the first-run source passed, the third by the built-in table
    // after both did.
    EXPECT_EQ(lookupText(sources, QStringLiteral("app.first_run_start")), QStringLiteral("Commencer"));
    EXPECT_EQ(lookupText(sources, QStringLiteral("app.copy")), QStringLiteral("Copy (edition)"));
    // The expected text is read from the table itself, so rewording that row does not break this
    // check of the order.
    EXPECT_EQ(lookupText(sources, QStringLiteral("app.cancel")), *builtInEnglish(QStringLiteral("app.cancel")));
}

TEST(EnglishTexts, HoldsTheTellingRows)
{
    // Comparing with an empty list, and not just checking a count, makes a failure print the keys
    // that occur twice.
    EXPECT_EQ(builtInEnglishRepeatedKeys(), QStringList());
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.name")), QStringLiteral("Quillfold"));
    // The placeholder is expected as it stands: filling it is the work of lookupText(), not of the
    // table.
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.results")), QStringLiteral("{n} results"));
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.start_loading")),
              QStringLiteral("Loading the Bible text: {done} of {total} MB"));
    EXPECT_EQ(builtInEnglish(QStringLiteral("edlabel.absent_line")),
              QStringLiteral("This verse is missing from our copy of the print (King James address: {ref})."));
    EXPECT_EQ(builtInEnglish(QStringLiteral("app.fmt_rich")),
              QStringLiteral("Keep italics and red letters (Word, Docs, Notes, Mail)"));
}

// Holds the wording itself, character for character, including punctuation. Changing one of these
// texts in the table means changing it here too, and a key that is missing from the table fails as
// well, because nullopt equals no text.
TEST(EnglishTexts, SayWhatTheScreensAreMeantToSay)
{
    // Rows that had drifted from the wording the screens are written for.
    const struct
    {
        const char* key;
        const char* text;
    } rows[] = {
        {"edlabel.absent", "missing from our copy of the print"},
        {"edlabel.incomplete", "part of the text is missing from our copy"},
        {"edlabel.other_copy", "read from another copy of the same print"},
        {"edlabel.checking", "reading still being checked against the print"},
        {"edlabel.division", "where this verse begins is still being checked"},
        {"edlabel.print", "printed thus (kept as the page has it)"},
        {"app.renderings_sampled", "from the first {n} verses"},
        {"app.ws_in_this_verse", "In this verse ({ref})"},
        {"app.ws_dictionary_word", "Strong's root word"},
        {"app.ws_here_several", "This word stands more than once in the verse. All its spellings here are shown."},
        {"app.ws_same_as_root", "The word in {ref} is this same form. This is also Strong's root word, the one his "
                                "numbers are filed under."},
        {"app.copy_with_numbers", "Copy the verse with its Strong\u2019s numbers"},
        {"app.favorite", "Add to favorites"},
        {"app.unfavorite", "Remove from favorites"},
        {"app.char_forms_sample", "Example: {text}"},
        {"app.settings_search", "Search the settings"},
        {"app.update_app_ready",
         "A newer version of the app is ready: see Check for a newer version at the bottom of this page."},
        {"app.ol_show_gloss", "Show the meaning under each word"},
        {"app.ol_highlight", "Light the word being read"},
        {"app.ol_keep_playing", "Keep playing after the chapter"},
        {"app.ol_stretch_choose", "Choose a stretch to play"},
        {"app.post_terms_agree", "Agree"},
        {"app.auto_publish_yes", "Yes, publish them"},
        {"app.note_share_only", "Note only"},
        {"app.note_share_verse", "Note and verse"},
        {"app.sig_bring_in", "Bring in an ID"},
        {"app.comm_intro", "The app talks to the website only when you do something that needs it, or when a "
                           "setting you turned on asks it to."},
        {"app.comm_waiting_msgs", "Messages and reports to us waiting to be sent: {n}."},
        {"app.comm_waiting_notes", "Your notes that did not reach the website: {n}. Publish sends them again."},
        {"app.verses_show_all", "Show every verse"},
        {"app.verses_hide_all", "Hide every verse"},
        {"app.verses_show_here", "Show the verses under this heading"},
        {"app.verses_hide_here", "Hide the verses under this heading"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(builtInEnglish(QString::fromLatin1(row.key)), QString::fromUtf8(row.text));
    }
}
