/*
 * Turns pointed Hebrew and accented Greek words into Latin letters, and folds Greek words to bare
 * lower-case letters for matching. Both transliterations work in two passes: the first gathers
 * each letter with the marks that follow it, the second writes Latin text while looking at
 * neighbouring letters. The second pass is needed because a vav, yod, sheva, gamma or upsilon
 * reads differently by what stands around it. Nothing is kept between calls, and characters the
 * tables don't know add nothing to the result.
 */
#include "Transliteration.h"

#include <QList>

namespace qf {

namespace {

constexpr char16_t kSheva = 0x05B0;
constexpr char16_t kDagesh = 0x05BC;
constexpr char16_t kHolam = 0x05B9;
constexpr char16_t kShinDot = 0x05C1;
constexpr char16_t kSinDot = 0x05C2;

// Covers the 22 letters and the five final forms, which lie in one unbroken range; points and
// accents have lower code points and so fall outside it.
bool isHebrewLetter(QChar c)
{
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
}

// Final forms share the Latin letter of their ordinary form. `sin` matters for shin alone, which
// reads as "sh" unless the sin dot was seen, so an undotted shin is "sh" too.
QString hebrewConsonant(char16_t c, bool sin)
{
    switch (c) {
    case u'א':
        return QStringLiteral("ʾ");
    case u'ב':
        return QStringLiteral("b");
    case u'ג':
        return QStringLiteral("g");
    case u'ד':
        return QStringLiteral("d");
    case u'ה':
        return QStringLiteral("h");
    case u'ו':
        return QStringLiteral("v");
    case u'ז':
        return QStringLiteral("z");
    case u'ח':
        return QStringLiteral("ḥ");
    case u'ט':
        return QStringLiteral("ṭ");
    case u'י':
        return QStringLiteral("y");
    case u'כ':
    case u'ך':
        return QStringLiteral("k");
    case u'ל':
        return QStringLiteral("l");
    case u'מ':
    case u'ם':
        return QStringLiteral("m");
    case u'נ':
    case u'ן':
        return QStringLiteral("n");
    case u'ס':
        return QStringLiteral("s");
    case u'ע':
        return QStringLiteral("ʿ");
    case u'פ':
    case u'ף':
        return QStringLiteral("p");
    case u'צ':
    case u'ץ':
        return QStringLiteral("ts");
    case u'ק':
        return QStringLiteral("q");
    case u'ר':
        return QStringLiteral("r");
    case u'ש':
        return sin ? QStringLiteral("s") : QStringLiteral("sh");
    case u'ת':
        return QStringLiteral("t");
    default:
        return {};
    }
}

// An empty result means "not a vowel point"; hebrewLetters relies on that to pass over accents and
// meteg. Sheva is left out here because its sound depends on the letters around it.
QString hebrewVowel(char16_t point)
{
    switch (point) {
    case 0x05B1:
        return QStringLiteral("ĕ");
    case 0x05B2:
        return QStringLiteral("ă");
    case 0x05B3:
        return QStringLiteral("ŏ");
    case 0x05B4:
        return QStringLiteral("i");
    case 0x05B5:
        return QStringLiteral("ē");
    case 0x05B6:
        return QStringLiteral("e");
    case 0x05B7:
        return QStringLiteral("a");
    case 0x05B8:
        return QStringLiteral("ā");
    case 0x05B9:
    case 0x05BA:
        return QStringLiteral("ō");
    case 0x05BB:
        return QStringLiteral("u");
    case 0x05C7:
        return QStringLiteral("o");
    default:
        return {};
    }
}

// One consonant with the marks written after it, as hebrewLetters collects them and hebrewTranslit
// reads them.
struct HebrewLetter
{
    char16_t letter = 0;
    QString vowel; // empty when none
    bool sheva = false;
    bool dagesh = false;
    bool holam = false;
    bool sin = false;
};

QList<HebrewLetter> hebrewLetters(const QString& word)
{
    QList<HebrewLetter> letters;
    for (const QChar c : word) {
        if (isHebrewLetter(c)) {
            letters.append(HebrewLetter{c.unicode(), {}, false, false, false, false});
            continue;
        }
        // A mark before the first letter has nothing to attach to and is dropped; this also keeps
        // last() from being called on an empty list.
        if (letters.isEmpty())
            continue;
        HebrewLetter& l = letters.last();
        const char16_t u = c.unicode();
        if (u == kSheva)
            l.sheva = true;
        else if (u == kDagesh)
            l.dagesh = true;
        else if (u == kSinDot)
            l.sin = true;
        else if (u == kShinDot)
            l.sin = false;
        else if (const QString v = hebrewVowel(u); !v.isEmpty()) {
            // Holam is kept twice, as the vowel "ō" and as a flag, so that a vav carrying it can
            // later be told from a vav with another vowel.
            if (u == kHolam || u == 0x05BA)
                l.holam = true;
            // The first vowel point on a letter wins; a second one is ignored.
            if (l.vowel.isEmpty())
                l.vowel = v;
        }
    }
    return letters;
}

bool isGreekVowel(QChar c)
{
    return QStringLiteral("αεηιουω").contains(c);
}

} // namespace

// Goes letter by letter, trying the vowel-letter readings of vav and yod first, then the furtive
// patah, and last the plain consonant with its vowel or sheva. The yod rule rewrites the end of
// `out`, so the letters must be handled in reading order.
QString hebrewTranslit(const QString& word)
{
    const QList<HebrewLetter> letters = hebrewLetters(word);
    QString out;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const HebrewLetter& l = letters[i];
        const bool bare = l.vowel.isEmpty() && !l.sheva;
        // Vav as a vowel letter: shureq, or holam male after a consonant.
        if (l.letter == u'ו' && l.vowel.isEmpty() && !l.sheva && l.dagesh &&
            (i == 0 || letters[i - 1].vowel.isEmpty())) {
            // In שׁוּב the shin has no vowel, so the vav gives "shûb"; after a letter with its own
            // vowel the vav stays a consonant.
            out += QStringLiteral("û");
            continue;
        }
        // The letter before must lack both vowel and sheva, or the holam belongs to the vav
        // itself: טוֹב gives "ṭôb", but in מִצְוֹת the sheva under the tsade makes it "mitsvōt".
        if (l.letter == u'ו' && l.holam && i > 0 && letters[i - 1].vowel.isEmpty() && !letters[i - 1].sheva) {
            out += QStringLiteral("ô");
            continue;
        }
        // Yod without a point lengthens the vowel before it.
        if (l.letter == u'י' && bare && i > 0) {
            // The vowel already written is replaced, not followed by a letter: בֵּית gives "bêt".
            // After other vowels, such as ā, the yod falls through and is written as "y".
            if (out.endsWith(u'i')) {
                out.back() = QChar(u'î');
                continue;
            }
            if (out.endsWith(u'ē') || out.endsWith(u'e')) {
                out.back() = QChar(u'ê');
                continue;
            }
        }
        const QString consonant = hebrewConsonant(l.letter, l.sin);
        // A furtive patah is spoken before its final guttural.
        const bool furtive =
            i == letters.size() - 1 && l.vowel == u"a" && (l.letter == u'ח' || l.letter == u'ע' || l.letter == u'ה');
        // Vowel and consonant change places here: רוּחַ gives "rûaḥ", not "rûḥa".
        if (furtive) {
            out += l.vowel + consonant;
            continue;
        }
        out += consonant;
        // A sheva sounds on the first letter or straight after another sheva, and is silent
        // elsewhere: in יִשְׁמְרוּ the shin's is silent and the mem's is heard, giving "yishmerû".
        if (!l.vowel.isEmpty())
            out += l.vowel;
        else if (l.sheva && (i == 0 || letters[i - 1].sheva))
            out += u'e';
    }
    return out;
}

QString foldGreek(const QString& word)
{
    // Decomposing splits accents, breathings and iota subscript from their letters, so the
    // isLetter test below drops them: "λόγος" becomes "λογοσ".
    const QString decomposed = word.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isLetter())
            continue;
        const QChar lower = c.toLower();
        out += lower == u'ς' ? QChar(u'σ') : lower;
    }
    return out;
}

QString greekTranslit(const QString& word)
{
    const QString decomposed = word.normalized(QString::NormalizationForm_D);
    struct Letter
    {
        QChar base;
        bool rough = false;
        bool diaeresis = false;
    };
    QList<Letter> letters;
    bool capital = false;
    for (const QChar c : decomposed) {
        if (c.isLetter()) {
            // Only the first letter decides; capitals further on are lowered like the rest.
            if (letters.isEmpty())
                capital = c.isUpper();
            const QChar lower = c.toLower();
            letters.append(Letter{lower == u'ς' ? QChar(u'σ') : lower});
        } else if (!letters.isEmpty() && c.unicode() == 0x0314) {
            letters.last().rough = true;
        } else if (!letters.isEmpty() && c.unicode() == 0x0308) {
            letters.last().diaeresis = true;
        }
    }
    QString out;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const QChar c = letters[i].base;
        const QChar next = i + 1 < letters.size() ? letters[i + 1].base : QChar();
        // In a diphthong the breathing is written on the second vowel, so that letter is checked
        // as well: οἱ gives "hoi".
        if (i == 0 && isGreekVowel(c) &&
            (letters[0].rough || (letters.size() > 1 && letters[1].rough && isGreekVowel(next))))
            out += u'h';
        switch (c.unicode()) {
        case u'α':
            out += u'a';
            break;
        case u'β':
            out += u'b';
            break;
        case u'γ':
            // At the end of the word `next` is a null character, which the string does not
            // contain, so gamma stays "g". In ἄγγελος the first gamma sees another and becomes
            // "n", the second sees epsilon: "angelos".
            out += QStringLiteral("γκξχ").contains(next) ? u'n' : u'g';
            break;
        case u'δ':
            out += u'd';
            break;
        case u'ε':
            out += u'e';
            break;
        case u'ζ':
            out += u'z';
            break;
        case u'η':
            out += QStringLiteral("ē");
            break;
        case u'θ':
            out += QStringLiteral("th");
            break;
        case u'ι':
            out += u'i';
            break;
        case u'κ':
            out += u'k';
            break;
        case u'λ':
            out += u'l';
            break;
        case u'μ':
            out += u'm';
            break;
        case u'ν':
            out += u'n';
            break;
        case u'ξ':
            out += u'x';
            break;
        case u'ο':
            out += u'o';
            break;
        case u'π':
            out += u'p';
            break;
        case u'ρ':
            out += letters[i].rough ? QStringLiteral("rh") : QStringLiteral("r");
            break;
        case u'σ':
            out += u's';
            break;
        case u'τ':
            out += u't';
            break;
        case u'υ': {
            // αὐτός gives "autos" and κύριος "kyrios"; a diaeresis marks the upsilon as a vowel of
            // its own, so it is "y" even after one of these four.
            const bool diphthong =
                i > 0 && !letters[i].diaeresis && QStringLiteral("αεηο").contains(letters[i - 1].base);
            out += diphthong ? u'u' : u'y';
            break;
        }
        case u'φ':
            out += QStringLiteral("ph");
            break;
        case u'χ':
            out += QStringLiteral("ch");
            break;
        case u'ψ':
            out += QStringLiteral("ps");
            break;
        case u'ω':
            out += QStringLiteral("ō");
            break;
        default:
            break;
        }
    }
    // Done last so that an added "h" takes the capital: Ἑβραῖος gives "Hebraios".
    if (capital && !out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

} // namespace qf
