// The listening controls' decisions without widgets: the word "Listen", the credits' sections and
// remarks, and which word a playing recording lights.

#include <QHash>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudioState.h"
#include "state/StateServices.h"
#include "support/FakeLinkOpener.h"
#include "ui/audio/KjvListening.h"
#include "ui/audio/VerseAudioPlans.h"
#include "ui/audio/info/AudioAskLine.h"
#include "ui/audio/info/AudioInfoSections.h"
#include "ui/audio/listen/ListenWord.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Answers from tables that a test can change between two calls, so one object can show both a
// fallback and the text that replaces it.
class FakeState : public StateServices
{
public:
    // A key without a text comes back as itself, which lets a test tell "no text" from a real one;
    // the placeholder map is ignored.
    QString t(const QString& key, const QMap<QString, QString>&) const override { return texts.value(key, key); }
    QString primaryLanguage() const override { return language; }
    std::optional<QString> editionString(const QString& lang, const QString& key) const override
    {
        // Edition texts are stored under language and key joined by a slash, such as
        // "sw/js.audio_listen". A missing entry gives nullopt, while a stored blank text comes
        // back as a value, and listenWordFor is tested for that difference.
        const auto found = editionTexts.constFind(lang + u'/' + key);
        return found == editionTexts.cend() ? std::nullopt : std::optional<QString>(*found);
    }
    QString errorPlace() const override { return u"start"_s; }

    QString language = u"en"_s;
    QHash<QString, QString> texts{{u"js.audio_listen"_s, u"Listen"_s}};
    QHash<QString, QString> editionTexts;
};

TEST(ListenWord, TakesTheEditionTextThenTheTableThenTheInterfaceText)
{
    struct Case
    {
        const char* name;
        QString code;
        std::optional<QString> edition;
        QString expected;
    };
    // Each row removes one more source: a usable edition text wins, a text of blanks counts as
    // none, and a code the table does not hold reaches the callback.
    const Case cases[] = {
        {"edition text", u"es"_s, u"Oír"_s, u"Oír"_s},
        {"blank edition text uses the table", u"es"_s, u"  "_s, u"Escuchar"_s},
        {"no edition text", u"uk"_s, std::nullopt, u"Слухати"_s},
        {"outside the table", u"sw"_s, std::nullopt, u"fallback"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listenWordFor(c.code, c.edition, [] { return u"fallback"_s; }), c.expected);
    }
    FakeState state;
    // Swahili is outside the built-in table, so the first answer can only be the interface text;
    // adding an edition text for the same language must then override it.
    state.language = u"sw"_s;
    EXPECT_EQ(listenWord(state), u"Listen"_s);
    state.editionTexts.insert(u"sw/js.audio_listen"_s, u"Sikiliza"_s);
    EXPECT_EQ(listenWord(state), u"Sikiliza"_s);
}

// Cuts the common prefix by its length without testing for it, so the expected lists can name
// sections by their short endings.
QStringList labels(const QList<AudioInfoSection>& sections)
{
    QStringList found;
    for (const AudioInfoSection& section : sections)
        found.append(section.label.mid(QStringLiteral("app.audio_src_label_").size()));
    return found;
}

TEST(AudioInfoSections, SetPlaceAndPrimaryLanguageChooseSectionsAndLines)
{
    const QList<AudioInfoSection> word = audioInfoSections(u"el"_s, AudioInfoPlace::Word, u"en"_s, {});
    EXPECT_EQ(labels(word), (QStringList{u"ours"_s, u"reader"_s, u"timing"_s, u"recording"_s, u"voice"_s}));
    EXPECT_EQ(word[2].lines, QStringList{u"app.audio_src_timing_el"_s});

    const QList<AudioInfoSection> hebrew = audioInfoSections(u"he"_s, AudioInfoPlace::Verse, u"he"_s, {});
    EXPECT_EQ(labels(hebrew),
              (QStringList{u"ours"_s, u"reader"_s, u"timing"_s, u"name"_s, u"recording"_s, u"voice"_s}));
    EXPECT_EQ(hebrew[2].lines, (QStringList{u"app.audio_src_timing_he"_s, u"app.audio_src_light_verse"_s}));
    EXPECT_EQ(hebrew[3].lines, QStringList{u"js.audio_note_name"_s});
    // The same set and place as before with English as the primary language: the name section
    // gains the ask line, which it lacks when Hebrew is primary.
    const QList<AudioInfoSection> english = audioInfoSections(u"he"_s, AudioInfoPlace::Verse, u"en"_s, {});
    EXPECT_EQ(english[3].lines, (QStringList{u"js.audio_note_name"_s, u"app.audio_src_ask_he"_s}));

    // In Hebrew the name section belongs to the verse place only, and a single word gets its own
    // timing line in place of the verse's two.
    const QList<AudioInfoSection> heWord = audioInfoSections(u"he"_s, AudioInfoPlace::Word, u"en"_s, {});
    EXPECT_FALSE(labels(heWord).contains(u"name"_s));
    EXPECT_EQ(heWord[2].lines, QStringList{u"app.audio_src_word_timing_he"_s});

    const QList<AudioInfoSection> chapter = audioInfoSections(u"kjv"_s, AudioInfoPlace::Chapter, u"en"_s, {});
    EXPECT_EQ(chapter[0].lines, QStringList{u"app.audio_src_ours_el"_s}) << "another set reads as Greek";
    EXPECT_EQ(chapter[2].lines, (QStringList{u"app.audio_src_timing_el"_s, u"app.audio_src_light_chapter"_s}));
}

TEST(AudioInfoSections, ShowsOnlyTheRemarksEachSectionListsInItsOrder)
{
    // The keys are shuffled on purpose. The timing flag comes before the top flag here but after
    // it in the expected notes, so the order must come from the section and not from the input.
    const QStringList keys{u"js.audio_flag_timing"_s, u"js.audio_verse_credit_he"_s, u"js.audio_note_qere"_s,
                           u"js.audio_flag_top"_s,    u"js.audio_note_name"_s,       u"js.audio_flag_text"_s};
    const QList<AudioInfoSection> sections = audioInfoSections(u"he"_s, AudioInfoPlace::Verse, u"en"_s, keys);
    EXPECT_EQ(sections[1].notes, (QStringList{u"js.audio_flag_text"_s, u"js.audio_note_qere"_s}));
    EXPECT_EQ(sections[2].notes, (QStringList{u"js.audio_flag_top"_s, u"js.audio_flag_timing"_s}));
    for (const AudioInfoSection& section : sections) {
        // Both keys were passed in, yet neither may turn up as a remark; the name note is one of
        // the name section's own lines instead.
        EXPECT_FALSE(section.notes.contains(u"js.audio_verse_credit_he"_s));
        EXPECT_FALSE(section.notes.contains(u"js.audio_note_name"_s));
    }
}

TEST(AudioInfoSections, GroupRemarksKeepEachKeyOnceAndSkipUntimedVerses)
{
    ChapterTiming timing;
    TimedVerse one;
    one.verse = 1;
    one.flags = {u"timing"_s};
    TimedVerse two;
    two.verse = 2;
    two.flags = {u"timing"_s};
    two.fclass = u"audible"_s;
    timing.verses = {one, two};
    // Verse 7 has no timing and is passed over. Verses 1 and 2 share the timing flag, which must
    // give one key, and asking for verse 7 alone gives an empty list.
    const QStringList keys = groupNoteKeys(timing, u"he"_s, {1, 7, 2});
    EXPECT_EQ(keys.count(u"js.audio_flag_timing"_s), 1);
    EXPECT_TRUE(keys.contains(u"js.audio_flag_text"_s));
    EXPECT_TRUE(groupNoteKeys(timing, u"he"_s, {7}).isEmpty());
}

TEST(VerseLight, LightsNothingForAnotherItemOrWhileLoading)
{
    VersePlan plan{u"el"_s, u"jhn"_s, 3, {HePart{16, 0, 0}}, false};
    VerseAudioState playing;
    // Taking the key from the plan makes the two match by construction, so each variant below
    // fails to light only because of what it changes.
    playing.key = plan.key();
    playing.playing = true;
    playing.litWord = 1;
    playing.wordCount = 3;
    playing.wordIds = {1, 2, 3};
    const QString line = u"οὕτως γὰρ ἠγάπησεν"_s;

    VerseAudioState other = playing;
    other.key = u"el/jhn/3/17"_s;
    EXPECT_EQ(verseLight(plan, other, false, line, 3, false), (VerseLight{-1, -1}));
    VerseAudioState loading = playing;
    loading.playing = false;
    loading.loading = true;
    EXPECT_EQ(verseLight(plan, loading, false, line, 3, false), (VerseLight{-1, -1}));
    EXPECT_EQ(verseLight(std::nullopt, playing, false, line, 3, false), (VerseLight{-1, -1}));

    // The line has three words, as many as the recording's wordCount, so litWord can be used as an
    // index into it.
    EXPECT_EQ(verseLight(plan, playing, false, line, 3, false).word, 1);
    // A line whose word count differs lights no word.
    EXPECT_EQ(verseLight(plan, playing, false, u"οὕτως γὰρ"_s, 3, false).word, -1);
}

TEST(KjvListening, NoteKeysFollowTheFlagsInOrderOfFirstAppearance)
{
    TimedVerse verse;
    // Four flags become three keys: the repeated announce is dropped, and top is reported under
    // the timing key.
    verse.flags = {u"announce"_s, u"top"_s, u"unsure"_s, u"announce"_s};
    const QStringList keys = kjvVerseNoteKeys(verse);
    EXPECT_EQ(keys,
              (QStringList{u"js.audio_flag_announce"_s, u"js.audio_flag_timing"_s, u"app.audio_src_unsure_kjv"_s}));
    const QList<KjvInfoSection> sections = kjvInfoSections(keys);
    // The size is asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(sections.size(), 5);
    EXPECT_EQ(sections[1].verseLines, QStringList{u"app.audio_src_unsure_kjv"_s});
    EXPECT_EQ(sections[2].verseLines, (QStringList{u"js.audio_flag_announce"_s, u"js.audio_flag_timing"_s}));
    EXPECT_TRUE(kjvInfoSections({})[1].verseLines.isEmpty());
}

TEST(KjvListening, SectionLabelsFallBackToEnglishAndOtherKeysShowThemselves)
{
    FakeState state;
    // FakeState hands back the key when it has no text. A section label then shows its built-in
    // English, while another key is shown as it stands; a real text replaces the English.
    EXPECT_EQ(kjvText(state, u"app.audio_src_label_voice"_s), u"The voice"_s);
    EXPECT_EQ(kjvText(state, u"app.audio_src_voice_kjv"_s), u"app.audio_src_voice_kjv"_s);
    state.texts.insert(u"app.audio_src_label_voice"_s, u"La voz"_s);
    EXPECT_EQ(kjvText(state, u"app.audio_src_label_voice"_s), u"La voz"_s);
}

TEST(KjvListening, OnlyEnglishUnitsGetAPlanAndOnlyTheirOwnPlaybackLightsThem)
{
    Unit unit;
    unit.ref = Ref{43, 3, 16};
    unit.kjv = {Ref{43, 3, 16}};
    unit.text = u"For God so loved"_s;
    EXPECT_FALSE(kjvPlanFor(u"es"_s, unit));
    const std::optional<VersePlan> plan = kjvPlanFor(u"en"_s, unit);
    ASSERT_TRUE(plan);

    VerseAudioState state;
    state.key = plan->key();
    state.loading = true;
    state.litWord = 1;
    // "For God so loved" has four words. With four timed words, token 1 can be lit; with five the
    // indices no longer correspond, and the whole verse lights instead.
    state.wordCount = 4;
    EXPECT_EQ(kjvVerseLight(plan, state, unit), KjvLight{}) << "nothing lights while it loads";
    state.loading = false;
    state.playing = true;
    EXPECT_EQ(kjvVerseLight(plan, state, unit).token, 1);
    state.wordCount = 5;
    EXPECT_TRUE(kjvVerseLight(plan, state, unit).whole) << "counts that differ light the verse";
}

TEST(AudioAskLine, TheAddressOpensANewMailAndATextWithoutItIsPlain)
{
    test::FakeLinkOpener links;
    QFont font;
    AudioAskLine asking(u"Please write to the publisher: ask@example.org"_s, u"ask@example.org"_s, font);
    auto* address = asking.findChild<QLabel*>(u"audio-ask-address"_s);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->text(), u"ask@example.org"_s);
    EXPECT_EQ(address->textFormat(), Qt::PlainText);
    asking.show();
    QTest::mouseClick(address, Qt::LeftButton);
    // Lets pending events run before the list of opened links is read.
    QTest::qWait(0);
    EXPECT_EQ(links.opened(), QStringList{u"mailto:ask@example.org"_s});

    // With no address there is no label to click, and calling openMail directly must leave the
    // count at the one link opened above.
    AudioAskLine plain(u"Please write to the publisher."_s, QString(), font);
    EXPECT_EQ(plain.findChild<QLabel*>(u"audio-ask-address"_s), nullptr);
    plain.openMail();
    EXPECT_EQ(links.opened().size(), 1);
}

} // namespace
} // namespace qf
