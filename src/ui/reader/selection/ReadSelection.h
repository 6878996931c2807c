#pragma once
// The reader's one selection of verses or words: chosen King James verses with an anchor for
// ranges, or a first and last picked word. Plain state; no operation notifies (the reader redraws).

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "data/records/Records.h"

namespace qf {

// One picked word: the edition, the unit's sequence number there and the word's index in it.
struct WordPick
{
    QString lang;
    qint64 seq = 0;
    int word = 0;

    friend bool operator==(const WordPick&, const WordPick&) = default;
    // By unit, then word; the language takes no part.
    bool before(const WordPick& other) const;
    qint64 distance(const WordPick& other) const;
    // "en:1234.5"
    QString toString() const;
};

class ReadSelection
{
public:
    bool active() const { return m_active; }
    bool words() const { return m_words; }
    // The chosen verses in the order they were chosen.
    const QList<Ref>& chosenRefs() const { return m_chosen; }
    const std::optional<Ref>& anchor() const { return m_anchor; }
    const std::optional<Ref>& extendTo() const { return m_extendTo; }
    void setExtendTo(std::optional<Ref> to) { m_extendTo = to; }
    const std::optional<WordPick>& start() const { return m_start; }
    const std::optional<WordPick>& end() const { return m_end; }

    // Leaves select mode and clears.
    void leave();
    // Forgets every choice, the anchor, the run-on and the picks; the modes stay.
    void clear();
    // A long press: select mode on, verses chosen (none removed), the first becomes the anchor.
    void pressVerse(const QList<Ref>& refs);
    // A tap while selecting verses: with a shown anchor everything between it and the verse is
    // added; without one the verse is toggled. The anchor is used up either way.
    void tapVerse(const QList<Ref>& shown, const QList<Ref>& refs);
    // Whether any of the unit's King James verses is chosen.
    bool chosen(const Unit& unit) const;
    // A tap on a word in words mode; replaces a verse selection.
    void pickWord(const WordPick& pick);
    // The picked words inside one unit (both ends included; 2^30 runs to its end).
    std::optional<std::pair<int, int>> pickRange(const QString& lang, qint64 seq) const;
    void setWords(bool on);
    // Select mode on with exactly these verses chosen (a whole chapter): no anchor, picks or run-on.
    void chooseAll(const QList<Ref>& refs);
    // No chosen verse and not both picks set.
    bool isEmpty() const;

    static constexpr int kToUnitEnd = 1 << 30;

private:
    void choose(const Ref& ref);

    bool m_active = false;
    bool m_words = false;
    QList<Ref> m_chosen;
    QSet<Ref> m_chosenSet;
    std::optional<Ref> m_anchor;
    std::optional<Ref> m_extendTo;
    std::optional<WordPick> m_start;
    std::optional<WordPick> m_end;
};

size_t qHash(const WordPick& pick, size_t seed = 0);

} // namespace qf
