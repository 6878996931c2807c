#pragma once
// How a start failed, for the start error page: which part could not be used, where it lies on
// this device, and the error's technical text, scrubbed and without type names.

#include <QString>

namespace qf {

struct StartFailure
{
    enum class Kind
    {
        UserStore,         // the user database cannot be opened; the reader may start with a fresh one
        UserStoreReadOnly, // the user database or its folder cannot be written; nothing is offered
        DataFolder,        // the data folder cannot be found or made (a file may stand in its place)
        Other,
    };

    Kind kind = Kind::Other;
    QString path;      // the file or folder concerned; empty when not known
    QString technical; // scrubbed, for the "technical details" box

    bool operator==(const StartFailure&) const = default;
};

} // namespace qf
