#include "platform/host/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QClipboard* systemClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool copyPlain(const QString& text)
{
    try {
        QClipboard* clipboard = systemClipboard();
        if (!clipboard)
            return false;
        clipboard->setText(text);
        return true;
    } catch (...) {
        // The system clipboard is outside the program; a failure is told as a failed copy.
        return false;
    }
}

bool copySecret(const QString& text)
{
    try {
        QClipboard* clipboard = systemClipboard();
        if (!clipboard)
            return false;
        auto* data = new QMimeData; // the clipboard takes ownership
        data->setText(text);
        // The hint KDE's and other clipboard managers honour: keep no copy in the history.
        data->setData(u"x-kde-passwordManagerHint"_s, QByteArrayLiteral("secret"));
        clipboard->setMimeData(data, QClipboard::Clipboard);
        return true;
    } catch (...) {
        // The system clipboard is outside the program; a failure is told as a failed copy.
        return false;
    }
}

std::optional<QString> clipboardText()
{
    try {
        QClipboard* clipboard = systemClipboard();
        if (!clipboard)
            return std::nullopt;
        return clipboard->text(QClipboard::Clipboard);
    } catch (...) {
        // An unreadable clipboard reads as none.
        return std::nullopt;
    }
}

CopyOutcome copyVerses(const QString& plain, const QString& html)
{
    if (html.isEmpty())
        return copyPlain(plain) ? CopyOutcome::Plain : CopyOutcome::Failed;
    try {
        QClipboard* clipboard = systemClipboard();
        if (!clipboard)
            return CopyOutcome::Failed;
        auto* data = new QMimeData; // the clipboard takes ownership
        data->setText(plain);
        data->setHtml(html);
        clipboard->setMimeData(data);
        return CopyOutcome::Plain;
    } catch (...) {
        // The system clipboard is outside the program; a failure is told as a failed copy.
        return CopyOutcome::Failed;
    }
}

} // namespace qf
