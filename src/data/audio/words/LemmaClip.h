#pragma once
// The dictionary word clips of an entry: the three voices, where each clip lies on the audio site
// and whether an installed word-audio pack holds it. An entry number that is not a clip id gives no
// address, so nothing outside the clip paths is ever asked for.

#include <optional>

#include <QString>

namespace qf {

class AudioStore;
struct ReaderForm;

enum class LemmaClip
{
    Strongs, // the Strong's phonetic transliteration, machine voice
    Modern,  // modern pronunciation, machine voice
    Reader,  // the human reader's recording of the dictionary form
};

// "strongs", "modern" or "reader": the pack set and the folder of the voice.
QString clipVoiceName(LemmaClip voice);

// Where a clip plays from: an installed file, or the audio site.
struct ClipSource
{
    bool local = false;
    QString source; // the file's path, or the full address; empty when there is neither

    friend bool operator==(const ClipSource&, const ClipSource&) = default;
};

// Whether the text names an entry: "G" or "H", digits and at most one letter.
bool isEntryNumber(const QString& number);
// site + "/assets/audio/lemma/" + voice + "/" + number + ".m4a"; empty for an empty site or a
// malformed number.
QString lemmaClipUrl(const QString& site, const QString& number, LemmaClip voice);
// The reader form's clip: ".../reader/" + number + ".m4a" for the dictionary form, else
// ".../reader/forms/" + number + "/" + n + ".m4a"; empty as above.
QString readerFormUrl(const QString& site, const QString& number, const ReaderForm& form);
// The installed clip of the voice when its pack holds it, else the site's address (an error of the
// store counts as not installed).
ClipSource chooseClipSource(AudioStore& store, const QString& site, const QString& number, LemmaClip voice);
// The installed clip of a reader form from the "reader" pack; nothing when it is not on this device.
std::optional<ClipSource> readerFormLocal(AudioStore& store, const QString& number, const ReaderForm& form);

} // namespace qf
