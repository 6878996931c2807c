/*
 * Decides what the verse page shows for a verse of the "en" edition: its plan, the lit word, the
 * remarks and the credits. The functions keep no playback state of their own and work from what
 * they are given, so callers ask again after each change. Flags of a timed verse become text keys
 * in kjvVerseNoteKeys, kjvInfoSections sorts those keys into sections, and kjvText turns a key
 * into words.
 */
#include "ui/audio/KjvListening.h"

#include <QHash>

#include "data/audio/playback/VerseAudioState.h"
#include "state/StateServices.h"

using namespace Qt::StringLiterals;

namespace qf {

std::optional<VersePlan> kjvPlanFor(const QString& lang, const Unit& unit)
{
    if (lang != u"en"_s || !KjvSwitch::on())
        return std::nullopt;
    return kjvVersePlan(unit);
}

// The player's state describes whichever item it holds, so the keys must match before its word
// numbers mean anything for this verse. The text is split into spoken words anew at each call, and
// the light is found from those words, the lit word's number and the player's word count.
KjvLight kjvVerseLight(const std::optional<VersePlan>& plan, const VerseAudioState& state, const Unit& unit)
{
    if (!plan || state.key != plan->key() || !state.playing)
        return {};
    return kjvLight(kjvSpokenOf(unit.text), state.litWord, state.wordCount);
}

QStringList kjvVerseNoteKeys(const TimedVerse& verse)
{
    QStringList keys;
    for (const QString& flag : verse.flags) {
        // A flag that is neither "unsure" nor "announce" counts as a timing remark, so two
        // different unknown flags give one key: "announce", "a", "b" yields the announce key and
        // then the timing key.
        const QString key = flag == u"unsure"_s     ? u"app.audio_src_unsure_kjv"_s
                            : flag == u"announce"_s ? u"js.audio_flag_announce"_s
                                                    : u"js.audio_flag_timing"_s;
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

QList<KjvInfoSection> kjvInfoSections(const QStringList& notes)
{
    QStringList reader;
    if (notes.contains(u"app.audio_src_unsure_kjv"_s))
        reader.append(u"app.audio_src_unsure_kjv"_s);
    QStringList timing;
    // The loop runs over the fixed pair, not over the notes, so the announce remark comes before
    // the timing remark whatever order the notes have.
    for (const QString& key : {u"js.audio_flag_announce"_s, u"js.audio_flag_timing"_s})
        if (notes.contains(key))
            timing.append(key);
    return {
        {u"app.audio_src_label_ours"_s, {u"app.audio_src_ours_kjv"_s}, {}},
        {u"app.audio_src_label_reader"_s, {u"app.audio_src_reader_kjv"_s}, reader},
        {u"app.audio_src_label_timing"_s, {u"app.audio_src_timing_kjv"_s, u"app.audio_src_light_kjv"_s}, timing},
        {u"app.audio_src_label_recording"_s, {u"app.audio_src_recording_kjv"_s, u"app.audio_src_terms_kjv"_s}, {}},
        {u"app.audio_src_label_voice"_s, {u"app.audio_src_voice_kjv"_s}, {}},
    };
}

QString kjvText(const StateServices& state, const QString& key)
{
    // Getting the key itself back is taken to mean that the table has no such text. A section
    // label then gets its English words from the map; another key is returned unchanged.
    const QString text = state.t(key);
    if (text != key)
        return text;
    static const QHash<QString, QString> labels{
        {u"app.audio_src_label_ours"_s, u"Our text"_s},
        {u"app.audio_src_label_reader"_s, u"The reader’s text"_s},
        {u"app.audio_src_label_timing"_s, u"How the words are timed"_s},
        {u"app.audio_src_label_recording"_s, u"The recording"_s},
        {u"app.audio_src_label_voice"_s, u"The voice"_s},
    };
    return labels.value(key, text);
}

} // namespace qf
