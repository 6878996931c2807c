#pragma once
// The decisions of the original-language pages that need no pixels: the edition shown beside the
// text, the meaning line under a word, the
// edition's verse and label of a tapped word, the line naming the edition's own verses of a block, and the cells of a
// block with their counts and meanings.

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/original/OlChapter.h"
#include "data/records/Records.h"

namespace qf {

class DatabaseKeeper;
class LangDb;

// The edition `lang` when open, else the primary one, else the first open one; null when none is.
LangDb* olShownEdition(const DatabaseKeeper& keeper, const QString& lang, const QString& primary);

struct OlMeaning
{
    QString line;
    bool fallback = false; // the English gloss stands in: italic, dim, left to right

    friend bool operator==(const OlMeaning&, const OlMeaning&) = default;
};

// The edition's word for the original word, else the English gloss marked as a stand-in; "*" is no
// gloss. `english0`: the edition is English, the gloss is its own word.
OlMeaning olMeaningLine(const QString& gloss, bool isLord, int count, const QString& rendering, bool english0 = false);

struct OlTapVerse
{
    std::optional<Ref> verse;     // the first unit covering the King James verse
    std::optional<QString> label; // "John 3:16-17" when several units of different places cover it
};

// The edition's verse of a tapped word met under a King James verse.
OlTapVerse olTapVerse(LangDb& db, const Ref& kjv);

// The edition's own verse of King James verses, looked up once per verse (a missing one too). A
// psalm title that the edition has no unit for takes the holder of verse 1.
class OlNatives
{
public:
    std::optional<Ref> of(LangDb& db, const Ref& kjv);
    void clear() { m_cache.clear(); }

private:
    QHash<Ref, std::optional<Ref>> m_cache;
};

// The edition's version label and its own chapter and verse of the block ("KJV 3:1, 3:2a"); empty
// when the numberings agree. `superscription` names a title the edition has no unit for.
QString olOwnRefLine(LangDb& db, const OlChapter& chapter, const OlBlock& block, const QString& superscription);

// One word of a block as the screen shows it.
struct OlCell
{
    QStringList ids; // Strong's ids, written form then read form, repeats kept
    OlMeaning meaning;
};

// The Strong's ids of a word, each once.
QStringList olWordIds(const OrigWord& word);
// The cells of a block; meanings only with `gloss`.
QList<OlCell> olBlockCells(LangDb& db, OlNatives& natives, const OlBlock& block, bool gloss);

} // namespace qf
