/*
 * Fills a read-only, selectable text box once, at construction, with an error text that has gone
 * through scrubCommon line by line.
 */
#include "ui/shell/start/StartErrorText.h"

#include "platform/diagnostics/Scrub.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

QString scrubbedStartError(const QString& error)
{
    // split keeps empty parts by default, so blank lines in the error survive the join.
    QStringList lines = error.split(u'\n');
    for (QString& line : lines)
        line = scrubCommon(line);
    return lines.join(u'\n');
}

StartErrorText::StartErrorText(const QString& error, QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(u"start-error"_s);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(spacing::page, spacing::page, spacing::page, spacing::page);
    setPlainText(scrubbedStartError(error));
}

} // namespace qf
