/*
 * Offers a text for sharing in a popup menu and turns the choice into one reply. Copy is merely
 * reported back, while mail and save go over the channels to the link and file picker handlers,
 * whose results are translated into this channel's own words. The handler returns as soon as the
 * menu is up. A flag shared by the menu's callbacks records whether an entry was chosen, so that
 * closing the menu without a choice is answered too.
 */
#include "plugins/SharePlugin.h"

#include <memory>

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include "engine/Engine.h"

namespace qf::host {

namespace {

// A missing key reads as an empty string, so an absent label and an empty one both take the
// fallback.
QString labelOr(const QVariantMap& labels, const char* key, const char* fallback)
{
    const QString label = labels.value(QLatin1String(key)).toString();
    return label.isEmpty() ? QString::fromUtf8(fallback) : label;
}

// Where the menu opens: at the pointer when it is over the window, else in the window's middle.
QPoint menuPlace(const QWidget* window)
{
    if (!window)
        return QCursor::pos();
    const QPoint pointer = QCursor::pos();
    // rect() is in the window's own coordinates, so the global pointer position has to be mapped
    // before the test.
    if (window->rect().contains(window->mapFromGlobal(pointer)))
        return pointer;
    return window->mapToGlobal(window->rect().center());
}

} // namespace

QString mailAddressFor(const QString& subject, const QString& text)
{
    QString body = text;
    // Line ends are first reduced to "\n" and then widened, so "a\r\nb\nc" becomes "a\r\nb\r\nc".
    // Widening alone would turn an existing "\r\n" into "\r\r\n".
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray address = "mailto:?";
    // The encoding also escapes "&" and "=", so the one "&" added here is what separates the
    // fields: the subject "A & B" gives "subject=A%20%26%20B&".
    if (!subject.isEmpty())
        address += "subject=" + QUrl::toPercentEncoding(subject) + '&';
    address += "body=" + QUrl::toPercentEncoding(body);
    return QString::fromLatin1(address);
}

QString textFileNameFor(const QString& subject)
{
    QString name;
    // Letters of other scripts are kept, a colon becomes a hyphen, and other characters, slashes
    // among them, are dropped: "a/b?" gives "ab".
    for (const QChar c : subject.trimmed()) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
            c == QLatin1Char(',') || c == QLatin1Char('.'))
            name.append(c);
        else if (c == QLatin1Char(':'))
            name.append(QLatin1Char('-'));
    }
    // A leading dot would hide the file on Unix systems, so "..notes" becomes "notes".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed().left(80);
    return (name.isEmpty() ? QStringLiteral("Quillfold") : name) + QStringLiteral(".txt");
}

void SharePlugin::registerWith(const engine::PluginRegistrar& registrar)
{
    QWidget* window = registrar.window();
    // Kept as a pointer for the handler, which runs long after this function has returned. It is
    // also the context of the connections below, as the menu deletes itself on closing.
    engine::Channels* channels = &registrar.channels();
    channels->setHandler(
        QStringLiteral("quillfold/share"),
        [window, channels](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
            if (method != QLatin1String("share")) {
                reply(engine::ChannelResult::failure(QStringLiteral("unknown method ") + method));
                return;
            }
            const QVariantMap args = arguments.toMap();
            const QString text = args.value(QStringLiteral("text")).toString();
            const QString subject = args.value(QStringLiteral("subject")).toString();
            const QVariantMap labels = args.value(QStringLiteral("labels")).toMap();

            // The reply runs once: for the choice made, or for none when the menu closes without one.
            auto chosen = std::make_shared<bool>(false);
            auto* menu = new QMenu(window);
            menu->setObjectName(QStringLiteral("share-menu"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QAction* copy = menu->addAction(labelOr(labels, "copy", "Copy"));
            copy->setObjectName(QStringLiteral("share-copy"));
            QAction* mail = menu->addAction(labelOr(labels, "mail", "Send by mail"));
            mail->setObjectName(QStringLiteral("share-mail"));
            QAction* save = menu->addAction(labelOr(labels, "save", "Save as a text file"));
            save->setObjectName(QStringLiteral("share-save"));

            QObject::connect(copy, &QAction::triggered, channels, [chosen, reply] {
                *chosen = true;
                reply(engine::ChannelResult::success(QStringLiteral("copy")));
            });
            QObject::connect(mail, &QAction::triggered, channels, [chosen, reply, channels, subject, text] {
                *chosen = true;
                channels->invoke(QStringLiteral("quillfold/link"), QStringLiteral("open"),
                                 QVariantMap{{QStringLiteral("url"), mailAddressFor(subject, text)}}, channels,
                                 [reply](const engine::ChannelResult& opened) {
                                     // Both parts count: the link handler reports a refused
                                     // address as a failure, but an address the system did not
                                     // take as a success holding false.
                                     if (opened.ok && opened.value.toBool())
                                         reply(engine::ChannelResult::success(QStringLiteral("shared")));
                                     else
                                         reply(engine::ChannelResult::failure(QStringLiteral("no mail program")));
                                 });
            });
            // The flag is set before the picker opens, so the check made after the menu hides
            // stays quiet while the user is still choosing a file.
            QObject::connect(save, &QAction::triggered, channels, [chosen, reply, channels, subject, text] {
                *chosen = true;
                channels->invoke(QStringLiteral("quillfold/file_picker"), QStringLiteral("save"),
                                 QVariantMap{{QStringLiteral("name"), textFileNameFor(subject)},
                                             {QStringLiteral("bytes"), text.toUtf8()}},
                                 channels, [reply](const engine::ChannelResult& saved) {
                                     // A failure is passed on with its own message. A null value
                                     // means that the picker was cancelled, and a path means that
                                     // the file was written.
                                     if (!saved.ok)
                                         reply(saved);
                                     else
                                         reply(engine::ChannelResult::success(saved.value.isNull()
                                                                                  ? QStringLiteral("dismissed")
                                                                                  : QStringLiteral("shared")));
                                 });
            });
            // A menu hides before its chosen action runs: look once that has happened.
            QObject::connect(menu, &QMenu::aboutToHide, channels, [chosen, reply, channels] {
                // Tested directly, the flag would still be false at this point, and a chosen entry
                // would be answered twice, first as dismissed.
                QMetaObject::invokeMethod(
                    channels,
                    [chosen, reply] {
                        // Setting the flag here as well keeps a second hide signal from replying
                        // again.
                        if (!*chosen) {
                            *chosen = true;
                            reply(engine::ChannelResult::success(QStringLiteral("dismissed")));
                        }
                    },
                    Qt::QueuedConnection);
            });
            // Returns at once, so everything has to be connected before it.
            menu->popup(menuPlace(window));
        });
}

} // namespace qf::host
