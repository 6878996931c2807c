/*
 * Decides which credits and remarks apply to a recording, as text keys only; looking up the words
 * is left to the caller. groupNoteKeys() collects the remark keys of several verses in a form
 * audioInfoSections() accepts as its noteKeys.
 */
#include "ui/audio/info/AudioInfoSections.h"

#include "data/audio/reading/RecordingNotes.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The result follows the order of wanted, and a key repeated in keys appears once. A remark that
// no section asks for is shown nowhere, so a new one has to be added to a section's list.
QStringList present(const QStringList& wanted, const QStringList& keys)
{
    QStringList found;
    for (const QString& key : wanted)
        if (keys.contains(key))
            found.append(key);
    return found;
}

} // namespace

QList<AudioInfoSection> audioInfoSections(const QString& set, AudioInfoPlace place, const QString& primaryCode,
                                          const QStringList& noteKeys)
{
    // Used as the ending of the keys below, so each such text must exist for both:
    // "app.audio_src_ours_he" and "app.audio_src_ours_el".
    const QString s = set == u"he"_s ? u"he"_s : u"el"_s;
    QList<AudioInfoSection> sections;
    sections.append({u"app.audio_src_label_ours"_s, {u"app.audio_src_ours_"_s + s}, {}});
    sections.append({u"app.audio_src_label_reader"_s,
                     {u"app.audio_src_reader_"_s + s},
                     present({u"js.audio_flag_text"_s, u"js.audio_note_qere"_s}, noteKeys)});
    // Only a Hebrew word has a timing text of its own. A Greek word gets
    // "app.audio_src_timing_el", and neither kind of word gets a line about lighting.
    QStringList timing{place == AudioInfoPlace::Word && s == u"he"_s ? u"app.audio_src_word_timing_he"_s
                                                                     : u"app.audio_src_timing_"_s + s};
    if (place == AudioInfoPlace::Verse)
        timing.append(u"app.audio_src_light_verse"_s);
    else if (place == AudioInfoPlace::Chapter)
        timing.append(u"app.audio_src_light_chapter"_s);
    sections.append(
        {u"app.audio_src_label_timing"_s, timing,
         present({u"js.audio_flag_top"_s, u"js.audio_flag_announce"_s, u"js.audio_flag_timing"_s}, noteKeys)});
    if (s == u"he"_s && place != AudioInfoPlace::Word) {
        QStringList lines{u"js.audio_note_name"_s};
        // The request is left out for readers whose primary language is Hebrew.
        if (primaryCode != u"he"_s)
            lines.append(u"app.audio_src_ask_he"_s);
        sections.append({u"app.audio_src_label_name"_s, lines, {}});
    }
    sections.append({u"app.audio_src_label_recording"_s, {u"app.audio_src_recording_"_s + s}, {}});
    sections.append({u"app.audio_src_label_voice"_s, {u"app.audio_src_voice_"_s + s}, {}});
    return sections;
}

QStringList groupNoteKeys(const ChapterTiming& timing, const QString& set, const QList<int>& verses)
{
    QStringList keys;
    for (int number : verses) {
        const std::optional<TimedVerse> verse = timing.verse(number);
        if (!verse)
            continue;
        // Keys keep the order in which they are first met: verses giving a, b and then b, c yield
        // a, b, c.
        for (const QString& key : verseNoteKeys(set, *verse))
            if (!keys.contains(key))
                keys.append(key);
    }
    return keys;
}

} // namespace qf
