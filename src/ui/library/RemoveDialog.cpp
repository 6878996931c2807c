/*
 * Builds a modal question and hands its outcome to a callback. Cancel rejects and Remove accepts,
 * and both lead to the dialog's finished signal, so one handler covers each way of closing. The
 * function returns while the dialog is still open, so whatever `answer` captures must still be
 * usable later.
 */
#include "ui/library/RemoveDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

QDialog* confirmRemove(QWidget* parent, const StateServices& texts, const QString& name, const QString& yesKey,
                       std::function<void(bool yes)> answer)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(u"remove-dialog"_s);
    // The dialog deletes itself after closing, so a caller that keeps the returned pointer needs a
    // QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(spacing::wide, spacing::wide, spacing::wide, spacing::page);
    column->setSpacing(spacing::wide);
    auto* question = new QLabel(texts.t(u"app.remove_q"_s, TextParams{{u"name"_s, name}}), dialog);
    // The question contains the caller's name for the item; plain text keeps markup in it from
    // being interpreted.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    question->setMinimumWidth(280);
    column->addWidget(question);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(texts.t(u"app.cancel"_s), dialog);
    cancel->setObjectName(u"remove-cancel"_s);
    cancel->setFlat(true);
    auto* yes = new QPushButton(texts.t(u"app.remove"_s), dialog);
    yes->setObjectName(yesKey);
    yes->setDefault(true);
    const ThemeColors& colors = colorsOf(parent);
    QPalette filled = yes->palette();
    filled.setColor(QPalette::Button, colors.primary);
    filled.setColor(QPalette::ButtonText, colors.onPrimary);
    yes->setPalette(filled);
    yes->setAutoFillBackground(true);
    buttons->addWidget(cancel);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    // Esc ends as Rejected and so answers false. An empty `answer` is allowed and skipped.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer](int result) {
        if (answer)
            answer(result == QDialog::Accepted);
    });
    dialog->open();
    return dialog;
}

} // namespace qf
