/*
 * Folds query and row the same way with noteFold(), so that plain substring tests are enough;
 * nothing is kept between calls.
 */
#include "ui/settings/SettingsMatch.h"

#include <QRegularExpression>

#include "state/search/NoteMatch.h"

namespace qf {

QStringList settingsPieces(const QString& query)
{
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return noteFold(query).split(space, Qt::SkipEmptyParts);
}

QString settingsHaystack(const QStringList& words)
{
    return noteFold(words.join(u' '));
}

bool settingsMatchPieces(const QStringList& pieces, const QString& haystack)
{
    // The pieces "no" and "my" both lie in "my notes", so that row matches.
    for (const QString& piece : pieces)
        if (!haystack.contains(piece))
            return false;
    return true;
}

bool settingsMatch(const QString& query, const QStringList& words)
{
    const QStringList pieces = settingsPieces(query);
    // An empty query returns before the row's words are joined and folded.
    return pieces.isEmpty() || settingsMatchPieces(pieces, settingsHaystack(words));
}

} // namespace qf
