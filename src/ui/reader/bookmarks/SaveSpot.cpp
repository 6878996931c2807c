#include "ui/reader/bookmarks/SaveSpot.h"

#include <exception>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/records/RefLabels.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/sheets/TextBoxDialog.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString defaultLabel(AppState& state)
{
    const Reading& reading = state.reading();
    LangDb* primary = state.databases().lang(state.primary());
    if (!primary)
        return QString();
    if (reading.verse())
        if (const std::optional<Unit> unit = primary->unitAt(Ref{reading.book(), reading.chapter(), *reading.verse()}))
            return primary->labels().refLabel(unit->ref);
    return primary->names().value(reading.book(), QString::number(reading.book())) + u' ' +
           QString::number(reading.chapter());
}

} // namespace

void saveSpot(QWidget* context, AppState& state)
{
    const QString fallback = defaultLabel(state);
    auto* field = new QLineEdit(fallback);
    field->setObjectName(u"save-spot-label"_s);
    field->setPlaceholderText(state.t(u"app.bookmark_label"_s));
    field->setAccessibleName(state.t(u"app.bookmark_label"_s));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(field);
    auto* cancel = new QPushButton(state.t(u"app.cancel"_s));
    cancel->setObjectName(u"save-spot-cancel"_s);
    auto* save = new QPushButton(state.t(u"app.save"_s));
    save->setObjectName(u"save-spot-save"_s);
    save->setDefault(true);
    auto* dialog = new TextBoxDialog(state.t(u"app.save_spot"_s), content, {cancel, save}, context);
    dialog->setObjectName(u"save-spot"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, &QDialog::accept);
    QPointer<QWidget> where(context);
    QObject::connect(dialog, &QDialog::accepted, dialog, [&state, field, fallback, where] {
        const QString answer = field->text().trimmed();
        try {
            UserStore* user = state.user();
            if (!user)
                return;
            const qint64 id = user->addBookmark(state.reading().locationCode(), answer.isEmpty() ? fallback : answer);
            state.bookmarks().bookmarkChanged(id);
        } catch (const std::exception& error) {
            reportException(error, u"save spot"_s);
            return;
        }
        if (where)
            if (Messenger* messenger = Messenger::of(where))
                messenger->say(state.t(u"app.spot_saved"_s), 3000);
    });
    dialog->open();
    field->setFocus();
    field->selectAll();
}

} // namespace qf
