#pragma once
// Choosing one file to read and saving bytes under a suggested name, through the host's picker.
// Every answer arrives later on the interface thread, once, and only while the asking context
// still exists; a cancelled dialog is an answer of nothing, not a failure.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

class QObject;

namespace qf {

struct PickedFile
{
    QString name;          // the file's own name, without its folder
    QByteArray bytes;      // empty when tooLarge
    qint64 size = 0;       // the file's size in bytes
    bool tooLarge = false; // larger than the cap asked for, so not read
};

class FilePicker
{
public:
    using Opened = std::function<void(Result<std::optional<PickedFile>>)>;
    using Saved = std::function<void(Result<std::optional<QString>>)>;

    virtual ~FilePicker() = default;

    // Asks for one file of any type. Nothing when cancelled; a file larger than `maxBytes` comes
    // back with tooLarge and no bytes; a file that could not be read, or no picker, is an Io failure.
    virtual void openFile(const QString& title, qint64 maxBytes, QObject* context, Opened done) = 0;
    // Asks where to save `bytes`, suggesting `name`. The path written, nothing when cancelled, or an
    // Io failure when the write was refused (nothing is left half written by the picker).
    virtual void saveFile(const QString& name, const QByteArray& bytes, QObject* context, Saved done) = 0;
};

} // namespace qf
