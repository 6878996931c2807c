/*
 * Hands a share request to the channel held by the process-wide sheet, and turns a missing or
 * throwing channel into the Copy answer, so that callers have a single fallback to handle.
 */
#include "platform/host/ShareSheet.h"

#include <memory>

namespace qf {

namespace {

std::unique_ptr<ShareSheet>& processSheet()
{
    static auto* sheet = new std::unique_ptr<ShareSheet>(); // never destroyed, like the link opener
    return *sheet;
}

} // namespace

ShareSheet& ShareSheet::instance()
{
    std::unique_ptr<ShareSheet>& sheet = processSheet();
    if (!sheet)
        sheet = std::make_unique<ShareSheet>();
    return *sheet;
}

void ShareSheet::resetInstance()
{
    processSheet() = std::make_unique<ShareSheet>();
}

ShareOutcome shareOutcomeOf(const QString& answer)
{
    if (answer == QLatin1String("shared"))
        return ShareOutcome::Shared;
    if (answer == QLatin1String("dismissed"))
        return ShareOutcome::Dismissed;
    return ShareOutcome::Copy;
}

void shareText(const ShareRequest& request, ShareAnswer done)
{
    const ShareChannel& channel = ShareSheet::instance().channel();
    if (!channel) {
        if (done)
            done(ShareOutcome::Copy);
        return;
    }
    try {
        // The wrapper holds its own copy of done, so the channel may keep it and answer after
        // shareText() has returned; an empty done is tolerated.
        channel(request, [done](ShareOutcome outcome) {
            if (done)
                done(outcome);
        });
    } catch (...) {
        if (done)
            done(ShareOutcome::Copy);
    }
}

} // namespace qf
