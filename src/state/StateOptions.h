#pragma once
// The seams of the application state's start; every one has a working default, so the program
// passes none and tests swap in fakes.

#include <functional>
#include <memory>

#include <QObject>

#include "platform/SoftwareLicences.h"
#include "platform/UtcTime.h"
#include "state/packs/CoreLink.h"
#include "state/packs/PackFonts.h"
#include "state/reading/LanguageUndo.h"

namespace qf {

class CredentialStore;
class FilePicker;

struct StateOptions
{
    using Wait = std::function<void(QObject* context, std::function<void()> then)>;

    CoreOpener coreOpener;              // default: the core reader
    PackFonts::Registrar fontRegistrar; // default: QFontDatabase
    Clock clock;                        // default: the wall clock
    // Calls `then` at the next quiet moment; default: one second later.
    Wait lull;
    // The credential storage that guards the signing keys; default: the system keychain.
    std::function<std::unique_ptr<CredentialStore>()> credentials;
    // The wait before each first-run download; default: 2 s, then `lull`.
    Wait firstRunPause;
    // Monotonic milliseconds for the language undo window; default: the steady clock.
    LanguageUndo::Clock undoClock;
    // Choosing a file to bring in and saving one; default: none, so every pick fails.
    std::shared_ptr<FilePicker> filePicker;
    // The licences of what the program carries and is built with, for the credits; default: none.
    QList<LicenceNotice> licences;
};

} // namespace qf
