#pragma once
// Readers of the TEI entries of SWORD's dictionary modules: Strong's Hebrew and Greek lexicon
// entries, and the verse ranges of a Nave's topic.
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

struct LexiconEntry
{
    QString id; // "H430", "G26"
    QString lemma;
    QString translit;
    QString pron;
    QString derivation;
    QString definition;
    QString kjvUsage;    // the renderings after the dictionary's ":-" separator
    QStringList related; // ids the entry refers to, in order, without repeats

    friend bool operator==(const LexiconEntry&, const LexiconEntry&) = default;
};

struct TopicRange
{
    int book = 0;
    int chapter = 0;
    int vs = 0;
    int ve = 0;

    friend bool operator==(const TopicRange&, const TopicRange&) = default;
};

// Highest verse of each King James chapter, keyed book * 1000 + chapter.
using VerseCounts = QHash<int, int>;

// One Strong's entry; `letter` is 'H' or 'G'. Nothing when the entry carries no number.
std::optional<LexiconEntry> parseStrongsEntry(const QString& raw, QChar letter);

// The definition and renderings (joined by ":--") of an entry whose derivation runs on past the
// dictionary's marks (words set outside them, a second source after the derivation mark, or a
// clause of it that the definition opens with), as parseStrongsEntry reads them; empty for every
// other entry, whose marks tell where its meaning starts.
QString meaningPastTheMarks(const QString& raw, QChar letter);

// The verse ranges an entry's scripture references name, one per chapter: a reference over
// several chapters is cut at chapter ends, whole chapters run from verse 1 to their last verse.
// References to unknown books or places outside the counts are left out.
QList<TopicRange> topicRanges(const QString& raw, const VerseCounts& counts);

// The topic name an entry gives in its "n" attribute; empty when none.
QString topicName(const QString& raw);

} // namespace qf
