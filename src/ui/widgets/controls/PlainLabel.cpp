/*
 * Makes a wrapped label that shows markup characters as they stand; only a scale other than 1 ties
 * its font to the parent's by a follower.
 */
#include "ui/widgets/controls/PlainLabel.h"

#include <QLabel>

#include "ui/widgets/controls/ParentFont.h"

namespace qf {

QLabel* wrappedPlainLabel(const QString& text, QWidget* parent, double scale)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (scale != 1.0)
        followParentFont(label, scale);
    return label;
}

} // namespace qf
