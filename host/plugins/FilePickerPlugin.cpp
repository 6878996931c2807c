/*
 * Shows a file dialog for a channel request and answers with the chosen file's content, or with
 * the path that was written. A known request sets up its dialog, ties the reply to its signals and
 * returns while the dialog is still open, so the answer comes later from the event loop. The file
 * itself is read or written in the callback that runs once a path has been selected.
 */
#include "plugins/FilePickerPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/Engine.h"

namespace qf::host {

void FilePickerPlugin::registerWith(const engine::PluginRegistrar& registrar)
{
    QWidget* window = registrar.window();
    registrar.channels().setHandler(
        QStringLiteral("quillfold/file_picker"),
        [window](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
            const QVariantMap args = arguments.toMap();
            auto* dialog = new QFileDialog(window, args.value(QStringLiteral("title")).toString());
            // The dialog outlives this handler and deletes itself when closed. That also drops its
            // connections with their copies of the reply and, when saving, of the bytes.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            if (method == QLatin1String("open")) {
                // A file past the caller's cap is named but not read, so a huge pick never fills memory.
                const qint64 maxBytes = args.value(QStringLiteral("maxBytes")).toLongLong();
                dialog->setFileMode(QFileDialog::ExistingFile);
                dialog->setAcceptMode(QFileDialog::AcceptOpen);
                QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [reply, maxBytes](const QString& path) {
                    QFile file(path);
                    const QString name = QFileInfo(path).fileName();
                    const qint64 size = file.size();
                    // With a cap of 1000000, a file of exactly that size is still read and one of
                    // 1000001 is not. A missing maxBytes reads as 0 and turns the check off.
                    if (maxBytes > 0 && size > maxBytes) {
                        reply(engine::ChannelResult::success(QVariantMap{{QStringLiteral("name"), name},
                                                                         {QStringLiteral("size"), size},
                                                                         {QStringLiteral("tooLarge"), true}}));
                        return;
                    }
                    if (!file.open(QIODevice::ReadOnly)) {
                        reply(engine::ChannelResult::failure(file.errorString()));
                        return;
                    }
                    const QByteArray bytes = file.readAll();
                    // The size is counted from the bytes read, not taken from the earlier
                    // file.size(), so the two agree even if the file changed in between.
                    reply(engine::ChannelResult::success(QVariantMap{{QStringLiteral("name"), name},
                                                                     {QStringLiteral("size"), bytes.size()},
                                                                     {QStringLiteral("bytes"), bytes}}));
                });
            } else if (method == QLatin1String("save")) {
                const QByteArray bytes = args.value(QStringLiteral("bytes")).toByteArray();
                dialog->setAcceptMode(QFileDialog::AcceptSave);
                // A home without a documents folder: its own folder, not the one the program runs in.
                const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
                dialog->setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
                // Folders in the suggested name are cut off, so "a/b.txt" proposes "b.txt" and the
                // dialog stays in the directory set above.
                dialog->selectFile(QFileInfo(args.value(QStringLiteral("name")).toString()).fileName());
                QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [reply, bytes](const QString& path) {
                    QFile file(path);
                    // A write that takes fewer bytes than given counts as a failure, just like a
                    // file that cannot be opened.
                    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
                        reply(engine::ChannelResult::failure(file.errorString()));
                        return;
                    }
                    reply(engine::ChannelResult::success(path));
                });
            } else {
                // This dialog was not shown and so will not close, which means that
                // WA_DeleteOnClose would not free it.
                delete dialog;
                reply(engine::ChannelResult::failure(QStringLiteral("unknown method ") + method));
                return;
            }
            // A cancelled dialog answers null; the reply runs at most once either way.
            QObject::connect(dialog, &QFileDialog::rejected, dialog,
                             [reply] { reply(engine::ChannelResult::success()); });
            // Unlike exec(), this returns at once and runs no nested event loop inside the
            // handler. The signals are connected before it.
            dialog->open();
        });
}

} // namespace qf::host
