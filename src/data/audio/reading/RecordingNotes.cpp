/*
 * Maps a verse's flags, class and notes to message keys through one adding helper, so that a
 * remark reached by two routes appears once.
 */
#include "data/audio/reading/RecordingNotes.h"

namespace qf {

QStringList verseNoteKeys(const QString& set, const TimedVerse& verse)
{
    QStringList keys;
    auto add = [&keys](const QString& key) {
        if (!keys.contains(key))
            keys.append(key);
    };
    for (const QString& flag : verse.flags) {
        if (flag == QStringLiteral("top"))
            add(QStringLiteral("js.audio_flag_top"));
        else if (flag == QStringLiteral("announce"))
            add(QStringLiteral("js.audio_flag_announce"));
        else
            add(QStringLiteral("js.audio_flag_timing"));
    }
    if (verse.fclass == QStringLiteral("audible"))
        add(QStringLiteral("js.audio_flag_text"));
    // A note other than these two adds nothing, whereas an unrecognised flag above still yields
    // the timing key.
    for (const QString& note : verse.notes) {
        if (note == QStringLiteral("name"))
            add(QStringLiteral("js.audio_note_name"));
        else if (note == QStringLiteral("qk"))
            add(QStringLiteral("js.audio_note_qere"));
    }
    // Another set, such as "kjv", gets no credit key.
    if (set == QStringLiteral("he"))
        add(QStringLiteral("js.audio_verse_credit_he"));
    else if (set == QStringLiteral("el"))
        add(QStringLiteral("js.audio_verse_credit_el"));
    return keys;
}

} // namespace qf
