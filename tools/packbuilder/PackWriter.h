#pragma once
// Writes the carried data packs: a language edition ("lang_xx.sqlite") from rendered verses, and
// the shared core ("core.sqlite") from the King James verse list, its tags, the original words,
// the Strong's dictionaries and Nave's topics. Every value reaches SQL bound; nothing is pasted into it.
#include <utility>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include "LexiconEntries.h"
#include "OriginalText.h"
#include "OsisVerse.h"
#include "TopicOutlines.h"
#include "VerseAlignment.h"

namespace qf {

struct SourceCredit
{
    QString text;       // the source's name
    QString url;        // where it comes from; empty when unknown
    QString licence;    // such as "Public Domain"
    QString kind;       // "text", "lexicon", "topics", "original"
    QString licenceUrl; // empty when none
};

struct PackVerse
{
    int book = 0;
    int chapter = 0;
    int verse = 0;
    QList<VersePlace> kjv; // the King James verses of the same book it covers, ascending
    OsisVerse body;
};

struct EditionInfo
{
    QString lang;                             // "en"
    QList<std::pair<QString, QString>> meta;  // meta rows beside "built_at", in order
    QList<std::pair<int, QString>> bookNames; // book -> name, books 1 to 66
    QHash<int, QString> bookAbbrs;            // book -> the edition's short name; none: NULL
    QList<SourceCredit> credits;
    QString builtAt; // YYYY-MM-DDTHH:MM:SSZ
};

struct CoreSources
{
    std::vector<PackVerse> kjv;                               // the King James verses in reading order
    QList<LexiconEntry> lexicon;                              // Hebrew then Greek, by number
    QList<std::pair<QString, QList<TopicRange>>> naveTopics;  // in the dictionary's order
    QList<std::pair<QString, QList<TopicLine>>> naveOutlines; // each entry's printed outline, same order
    std::vector<OriginalWord> originalWords;                  // by book, chapter, verse, position
    std::vector<OriginalVerse> originalVerses;
    QList<SourceCredit> credits;
    QString builtAt;
    int storedTopicVerses = 300; // ids in this many verses get their touching topics stored
};

// Replaces `path` with a new language pack. Throws QfError when a verse's tagged text does not
// parse back to the words it was built from, SqlError on database failures.
void writeLangPack(const QString& path, const EditionInfo& edition, const std::vector<PackVerse>& verses);

// Replaces `path` with a new core pack. Throws like writeLangPack.
void writeCorePack(const QString& path, const CoreSources& sources);

} // namespace qf
