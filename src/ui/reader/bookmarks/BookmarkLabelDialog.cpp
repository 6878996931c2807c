/*
 * Builds a dialog with one text field, opens it without waiting and reports through a callback:
 * accepting passes on the trimmed text, and rejecting calls nothing.
 */
#include "ui/reader/bookmarks/BookmarkLabelDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "ui/shell/sheets/TextBoxDialog.h"

using namespace Qt::StringLiterals;

namespace qf {

void askBookmarkLabel(QWidget* parent, const StateServices& texts, const BookmarkLabelAsk& ask,
                      std::function<void(const QString&)> saved)
{
    auto* field = new QLineEdit(ask.label);
    field->setObjectName(ask.fieldName);
    field->setPlaceholderText(texts.t(u"app.bookmark_label"_s));
    field->setAccessibleName(texts.t(u"app.bookmark_label"_s));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(field);
    auto* cancel = new QPushButton(texts.t(u"app.cancel"_s));
    cancel->setObjectName(ask.name + u"-cancel"_s);
    auto* save = new QPushButton(texts.t(u"app.save"_s));
    save->setObjectName(ask.name + u"-save"_s);
    save->setDefault(true);
    auto* dialog = new TextBoxDialog(ask.title, content, {cancel, save}, parent);
    dialog->setObjectName(ask.name);
    // No pointer to the dialog is kept, so it has to delete itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, &QDialog::accept);
    if (ask.saveOnReturn)
        QObject::connect(field, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // Text of spaces only is trimmed to an empty string and still handed on, so `saved` has to
    // decide what an empty label means.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [field, saved = std::move(saved)] { saved(field->text().trimmed()); });
    // `open` returns at once: `saved` runs after this function has ended and must not refer to the
    // caller's locals.
    dialog->open();
    field->setFocus();
    field->selectAll();
}

} // namespace qf
