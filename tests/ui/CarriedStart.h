#pragma once
// The program state started over the packs the build carries, on a fresh data root: fonts are
// accepted unread and the start's pauses shortened to the next turn of the event loop.

#include <functional>
#include <memory>

#include <QString>

#include "state/AppState.h"

namespace qf::test {

struct CarriedStart
{
    std::unique_ptr<AppState> state; // none when a pack was missing
    bool finished = false;           // the start ran to its end within 10 s
};

// Copies the core, English and Spanish packs of `packs` into the datasets folder of `root` (then
// `addPacks` may add more) and starts the state there, its assets in `assets`; `tweak` may change
// the start's options (a clock, the credential store) first.
CarriedStart startOnCarriedPacks(const QString& packs, const QString& root, const QString& assets,
                                 const std::function<void(const QString& datasets)>& addPacks = {},
                                 const std::function<void(AppState::Options&)>& tweak = {});

} // namespace qf::test
