#pragma once
// The short example of the Chinese character forms under the settings' choice: four ideographs of
// the edition as printed, in modern traditional and in simplified characters, and whether the
// choice is offered at all. The example of each open edition is searched once and kept, its
// absence too; an edition that was closed is forgotten, so a reopened one (a new object, perhaps
// at the old address) is searched afresh.

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

class LangDb;

struct CharSample
{
    QString print;
    QString trad;
    QString simp;

    friend bool operator==(const CharSample&, const CharSample&) = default;
};

// Whether the character-forms choice is offered: some open edition has character-form tables, or
// an installed language not open yet is "zh", "zh_…" or "zh-…".
bool chineseFormsShown(const QList<LangDb*>& open, const QStringList& closed);

// True for the ideograph ranges U+3400–U+9FFF, U+F900–U+FAFF and U+20000–U+2FA1F.
bool isChineseIdeograph(char32_t codePoint);

class CharFormsSamples
{
public:
    // The example of an open edition; nothing when it has no character-form tables or no window of
    // four ideographs in John 1, John 3, Genesis 1, Psalm 23 and Matthew 5 changes in simplified
    // form. `generation` is the opening generation of the editions (raised whenever they close).
    std::optional<CharSample> sampleOf(LangDb& db, int generation);

    // How many editions were searched (not answered from the cache).
    int searches() const { return m_searches; }

private:
    struct Kept
    {
        const LangDb* db = nullptr;
        std::optional<CharSample> sample;
    };

    std::optional<CharSample> search(LangDb& db);

    int m_generation = -1;
    QHash<QString, Kept> m_kept; // by language code, for m_generation
    int m_searches = 0;
};

} // namespace qf
