/*
 * Tests where the texts about offline mode come from: the edition of the primary language first,
 * then a built-in table for that language, then the state's general lookup. A fake state supplies
 * the language and the edition texts and marks the answers of its general lookup, so that each
 * result shows its source. The second test goes through the built-in table directly, without any
 * state.
 */
#include "state/texts/OfflineTexts.h"

#include <QHash>

#include <gtest/gtest.h>

#include "state/StateServices.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class FakeState : public StateServices
{
public:
    // The prefix shows in the result that the general lookup was reached and with which key.
    QString t(const QString& key, const QMap<QString, QString>&) const override { return u"general:"_s + key; }
    QString primaryLanguage() const override { return language; }
    std::optional<QString> editionString(const QString& lang, const QString& key) const override
    {
        // Texts are filed under language and key joined by a slash, as in fr/app.offline_mode. A
        // blank text is returned as stored, which leaves the decision to treat it as missing to
        // offlineText().
        auto it = editionTexts.constFind(lang + u'/' + key);
        if (it == editionTexts.constEnd())
            return std::nullopt;
        return *it;
    }
    QString errorPlace() const override { return u"start"_s; }

    QString language = u"en"_s;
    QHash<QString, QString> editionTexts;
};

} // namespace

TEST(OfflineTexts, ChoosesEditionThenBuiltInThenGeneralLookup)
{
    FakeState state;
    state.language = u"fr"_s;
    // No edition text is set yet, so this is the built-in French one.
    EXPECT_EQ(offlineText(state, u"app.offline_blocked"_s),
              u"Le réglage Hors ligne est activé : rien n’est téléchargé ni envoyé."_s);

    state.editionTexts.insert(u"fr/app.offline_mode"_s, u" Hors-ligne "_s);
    EXPECT_EQ(offlineText(state, u"app.offline_mode"_s), u" Hors-ligne "_s) << "edition text as stored";
    state.editionTexts.insert(u"fr/app.offline_turn_off"_s, u"   "_s);
    EXPECT_EQ(offlineText(state, u"app.offline_turn_off"_s), u"Désactiver Hors ligne"_s) << "blank counts as missing";

    state.language = u"it"_s;
    // Italian has neither an edition text nor a built-in one for this key.
    EXPECT_EQ(offlineText(state, u"app.offline_mode"_s), u"general:app.offline_mode"_s);
    state.language = u"en"_s;
    // The language is in the built-in table but this key is not, so one missing row is enough to
    // go on to the general lookup.
    EXPECT_EQ(offlineText(state, u"app.offline_new_thing"_s), u"general:app.offline_new_thing"_s);
    // Compares the first 27 characters only, so the rest of the hint can be reworded freely.
    EXPECT_EQ(offlineText(state, offlineHintKey()).left(27), u"While this is on, the app d"_s);
}

TEST(OfflineTexts, EveryKeyInEveryLanguage)
{
    const char* keys[] = {"app.offline_mode",      "app.offline_mode_hint", "app.offline_mode_hint_web",
                          "app.offline_blocked",   "app.offline_audio",     "app.offline_notes_wait",
                          "app.offline_first_run", "app.offline_turn_off"};
    const char* languages[] = {"en", "es", "pt", "fr", "de", "ru", "pl", "he", "ar", "zh", "ta", "uk"};
    // Covers all 96 pairs of 8 keys and 12 languages, so a new key or language has to be added to
    // these lists to be checked.
    for (const char* key : keys)
        for (const char* language : languages) {
            SCOPED_TRACE(std::string(key) + " " + language);
            const std::optional<QString> text =
                builtinOfflineText(QString::fromLatin1(language), QString::fromLatin1(key));
            // Stops the test at the first missing text, because the next line dereferences it.
            ASSERT_TRUE(text.has_value());
            EXPECT_FALSE(text->trimmed().isEmpty());
        }
    EXPECT_EQ(builtinOfflineText(u"he"_s, u"app.offline_turn_off"_s), u"כיבוי ״ללא רשת״"_s);
    EXPECT_EQ(builtinOfflineText(u"zh"_s, u"app.offline_mode"_s), u"離線"_s);
}
