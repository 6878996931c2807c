#pragma once
// The plain value records every subsystem passes around: the verse reference, the text unit of an
// edition, the printed word of a tagged text, and the rows of the core database and of an edition.

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// A verse reference. Packed as book * 1000000 + chapter * 1000 + verse where one integer is needed.
struct Ref
{
    int book = 0; // 1..66 in King James order
    int chapter = 0;
    int verse = 0; // an edition may number a unit before verse 1 with 0

    friend bool operator==(const Ref&, const Ref&) = default;
    // Spelt out through std::tie: clang 14 warns on the literal 0 inside a defaulted one.
    friend std::strong_ordering operator<=>(const Ref& a, const Ref& b)
    {
        return std::tie(a.book, a.chapter, a.verse) <=> std::tie(b.book, b.chapter, b.verse);
    }

    // Negative, zero or positive, by book, then chapter, then verse.
    int compareTo(const Ref& other) const;
    qint64 packed() const { return qint64(book) * 1000000 + qint64(chapter) * 1000 + verse; }
    static Ref fromPacked(qint64 packed);
    // "43.3.16"
    QString toString() const;
};

size_t qHash(const Ref& ref, size_t seed = 0) noexcept;

// One text unit of a language edition.
struct Unit
{
    Ref ref;        // the edition's own numbering
    qint64 seq = 0; // reading order; the row id of the edition's full-text index
    QString text;   // tagged form
    std::optional<QString> sup;
    std::optional<QString> note;
    std::optional<QString> red; // "all" or ranges of word indices such as "0-4,7"
    QList<Ref> kjv;             // King James verses covered, in order
    QStringList marks;          // the label split at ","; "absent" flags a verse left out

    bool absent() const;
    bool renumbered() const;

    friend bool operator==(const Unit&, const Unit&) = default;
};

// One printed word of a tagged verse text.
struct Word
{
    QString text;
    QStringList tags;      // plain Strong's tags such as "H430"
    QStringList parenTags; // tags written "{(H853)}"
    bool supplied = false; // inside square brackets
    bool red = false;
    QString before; // supplied word: text before its first "["
    QString after;  // supplied word: text after its last "]"

    // The word without its before/after parts: the supplied part alone.
    QString core() const;

    friend bool operator==(const Word&, const Word&) = default;
};

struct Book
{
    int id = 0;
    QString name;
    QString slug;
    QString testament;

    friend bool operator==(const Book&, const Book&) = default;
};

struct OrigWord
{
    int pos = 0;
    QString text;
    QString translit;
    QString strongs;
    QString morph;
    QString gloss;
    QString kind = QStringLiteral("w");
    QString strongsQere;
    Ref ref; // the King James verse

    friend bool operator==(const OrigWord&, const OrigWord&) = default;
};

struct StrongsEntry
{
    QString id; // "H430", "G26"
    QString lemma;
    QString translit;
    QString pron;
    QString derivation;
    QString definition;
    QString kjvUsage;
    QString notes;
    QString morph;
    QString pos;
    QString nameMeaning;

    bool hebrew() const { return id.startsWith(QLatin1Char('H')); }

    friend bool operator==(const StrongsEntry&, const StrongsEntry&) = default;
};

struct XRef
{
    QString keyword;
    QString kind; // "direct" or "reciprocal"
    int tbook = 0;
    int tchapter = 0;
    int tvs = 0;
    int tve = 0;

    friend bool operator==(const XRef&, const XRef&) = default;
};

struct TopicRef
{
    QString source; // key of the topical index in the core database
    QString topic;

    friend bool operator==(const TopicRef&, const TopicRef&) = default;
};

struct TopicLine
{
    int source = 0;
    QString kind; // "h" marks a heading
    int depth = 0;
    QString style;
    QString num;
    QString text;
    std::optional<int> book;
    std::optional<int> chapter;
    std::optional<int> vs;
    std::optional<int> ve;
    std::optional<int> endChapter;
    QString label;
    QString link;
    std::optional<int> mapChapter;
    std::optional<int> mapVerse;
    QString mapLabel;
    std::optional<int> sicBook;
    std::optional<int> sicChapter;
    std::optional<int> sicVerse;
    QString sicLabel;
    QString joinMark; // empty or "p" starts a new run of lines

    friend bool operator==(const TopicLine&, const TopicLine&) = default;
};

struct SenseLine
{
    int depth = 0;
    QString text;

    friend bool operator==(const SenseLine&, const SenseLine&) = default;
};

struct StrongsXref
{
    QString target;
    QString lemma;
    QString translit;
    QString derivation;
    QString definition;

    friend bool operator==(const StrongsXref&, const StrongsXref&) = default;
};

// A paragraph or section mark inside a verse of an edition.
struct ParaMark
{
    int word = 0; // index of the word the mark stands before
    QString kind;
    QString text;

    friend bool operator==(const ParaMark&, const ParaMark&) = default;
};

} // namespace qf

template <> struct std::hash<qf::Ref>
{
    size_t operator()(const qf::Ref& ref) const noexcept { return qf::qHash(ref); }
};
