#pragma once
// Copies one line per chosen entry of a list, in the list's order (not the order of choosing), and
// says how many lines were copied.

#include <functional>

#include <QString>
#include <QStringList>

#include "ui/widgets/controls/TextLookup.h"
#include "ui/widgets/lists/ListSelection.h"

namespace qf {

// Shows a short confirmation (the list's snack bar).
using Say = std::function<void(const QString& message)>;

// Puts `text` on the clipboard as plain text and says "app.copied_count" with {count} = `count`,
// or "app.copy_failed" when the clipboard did not take it. Returns whether it took it.
bool copyLinesAndSay(const QString& text, qsizetype count, const TextLookup& t, const Say& say);

// The lines of the chosen items, in the items' order. Items no longer in the list are not copied.
template <typename Item, typename K>
QStringList chosenLines(const QList<Item>& items, const std::function<K(const Item&)>& keyOf,
                        const ListSelection<K>& selection, const std::function<QString(const Item&)>& lineOf)
{
    QStringList lines;
    for (const Item& item : items)
        if (selection.contains(keyOf(item)))
            lines.append(lineOf(item));
    return lines;
}

// Copies the chosen items' lines joined by `separator` and confirms with their count. With nothing
// chosen it does nothing and returns an empty text; otherwise returns the copied text.
template <typename Item, typename K>
QString copyChosenLines(const QList<Item>& items, const std::function<K(const Item&)>& keyOf,
                        const ListSelection<K>& selection, const std::function<QString(const Item&)>& lineOf,
                        const TextLookup& t, const Say& say, const QString& separator = QStringLiteral("\n"))
{
    const QStringList lines = chosenLines(items, keyOf, selection, lineOf);
    if (lines.isEmpty())
        return {};
    const QString text = lines.join(separator);
    copyLinesAndSay(text, lines.size(), t, say);
    return text;
}

} // namespace qf
