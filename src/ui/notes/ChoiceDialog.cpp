/*
 * Builds the dialog from the spec, opens it and returns before there is an answer. The two buttons
 * write into a shared optional and close the dialog; the finished signal then hands that optional
 * to the caller's callback. The dialog deletes itself on closing, so nobody has to keep a pointer
 * to it.
 */
#include "ui/notes/ChoiceDialog.h"

#include <memory>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/OverlayHost.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

void askChoice(QWidget* context, const ChoiceSpec& spec, std::function<void(std::optional<bool>)> done)
{
    // Over the dialog it was asked from, else under the application scope.
    QWidget* top = context ? context->window() : nullptr;
    auto* dialog = new QDialog(qobject_cast<QDialog*>(top) ? top : overlayHost(context));
    dialog->setObjectName(spec.key);
    dialog->setAttribute(Qt::WA_WindowPropagation);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(spec.title);
    dialog->setMaximumWidth(560);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(spacing::wide, spacing::wide, spacing::wide, spacing::page);
    column->setSpacing(spacing::page);
    if (!spec.title.isEmpty()) {
        auto* title = new QLabel(spec.title, dialog);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        QFont big = title->font();
        big.setPointSizeF(big.pointSizeF() * 1.25);
        title->setFont(big);
        column->addWidget(title);
    }
    auto* content = new QLabel(spec.content, dialog);
    content->setObjectName(spec.key + u"-text"_s);
    content->setTextFormat(Qt::PlainText);
    content->setWordWrap(true);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(content);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing::small);
    buttons->addStretch(1);
    auto* no = new QPushButton(spec.noLabel, dialog);
    no->setObjectName(spec.noKey);
    auto* yes = new QPushButton(spec.yesLabel, dialog);
    yes->setObjectName(spec.yesKey);
    // An auto-default button becomes the default when it gets the focus; with this off, Enter
    // stays with the filled button.
    no->setAutoDefault(false);
    yes->setAutoDefault(false);
    QPushButton* filled = spec.noIsFilled ? no : yes;
    filled->setDefault(true);
    // The filled button stands last in the row and in the tab order, whichever answer it gives.
    buttons->addWidget(spec.noIsFilled ? yes : no);
    buttons->addWidget(spec.noIsFilled ? no : yes);
    column->addLayout(buttons);
    QWidget::setTabOrder(spec.noIsFilled ? yes : no, spec.noIsFilled ? no : yes);

    // Shared by the three handlers, which outlive this function. It stays empty until a button is
    // clicked, and that is how closing by Esc reaches the callback as no answer.
    auto answer = std::make_shared<std::optional<bool>>();
    QObject::connect(no, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = false;
        dialog->accept();
    });
    QObject::connect(yes, &QPushButton::clicked, dialog, [dialog, answer] {
        *answer = true;
        dialog->accept();
    });
    // Both buttons close with accept(), so the result code can't tell yes from no and is ignored.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, done = std::move(done)](int) {
        if (done)
            done(*answer);
    });
    dialog->open();
    // Set by hand, because the filled button comes second in the tab order.
    filled->setFocus();
}

} // namespace qf
