/*
 * Answers file dialogs from preset results: each call is logged at once, and its callback runs
 * later from a zero timer.
 */
#include "support/FakeFilePicker.h"

#include <QTimer>

namespace qf {

void FakeFilePicker::openFile(const QString& title, qint64 maxBytes, QObject* context, Opened done)
{
    opens.append({title, maxBytes});
    // A copy, so that applying this call's cap leaves openAnswer whole for a later call with a
    // larger one.
    Result<std::optional<PickedFile>> answer = openAnswer;
    if (answer.isOk() && answer.value() && answer.value()->size > maxBytes) {
        answer.value()->tooLarge = true;
        answer.value()->bytes.clear();
    }
    // The timer is bound to `context`: if that object dies first, `done` is not called.
    QTimer::singleShot(0, context, [done, answer] { done(answer); });
}

void FakeFilePicker::saveFile(const QString& name, const QByteArray& bytes, QObject* context, Saved done)
{
    saves.append({name, bytes});
    QTimer::singleShot(0, context, [done, answer = saveAnswer] { done(answer); });
}

void FakeFilePicker::pick(const QString& name, const QByteArray& bytes)
{
    PickedFile file;
    file.name = name;
    file.bytes = bytes;
    file.size = bytes.size();
    openAnswer = std::optional<PickedFile>(file);
}

} // namespace qf
