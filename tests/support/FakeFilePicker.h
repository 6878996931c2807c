#pragma once
// A file picker for tests: records every call and answers, on the next turn of the event loop,
// with the answer the test set (cancelled by default).

#include <QList>

#include "platform/host/FilePicker.h"

namespace qf {

class FakeFilePicker : public FilePicker
{
public:
    struct OpenCall
    {
        QString title;
        qint64 maxBytes = 0;
    };
    struct SaveCall
    {
        QString name;
        QByteArray bytes;
    };

    void openFile(const QString& title, qint64 maxBytes, QObject* context, Opened done) override;
    void saveFile(const QString& name, const QByteArray& bytes, QObject* context, Saved done) override;

    // The next answers; nothing means cancelled.
    Result<std::optional<PickedFile>> openAnswer = std::optional<PickedFile>();
    Result<std::optional<QString>> saveAnswer = std::optional<QString>();
    // Sets openAnswer to a picked file of these bytes; past the asked cap it comes back tooLarge.
    void pick(const QString& name, const QByteArray& bytes);

    QList<OpenCall> opens;
    QList<SaveCall> saves;
};

} // namespace qf
