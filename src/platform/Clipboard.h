#pragma once
// Copying to the system clipboard. Failures are outcomes, never exceptions.

#include <QString>

namespace qf {

enum class CopyOutcome
{
    plain,  // the text reached the clipboard
    failed, // the clipboard refused it (or there is none, as in a program without a GUI)
};

// Puts the text on the clipboard as plain text; false when that failed.
bool copyPlain(const QString& text);

// Copies quoted verses: the plain text, and the HTML form beside it when one is given (the desktop
// clipboard holds both, so pasting into a rich editor keeps the formatting).
CopyOutcome copyVerses(const QString& plain, const QString& html = {});

} // namespace qf
