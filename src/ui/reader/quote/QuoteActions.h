#pragma once
// The one way chosen verses reach the clipboard or the share sheet, with the short message that
// says how it went.

#include <functional>

#include <QString>

class QWidget;

namespace qf {

class StateServices;

using SaidFunction = std::function<void(const QString& message)>;

// Puts the quote on the clipboard: the plain text, and the HTML beside it when given. Says
// "app.verses_copied" when the HTML went too, "app.copied_plain" for plain text alone and
// "app.copy_failed" when the clipboard refused; through `said` when given, else in the nearest
// messenger for 3 s. Nothing for an empty text; no message once `context` is gone.
void copyQuote(QWidget* context, const StateServices& texts, const QString& text, const QString& ref,
               const QString& html = {}, const SaidFunction& said = {});

// Shares the plain text through the host's share choices (a mail, a text file, Copy). Copy, or a
// host that cannot share, copies the text instead (without HTML) with the copy's message, while
// `context` is still there.
void shareQuote(QWidget* context, const StateServices& texts, const QString& text, const QString& ref,
                const SaidFunction& said = {});

} // namespace qf
