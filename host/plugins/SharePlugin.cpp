#include "plugins/SharePlugin.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Engine.h"

namespace qf::host {

void SharePlugin::registerWith(const engine::PluginRegistrar& registrar)
{
    QWidget* window = registrar.window();
    registrar.channels().setHandler(
        QStringLiteral("quillfold/share"),
        [window](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
            if (method != QLatin1String("share")) {
                reply(engine::ChannelResult::failure(QStringLiteral("unknown method ") + method));
                return;
            }
            const QVariantMap args = arguments.toMap();
            const QString text = args.value(QStringLiteral("text")).toString();
            auto* dialog = new QDialog(window);
            dialog->setObjectName(QStringLiteral("share-dialog"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowTitle(args.value(QStringLiteral("subject")).toString());
            auto* layout = new QVBoxLayout(dialog);
            auto* view = new QPlainTextEdit(text, dialog);
            view->setReadOnly(true);
            layout->addWidget(view);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
            QPushButton* copy = buttons->addButton(QObject::tr("Copy"), QDialogButtonBox::AcceptRole);
            copy->setObjectName(QStringLiteral("share-copy"));
            layout->addWidget(buttons);
            QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
            QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, text] {
                QApplication::clipboard()->setText(text);
                dialog->accept();
            });
            QObject::connect(dialog, &QDialog::finished, dialog, [reply](int result) {
                reply(engine::ChannelResult::success(result == QDialog::Accepted ? QStringLiteral("copied")
                                                                                 : QStringLiteral("dismissed")));
            });
            dialog->resize(480, 320);
            dialog->open();
        });
}

} // namespace qf::host
