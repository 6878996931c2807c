/*
 * Turns file picker requests into calls on a host channel and the host's loose answers into typed
 * results. openFile() and saveFile() pack their arguments into a map and go through call(), which
 * hands them to m_invoke or answers with an error when there is none. A cancelled picker is a
 * success holding no value, apart from a failure.
 */
#include "platform/host/ChannelFilePicker.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace qf {

const QString ChannelFilePicker::channel = u"quillfold/file_picker"_s;

ChannelFilePicker::ChannelFilePicker(Invoke invoke) : m_invoke(std::move(invoke)) {}

void ChannelFilePicker::call(const QString& method, const QVariantMap& arguments, QObject* context, Reply reply)
{
    // The timer is bound to the context, so no answer comes if that object is destroyed first.
    if (!m_invoke) {
        // Answered later all the same, so callers never see their answer inside their own call.
        QTimer::singleShot(0, context, [reply] { reply(false, {}, u"no file picker"_s); });
        return;
    }
    m_invoke(channel, method, arguments, context, std::move(reply));
}

void ChannelFilePicker::openFile(const QString& title, qint64 maxBytes, QObject* context, Opened done)
{
    // The cap is passed to the host and not measured again here; the answer's "tooLarge" tells
    // that it was passed.
    const QVariantMap arguments{{u"title"_s, title}, {u"maxBytes"_s, maxBytes}};
    call(u"open"_s, arguments, context, [done](bool ok, const QVariant& value, const QString& error) {
        if (!ok) {
            done(Result<std::optional<PickedFile>>::failure(ErrorKind::Io, u"app.file_unreadable"_s, error));
            return;
        }
        if (value.isNull() || !value.isValid()) {
            done(std::optional<PickedFile>());
            return;
        }
        const QVariantMap answer = value.toMap();
        PickedFile file;
        file.name = answer.value(u"name"_s).toString();
        file.tooLarge = answer.value(u"tooLarge"_s).toBool();
        file.bytes = file.tooLarge ? QByteArray() : answer.value(u"bytes"_s).toByteArray();
        // Without a stated size the bytes are counted: 3 bytes give 3, and a file marked too large
        // gives 0 because its bytes were dropped.
        file.size = answer.contains(u"size"_s) ? answer.value(u"size"_s).toLongLong() : file.bytes.size();
        if (file.name.isEmpty()) {
            done(Result<std::optional<PickedFile>>::failure(ErrorKind::Io, u"app.file_unreadable"_s,
                                                            u"the picker answered no file name"_s));
            return;
        }
        done(std::optional<PickedFile>(std::move(file)));
    });
}

void ChannelFilePicker::saveFile(const QString& name, const QByteArray& bytes, QObject* context, Saved done)
{
    const QVariantMap arguments{{u"name"_s, name}, {u"bytes"_s, bytes}};
    call(u"save"_s, arguments, context, [done](bool ok, const QVariant& value, const QString& error) {
        if (!ok) {
            done(Result<std::optional<QString>>::failure(ErrorKind::Io, u"app.save_failed"_s, error));
            return;
        }
        // An empty path counts as cancelled too, so a value given to done is never an empty path.
        if (value.isNull() || !value.isValid() || value.toString().isEmpty()) {
            done(std::optional<QString>());
            return;
        }
        done(std::optional<QString>(value.toString()));
    });
}

} // namespace qf
