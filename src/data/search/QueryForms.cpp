/*
 * Turns typed text into FTS5 expressions. The text is folded and split into wanted words and words
 * marked with a leading "-"; the wanted ones become quoted terms joined to suit the match mode or
 * ladder rung, and the marked ones are then taken away with NOT. Text without a wanted word gives
 * an empty expression.
 */
#include "data/search/QueryForms.h"

#include <array>

#include "data/records/Folding.h"
#include "platform/EnumTexts.h"

namespace qf {

namespace {

constexpr EnumText<MatchMode> kModeNames[] = {{MatchMode::All, u"all"},
                                              {MatchMode::Any, u"any"},
                                              {MatchMode::Phrase, u"phrase"},
                                              {MatchMode::Pattern, u"pattern"}};

QString joinedWide(const QStringList& words, const QString& separator)
{
    QStringList terms;
    terms.reserve(words.size());
    for (const QString& word : words)
        terms << wideTerm(word);
    return terms.join(separator);
}

} // namespace

QString matchModeName(MatchMode mode)
{
    return enumText(kModeNames, mode);
}

std::optional<MatchMode> matchModeFromName(const QString& name)
{
    return enumFromText(kModeNames, name);
}

TypedWords typedWords(const QString& query)
{
    TypedWords typed;
    const QString folded = scriptFold(query);
    // Control characters (a NUL from a link, say) separate words as spaces do; inside a term they
    // would make the full-text query fail.
    const auto separates = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    qsizetype i = 0;
    const qsizetype n = folded.size();
    while (i < n) {
        while (i < n && separates(folded[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !separates(folded[i]))
            ++i;
        if (i == start)
            break;
        const QString piece = folded.mid(start, i - start);
        // A lone hyphen names no word to exclude; kept, it would become an empty minus word.
        if (piece == QLatin1String("-"))
            continue;
        if (piece.startsWith(QLatin1Char('-')))
            typed.minus << piece.mid(1);
        else
            typed.words << piece;
    }
    return typed;
}

// Removes at most one suffix, the first in the list that leaves 3 characters or more: "blesseth"
// gives "bless" and "cities" gives "cit", but "goeth" stays whole because only "go" would be left.
QString searchStem(const QString& word)
{
    QString lower = word.toLower();
    lower.remove(QLatin1Char('"'));
    if (lower.size() < 5)
        return lower;
    static const std::array<QLatin1String, 6> suffixes{QLatin1String("ies"), QLatin1String("eth"), QLatin1String("est"),
                                                       QLatin1String("ing"), QLatin1String("ed"),  QLatin1String("s")};
    for (const QLatin1String& suffix : suffixes) {
        if (lower.endsWith(suffix) && lower.size() - suffix.size() >= 3)
            return lower.left(lower.size() - suffix.size());
    }
    return lower;
}

// Inside quotes FTS5 reads operators such as AND as plain text; a quote in the text is doubled so
// that it does not end the string.
QString ftsQuoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString wideTerm(const QString& word)
{
    const QString stem = searchStem(word);
    if (stem.size() >= 3)
        return ftsQuoted(stem) + QLatin1Char('*');
    return ftsQuoted(word);
}

// Each word wraps the result so far: ("a") with minus words b and c becomes ((("a") NOT "b") NOT
// "c"). Minus words are quoted without stemming or a star.
QString withoutMinusWords(const QString& expression, const QStringList& minus)
{
    QString result = expression;
    for (const QString& word : minus)
        result = QLatin1Char('(') + result + QLatin1String(" NOT ") + ftsQuoted(word) + QLatin1Char(')');
    return result;
}

QString ftsQuery(const QString& query, MatchMode mode)
{
    const TypedWords typed = typedWords(query);
    if (typed.words.isEmpty())
        return {};
    QString body;
    switch (mode) {
    case MatchMode::All:
        body = joinedWide(typed.words, QStringLiteral(" AND "));
        break;
    case MatchMode::Any:
        body = joinedWide(typed.words, QStringLiteral(" OR "));
        break;
    case MatchMode::Phrase:
        body = ftsQuoted(typed.words.join(QLatin1Char(' ')));
        break;
    case MatchMode::Pattern:
        return {};
    }
    // NOT binds tighter than AND and OR in FTS5, so without the parentheses around the body a
    // minus word would apply to the last term alone.
    return withoutMinusWords(QLatin1Char('(') + body + QLatin1Char(')'), typed.minus);
}

// For "bread wine", rung 1 gives ("bread"* + "wine"*) and rung 2 gives (NEAR("bread"* "wine"*,
// 5)). A single word has no neighbour, so both rungs then give the same expression.
QString ladderQuery(const QString& query, int rung)
{
    const TypedWords typed = typedWords(query);
    if (typed.words.isEmpty())
        return {};
    if (rung == 3)
        return ftsQuery(query, MatchMode::All);
    if (rung == 4)
        return ftsQuery(query, MatchMode::Any);
    if (rung != 1 && rung != 2)
        return {};
    QString body;
    if (typed.words.size() == 1)
        body = wideTerm(typed.words.first());
    else if (rung == 1)
        body = joinedWide(typed.words, QStringLiteral(" + "));
    else
        body = QStringLiteral("NEAR(") + joinedWide(typed.words, QStringLiteral(" ")) + QStringLiteral(", 5)");
    return withoutMinusWords(QLatin1Char('(') + body + QLatin1Char(')'), typed.minus);
}

} // namespace qf
