#pragma once
// Copying to the system clipboard. Failures are outcomes, never exceptions.

#include <optional>

#include <QString>

namespace qf {

enum class CopyOutcome
{
    Plain,  // the text reached the clipboard
    Failed, // the clipboard refused it (or there is none, as in a program without a GUI)
};

// Puts the text on the clipboard as plain text; false when that failed.
bool copyPlain(const QString& text);

// Puts a secret on the clipboard proper as plain text, never on the selection, marked so that
// clipboard managers and their histories skip it; false when that failed.
bool copySecret(const QString& text);

// The clipboard's plain text; nothing when there is no clipboard or it cannot be read.
std::optional<QString> clipboardText();

// Copies quoted verses: the plain text, and the HTML form beside it when one is given (the desktop
// clipboard holds both, so pasting into a rich editor keeps the formatting).
CopyOutcome copyVerses(const QString& plain, const QString& html = {});

} // namespace qf
