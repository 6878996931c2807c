/*
 * Puts a quote on the clipboard or offers it for sharing, and picks the message that follows a
 * copy. shareQuote() comes back to copyQuote() when the outcome is Copy and does nothing more on
 * other outcomes. Both hold the context by a guarded pointer, since it may be gone when it is
 * needed again.
 */
#include "ui/reader/quote/QuoteActions.h"

#include <QPointer>
#include <QWidget>

#include "platform/host/Clipboard.h"
#include "platform/host/ShareSheet.h"
#include "state/StateServices.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSayMs = 3000;

} // namespace

void copyQuote(QWidget* context, const StateServices& texts, const QString& text, const QString& ref,
               const QString& html, const SaidFunction& said)
{
    if (text.isEmpty())
        return;
    QPointer<QWidget> alive(context);
    const CopyOutcome outcome = copyVerses(text, html);
    // The copy has been tried by now; a null or destroyed context drops only the message, even one
    // meant for `said`.
    if (!alive)
        return;
    const TextParams params{{u"ref"_s, ref}};
    QString message;
    if (outcome == CopyOutcome::Failed)
        message = texts.t(u"app.copy_failed"_s);
    else if (!html.isEmpty())
        message = texts.t(u"app.verses_copied"_s, params);
    else
        message = texts.t(u"app.copied_plain"_s, params);
    if (said) {
        said(message);
        return;
    }
    if (Messenger* messenger = Messenger::of(alive))
        messenger->say(message, kSayMs);
}

void shareQuote(QWidget* context, const StateServices& texts, const QString& text, const QString& ref,
                const SaidFunction& said)
{
    if (text.isEmpty())
        return;
    ShareRequest request;
    request.text = text;
    request.subject = ref;
    request.copyLabel = texts.t(u"app.copy"_s);
    request.mailLabel = texts.t(u"app.share_mail"_s);
    request.saveLabel = texts.t(u"app.share_save"_s);
    QPointer<QWidget> alive(context);
    // The texts outlive every widget: a living context is enough.
    const StateServices* source = &texts;
    // The callback holds copies of `text`, `ref` and `said`, so it does not need this call's
    // arguments to still exist.
    shareText(request, [alive, source, text, ref, said](ShareOutcome outcome) {
        // The empty HTML makes copyQuote() choose the plain-text message.
        if (outcome == ShareOutcome::Copy && alive)
            copyQuote(alive, *source, text, ref, {}, said);
    });
}

} // namespace qf
