/*
 * Puts text on the clipboard, reads it back to learn whether it arrived, and reports the outcome
 * through an optional message callback.
 */
#include "ui/widgets/lists/CopyChosenLines.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qf {

bool copyLinesAndSay(const QString& text, qsizetype count, const TextLookup& t, const Say& say)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    bool took = false;
    if (clipboard) {
        clipboard->setText(text, QClipboard::Clipboard);
        // setText returns nothing, so this comparison decides between the two messages.
        took = clipboard->text(QClipboard::Clipboard) == text;
    }
    if (say) {
        say(took ? t(QStringLiteral("app.copied_count"), {{QStringLiteral("count"), QString::number(count)}})
                 : t(QStringLiteral("app.copy_failed"), {}));
    }
    return took;
}

} // namespace qf
