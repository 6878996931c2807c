/*
 * Maps the index of a lit recorded word to the stretch of shown text that should light.
 * kjvSpokenWords cuts the shown words into the pieces a reader speaks, and kjvLight uses the lit
 * index to pick from that list. This holds only while both sides count the same number of words,
 * so kjvLight compares the counts first and otherwise lights the whole text.
 */
#include "data/audio/lighting/KjvLight.h"

#include <QRegularExpression>

#include "data/records/TaggedText.h"

namespace qf {

namespace {

bool hasLetterOrDigit(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{N}]"));
    return pattern.match(text).hasMatch();
}

} // namespace

QString KjvSpoken::text() const
{
    return whole ? QString::number(token) : QStringLiteral("%1[%2:%3]").arg(token).arg(from).arg(to);
}

QString KjvLight::text() const
{
    // Must come before the token test, because a whole light also carries token -1.
    if (whole)
        return QStringLiteral("whole");
    if (token < 0)
        return QStringLiteral("none");
    return QStringLiteral("%1[%2:%3]").arg(token).arg(from).arg(to);
}

QList<KjvSpoken> kjvSpokenWords(const QList<Word>& words)
{
    QList<KjvSpoken> spoken;
    for (int i = 0; i < words.size(); ++i) {
        const QString& text = words[i].text;
        // Pieces start at every "(" but the first character.
        QList<std::pair<int, int>> kept;
        int start = 0;
        // k runs up to the length itself so that the last piece is closed. Empty text never enters
        // the loop and adds no spoken word.
        for (int k = 1; k <= text.size(); ++k) {
            if (k == text.size() || text[k] == u'(') {
                if (hasLetterOrDigit(text.mid(start, k - start)))
                    kept.append({start, k});
                start = k;
            }
        }
        // "LORD(God" gives two pieces, [0:4] and [4:8]. In "him(." the second has no letter or
        // digit, so one is left and the full word lights, punctuation included.
        if (kept.size() == 1) {
            spoken.append(KjvSpoken{i, 0, int(text.size()), true});
            continue;
        }
        for (const auto& [from, to] : std::as_const(kept))
            spoken.append(KjvSpoken{i, from, to, false});
    }
    return spoken;
}

QList<KjvSpoken> kjvSpokenOf(const QString& taggedText)
{
    return kjvSpokenWords(parseTagged(taggedText));
}

KjvLight kjvLight(const QList<KjvSpoken>& spoken, int litWord, int wordCount)
{
    if (wordCount < 1 || wordCount != spoken.size())
        return KjvLight{-1, 0, 0, true};
    // The counts agree but no word is lit now, so nothing lights, unlike the mismatch above.
    if (litWord < 0 || litWord >= spoken.size())
        return KjvLight{};
    const KjvSpoken& word = spoken[litWord];
    return KjvLight{word.token, word.from, word.to, false};
}

} // namespace qf
