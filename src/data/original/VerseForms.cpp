/*
 * Reduces the words of a verse to the distinct spellings that carry one Strong's number, and
 * decides whether two spellings are the same form by comparing normalised keys rather than the
 * text itself. A word passes an id test, then a test that something is left to show, and last a
 * test against the keys already seen. The comparison with a dictionary form uses the same keys but
 * folds Greek oxia letters to tonos first. The lookup table and the pattern are built on first use
 * and only read afterwards.
 */
#include "data/original/VerseForms.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "data/records/Folding.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr char16_t kGrave = 0x0300;
constexpr char16_t kAcute = 0x0301;

// Every Greek Extended character whose decomposition holds a grave accent, to the composition of
// the same decomposition with an acute one (plain vowels and capitals come out as tonos letters).
const QHash<char16_t, char16_t>& variaToOxia()
{
    static const QHash<char16_t, char16_t> table = [] {
        QHash<char16_t, char16_t> pairs;
        for (char16_t c = 0x1F00; c < 0x2000; ++c) {
            const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            // Characters without a separate grave accent are skipped. U+1F70 decomposes to U+03B1
            // U+0300, the grave becomes U+0301, and the pair composes to the tonos letter U+03AC.
            if (decomposed.size() < 2 || !decomposed.contains(QChar(kGrave)))
                continue;
            QString acute = decomposed;
            acute.replace(QChar(kGrave), QChar(kAcute));
            const QString composed = acute.normalized(QString::NormalizationForm_C);
            if (composed.size() == 1)
                pairs.insert(c, composed.at(0).unicode());
        }
        return pairs;
    }();
    return table;
}

// Oxia characters read as their tonos equivalents.
char16_t tonosOf(char16_t c)
{
    // greekFormKey leaves these characters as they are, because their decomposition holds no
    // grave, so U+1F71 and U+03AC would give different keys without this step.
    switch (c) {
    case 0x1F71:
        return 0x03AC;
    case 0x1F73:
        return 0x03AD;
    case 0x1F75:
        return 0x03AE;
    case 0x1F77:
        return 0x03AF;
    case 0x1F79:
        return 0x03CC;
    case 0x1F7B:
        return 0x03CD;
    case 0x1F7D:
        return 0x03CE;
    case 0x1FBB:
        return 0x0386;
    case 0x1FBE:
        return 0x03B9;
    case 0x1FC9:
        return 0x0388;
    case 0x1FCB:
        return 0x0389;
    case 0x1FD3:
        return 0x0390;
    case 0x1FDB:
        return 0x038A;
    case 0x1FE3:
        return 0x03B0;
    case 0x1FEB:
        return 0x038E;
    case 0x1FEE:
        return 0x0385;
    case 0x1FF9:
        return 0x038C;
    case 0x1FFB:
        return 0x038F;
    default:
        return c;
    }
}

QString foldGreek(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(tonosOf(c.unicode()));
    return out;
}

bool isLetterOrMark(QChar c)
{
    return c.isLetter() || c.isMark();
}

QStringList idsOf(const OrigWord& word)
{
    // Splitting into whole ids matters to the caller: a search for G25 must not hit a word tagged
    // G2532.
    QStringList ids = word.strongs.split(u' ', Qt::SkipEmptyParts);
    ids += word.strongsQere.split(u' ', Qt::SkipEmptyParts);
    return ids;
}

} // namespace

QString formShown(const QString& text)
{
    QString shown = text;
    shown.replace(u"/ "_s, u" "_s);
    shown.remove(u'/');
    static const QRegularExpression edges(u"^[^\\p{L}\\p{M}]+|[^\\p{L}\\p{M}]+$"_s,
                                          QRegularExpression::UseUnicodePropertiesOption);
    return shown.remove(edges);
}

QString greekFormKey(const QString& text)
{
    const QHash<char16_t, char16_t>& table = variaToOxia();
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        if (!isLetterOrMark(c))
            continue;
        // Characters missing from the table stand for themselves. "καὶ," and "Καί" both end as
        // "καί".
        key.append(QChar(table.value(c.unicode(), c.unicode())));
    }
    return key.toLower();
}

QString formKey(const QString& text, bool hebrew)
{
    if (hebrew) {
        QString bare = text;
        return heKey(bare.remove(u'/'));
    }
    return greekFormKey(text);
}

QList<VerseForm> verseFormsOf(const QList<OrigWord>& words, const QString& number)
{
    // The number's prefix decides the key for the whole list, whatever script a word is in.
    const bool hebrew = number.startsWith(u'H');
    QSet<QString> seen;
    QList<VerseForm> forms;
    for (const OrigWord& word : words) {
        if (word.kind == u"l"_s || !idsOf(word).contains(number))
            continue;
        if (formShown(word.text).isEmpty())
            continue;
        const QString key = formKey(word.text, hebrew);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        forms.append(VerseForm{word, hebrew});
    }
    return forms;
}

bool sameAsRoot(const VerseForm& form, const QString& lemma)
{
    if (lemma.trimmed().isEmpty())
        return false;
    const QString formText = form.hebrew ? form.word.text : foldGreek(form.word.text);
    const QString lemmaText = form.hebrew ? lemma : foldGreek(lemma);
    const QString formSide = formKey(formText, form.hebrew);
    // Two texts of punctuation alone would both have an empty Greek key and compare equal, so an
    // empty form side is ruled out first.
    return !formSide.isEmpty() && formSide == formKey(lemmaText, form.hebrew);
}

} // namespace qf
