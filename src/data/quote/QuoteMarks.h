#pragma once
// Quotation marks per language: the marks of each nesting level, the tracking of the nesting depth
// through texts, and the rewriting of a stretch of words for a given depth. Depth 0 is outside any
// quotation.

#include <utility>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qf {

struct QuoteMarkPair
{
    QChar open;
    QChar close;
};

// The levels of a language code, compared as a whole ("pt-BR" gets the default marks).
QList<QuoteMarkPair> markLevels(const QString& lang);
// Level `depth`, counted from 1, held between the first and the last level.
QuoteMarkPair markAt(const QString& lang, int depth);
// The depth after reading every character of the texts in order, starting at `depth`.
int depthAfter(const QStringList& texts, const QString& lang, int depth);

struct Relevelled
{
    int depth = 0;
    QString text;
};

// The words joined by `join` with every quotation mark rewritten for its depth; `shifted` writes
// every level one deeper, for a quote that is itself wrapped in the first level.
Relevelled relevel(const QStringList& words, const QString& lang, int depth, const QString& join, bool shifted);

} // namespace qf
