/*
 * Makes a chapter recording with matching timing by speaking each word separately with espeak-ng,
 * joining the samples and encoding them with lame. speakWords() leaves one WAV per distinct word
 * in the work folder; speakChapter() reads them back in verse order and notes where each begins
 * and ends while joining. The timing therefore comes from sample counts, not from listening to the
 * result. The encoder options and the frame values in the timing JSON belong together.
 */
#include "support/audio/SpokenRecording.h"

#include <cmath>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "platform/Json.h"

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

constexpr int kParallel = 5;
constexpr double kLead = 0.3;      // silence before the first verse (where a reader announces)
constexpr double kWordGap = 0.04;  // between words
constexpr double kVerseGap = 0.15; // between verses
// LAME's encoder delay at 48 kHz plus the decoder's.
constexpr qint64 kHeadSkip = 576 + 529;

// A rate of 0 means that no sound has been read or joined yet; both readWav() and speakChapter()
// rely on it.
struct Pcm
{
    int rate = 0;
    QByteArray samples; // 16-bit mono
};

// Walks the chunks up to "data" and skips those it does not know. Input that is no WAV file, or
// has no "fmt " before its data, comes back with rate 0.
Pcm readWav(const QByteArray& wav)
{
    Pcm pcm;
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return pcm;
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const auto* raw = reinterpret_cast<const uchar*>(wav.constData() + at + 4);
        quint32 size = quint32(raw[0]) | quint32(raw[1]) << 8 | quint32(raw[2]) << 16 | quint32(raw[3]) << 24;
        // The rate sits at bytes 4 to 7 of the chunk's body, so 16 bytes from the chunk's start
        // are enough.
        if (id == "fmt " && at + 16 <= wav.size()) {
            const auto* f = reinterpret_cast<const uchar*>(wav.constData() + at + 8);
            pcm.rate = int(quint32(f[4]) | quint32(f[5]) << 8 | quint32(f[6]) << 16 | quint32(f[7]) << 24);
        } else if (id == "data") {
            // espeak-ng may leave the size open when it streams.
            const qsizetype left = wav.size() - at - 8;
            if (size > quint32(left))
                size = quint32(left);
            // Clearing the lowest bit drops half a sample at the end: 5 bytes become 4.
            pcm.samples = wav.mid(at + 8, qsizetype(size) & ~qsizetype(1));
            return pcm;
        }
        // Chunks are padded to an even length, so one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return pcm;
}

QByteArray wavOf(const Pcm& pcm)
{
    QByteArray wav;
    const auto put32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&wav](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    // The 36 bytes are "WAVE" (4), the whole "fmt " chunk (24) and the "data" header (8).
    put32(quint32(36 + pcm.samples.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(quint32(pcm.rate));
    // Bytes per second: one channel of two-byte samples.
    put32(quint32(pcm.rate * 2));
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(pcm.samples.size()));
    wav.append(pcm.samples);
    return wav;
}

QString wordFile(const QString& workDir, const QString& voice, const QString& word)
{
    // Hashing gives a plain file name for any word, and including the voice keeps two voices apart
    // in one folder.
    const QByteArray hash = QCryptographicHash::hash((voice + u'|' + word).toUtf8(), QCryptographicHash::Sha1).toHex();
    return workDir + u"/word-"_s + QString::fromLatin1(hash.left(16)) + u".wav"_s;
}

// Speaks every word not yet spoken, a few at a time; false when espeak-ng failed.
bool speakWords(const QString& espeak, const QString& voice, const QStringList& words, const QString& workDir)
{
    QStringList todo;
    // Repeated words are dropped, as two processes would otherwise write the same file.
    for (const QString& word : words)
        if (!todo.contains(word) && !QFile::exists(wordFile(workDir, voice, word)))
            todo.append(word);
    QList<QProcess*> running;
    bool ok = true;
    const auto finishOne = [&] {
        QProcess* process = running.takeFirst();
        process->waitForFinished(20000);
        // One failure settles the result, but the remaining words are still started and collected.
        ok = ok && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
    };
    for (const QString& word : todo) {
        if (running.size() >= kParallel)
            finishOne();
        auto* process = new QProcess;
        process->start(espeak, {u"-v"_s, voice, u"-s"_s, u"300"_s, u"-w"_s, wordFile(workDir, voice, word), word});
        running.append(process);
    }
    while (!running.isEmpty())
        finishOne();
    return ok;
}

// Strips punctuation but keeps combining marks and apostrophes, so "word," and "word" share one
// file. A token of punctuation alone is spoken as it stands.
QString spokenForm(const QString& word)
{
    QString plain;
    for (const QChar c : word)
        if (c.isLetterOrNumber() || c.isMark() || c == u'\'' || c == u'’')
            plain.append(c);
    return plain.isEmpty() ? word : plain;
}

} // namespace

// On failure `why` holds the reason and the recording and timing stay unset, though both paths are
// already filled in.
SpokenChapter speakChapter(const QString& set, const QString& book, int chapter, const QList<SpokenVerse>& verses,
                           const QString& voice, const QString& workDir)
{
    SpokenChapter made;
    const QString name = book + u'_' + QString::number(chapter);
    made.mp3Path = u"/assets/audio/reader/"_s + set + u"/raw/"_s + name + u".mp3"_s;
    made.timingPath = u"/assets/audio/reader/"_s + set + u"/ch/"_s + name + u".json"_s;
    const QString espeak = QStandardPaths::findExecutable(u"espeak-ng"_s);
    const QString lame = QStandardPaths::findExecutable(u"lame"_s);
    if (espeak.isEmpty() || lame.isEmpty()) {
        made.why = u"espeak-ng and lame are needed to make the recordings (scripts/install-deps)"_s;
        return made;
    }
    QStringList all;
    for (const SpokenVerse& verse : verses)
        for (const QString& word : verse.words)
            all.append(spokenForm(word));
    if (!speakWords(espeak, voice, all, workDir)) {
        made.why = u"espeak-ng failed to speak a word"_s;
        return made;
    }

    Pcm joined;
    const auto silence = [&joined](double seconds) {
        // Rounded to whole samples before doubling, so the byte count stays even: 0.04 s at 22050
        // Hz is 882 samples, 1764 bytes.
        joined.samples.append(QByteArray(qsizetype(std::lround(seconds * joined.rate)) * 2, '\0'));
    };
    const auto now = [&joined] { return double(joined.samples.size() / 2) / joined.rate; };
    Json timed = Json::array();
    for (const SpokenVerse& verse : verses) {
        Json words = Json::array();
        double verseStart = -1;
        for (qsizetype i = 0; i < verse.words.size(); ++i) {
            // Needs the same spokenForm() as the list given to speakWords(), or the file name
            // would differ.
            QFile file(wordFile(workDir, voice, spokenForm(verse.words[i])));
            if (!file.open(QIODevice::ReadOnly)) {
                made.why = u"a spoken word is missing"_s;
                return made;
            }
            const Pcm word = readWav(file.readAll());
            if (word.rate <= 0) {
                made.why = u"espeak-ng wrote no sound"_s;
                return made;
            }
            // The lead waits for the first word because its length in samples depends on the rate.
            // Later words are appended without conversion, which relies on one voice keeping one
            // rate.
            if (joined.rate == 0) {
                joined.rate = word.rate;
                silence(kLead);
            }
            const double start = now();
            if (verseStart < 0)
                verseStart = start;
            joined.samples.append(word.samples);
            // The end is taken before the gap is added. A first word of 0.5 s is stored as 1, 0.3,
            // 0.8.
            words.push_back(Json::array({int(i + 1), start, now()}));
            silence(kWordGap);
        }
        // The verse's end includes the last word gap but not the verse gap: 0.84 if that word
        // stood alone.
        timed.push_back(Json{{"v", verse.verse}, {"s", verseStart}, {"e", now()}, {"words", words}});
        silence(kVerseGap);
    }
    silence(0.5);

    const QString wav = workDir + u'/' + name + u".wav"_s;
    const QString mp3 = workDir + u'/' + name + u".mp3"_s;
    {
        // The scope closes the file, which flushes it, before lame opens it.
        QFile out(wav);
        if (!out.open(QIODevice::WriteOnly) || out.write(wavOf(joined)) < 0) {
            made.why = u"the joined sound cannot be written"_s;
            return made;
        }
    }
    // At 48 kHz a frame of 1152 samples lasts 0.024 s, and 64 kbit/s is 8000 bytes a second, hence
    // the 192 bytes per frame below. "-t" leaves out lame's info frame, so that sound frames start
    // at byte 0. Changing the rate or bitrate means changing the timing values too.
    if (QProcess::execute(
            lame, {u"--quiet"_s, u"-t"_s, u"--cbr"_s, u"-b"_s, u"64"_s, u"--resample"_s, u"48"_s, wav, mp3}) != 0) {
        made.why = u"lame failed"_s;
        return made;
    }
    QFile encoded(mp3);
    if (!encoded.open(QIODevice::ReadOnly)) {
        made.why = u"lame wrote nothing"_s;
        return made;
    }
    made.mp3 = encoded.readAll();
    const Json timing{
        {"v", 1},
        {"set", toStd(set)},
        {"book", toStd(book)},
        {"chapter", chapter},
        {"mp3", toStd(made.mp3Path)},
        {"bytes", qint64(made.mp3.size())},
        {"sr", 48000},
        {"spf", 1152},
        {"head_skip", kHeadSkip},
        {"frames", Json{{"cbr", Json{{"start", 0}, {"bytes_per_frame", 192}}}}},
        {"verses", timed},
    };
    made.timing = dumpJson(timing);
    return made;
}

} // namespace qf::test
