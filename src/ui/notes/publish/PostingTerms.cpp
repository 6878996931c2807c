/*
 * Puts the two questions that stand before notes go public, both through askChoice() and both
 * answering by callback. The terms are asked for only when the community is ready and nothing was
 * agreed yet; otherwise the callback runs before the function returns. A dialog closed without an
 * answer counts as no in both, and an empty callback is allowed.
 */
#include "ui/notes/publish/PostingTerms.h"

#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "ui/notes/ChoiceDialog.h"

using namespace Qt::StringLiterals;

namespace qf {

void ensurePostingTerms(QWidget* context, Notes& notes, const StateServices& texts, std::function<void(bool)> done)
{
    // Tested before the stored agreement, so an earlier yes does not count while the community is
    // not ready.
    if (!notes.communityReady()) {
        if (done)
            done(false);
        return;
    }
    if (notes.termsAgreed()) {
        if (done)
            done(true);
        return;
    }
    ChoiceSpec spec;
    spec.key = u"posting-terms"_s;
    spec.content = texts.t(u"app.post_terms"_s);
    spec.noLabel = texts.t(u"app.cancel"_s);
    spec.noKey = u"posting-terms-cancel"_s;
    spec.yesLabel = texts.t(u"app.post_terms_agree"_s);
    spec.yesKey = u"posting-terms-agree"_s;
    // The callback holds the address, not a copy, so the notes must still exist when the answer
    // comes.
    Notes* s = &notes;
    askChoice(context, spec, [s, done = std::move(done)](std::optional<bool> answer) {
        bool agreed = answer.value_or(false);
        if (agreed) {
            // An agreement that could not be stored is no agreement: nothing goes out.
            agreed = false;
            guarded(u"posting terms"_s, [&] { agreed = s->agreeTerms(); });
        }
        if (done)
            done(agreed);
    });
}

void confirmAutoPublish(QWidget* context, const StateServices& texts, std::function<void(bool)> done)
{
    ChoiceSpec spec;
    spec.key = u"auto-publish-confirm"_s;
    spec.content = texts.t(u"app.auto_publish_confirm"_s);
    spec.yesLabel = texts.t(u"app.auto_publish_yes"_s);
    spec.yesKey = u"auto-publish-yes"_s;
    spec.noLabel = texts.t(u"app.cancel"_s);
    spec.noKey = u"auto-publish-cancel"_s;
    spec.noIsFilled = true;
    askChoice(context, spec, [done = std::move(done)](std::optional<bool> answer) {
        if (done)
            done(answer.value_or(false));
    });
}

} // namespace qf
