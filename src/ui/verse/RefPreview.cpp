/*
 * Shows the verses of a reference or span in a dialog and, on request, takes the reader there. The
 * edition is settled first, and the title, the verses and the later jump all use that one. The
 * verses are read while the dialog is built, so a change of settings does not alter a dialog
 * already open. The function returns while the dialog is still up, so the button handlers hold
 * what they need themselves.
 */
#include "ui/verse/RefPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/reading/Reading.h"
#include "state/settings/SettingValues.h"
#include "state/view/ViewState.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBodyWidth = 480;

} // namespace

// The version in parentheses is the one for the book of `ref`, also when the span ends in another
// book.
QString refPreviewTitle(const StateServices& texts, LangDb& db, const Ref& ref, const std::optional<Ref>& last)
{
    QString label;
    if (!last) {
        label = db.labels().kjvRangeLabel(ref, 0);
    } else {
        label = db.labels().spanLabel(ref, *last, [&texts](const QString& from, const QString& to) {
            return texts.t(u"app.range_across"_s, TextParams{{u"from"_s, from}, {u"to"_s, to}});
        });
    }
    return label + u"  ("_s + db.versionOf(ref.book) + u')';
}

void showRefPreview(QWidget* context, const RefPreviewSources& sources, const Ref& ref, const QString& lang,
                    const std::optional<Ref>& last)
{
    LangDb* db = editionFor(sources.databases, sources.reading, lang);
    if (!db)
        return;
    // An end of 0 asks for the one verse. When no unit is found the dialog still opens, with its
    // title and an empty body.
    const QList<Unit> units = last ? spanUnits(*db, ref, *last) : refUnits(*db, ref, 0);
    // Taken from the edition found, not from `lang`, which may have fallen back to the primary
    // one; the reader then opens in the edition previewed.
    const QString code = db->lang();

    auto* dialog = new QDialog(context);
    dialog->setObjectName(u"ref-preview"_s);
    // Nothing else deletes the dialog when it is closed; without this each preview would linger
    // until `context` goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = refPreviewTitle(sources.texts, *db, ref, last);
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    auto* heading = new QLabel(title, dialog);
    heading->setObjectName(u"ref-preview-title"_s);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    heading->setFont(big);
    column->addWidget(heading);

    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(kBodyWidth);
    auto* body = new QWidget;
    body->setObjectName(u"ref-preview-body"_s);
    // Set on the body alone: its rows inherit it, so in a right-to-left edition the verse number
    // stands at the right, while the heading and buttons keep the direction of the interface.
    body->setLayoutDirection(db->rtl() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* verses = new QVBoxLayout(body);
    verses->setSpacing(spacing::small);
    const QColor number = colorsOf(context).primary;
    for (const Unit& unit : units) {
        QString text = unitPlainText(*db, unit);
        if (db->hasCharForms())
            text = db->forms(text, charFormsText(sources.fields.charForms));
        auto* row = new QWidget(body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* verse = new QLabel(QString::number(unit.ref.verse), row);
        verse->setTextFormat(Qt::PlainText);
        QFont bold = verse->font();
        bold.setBold(true);
        bold.setPixelSize(12);
        verse->setFont(bold);
        QPalette palette = verse->palette();
        palette.setColor(QPalette::WindowText, number);
        verse->setPalette(palette);
        line->addWidget(verse, 0, Qt::AlignTop);
        auto* words = new QLabel(text, row);
        words->setTextFormat(Qt::PlainText);
        words->setWordWrap(true);
        words->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(words, 1);
        verses->addWidget(row);
    }
    // Takes up the spare height, so that a short passage stays at the top instead of having its
    // rows spread apart.
    verses->addStretch(1);
    // The scroll area takes ownership of the body here. The body's layout must already be set by
    // now, or the body would not be shown.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(sources.texts.t(u"app.cancel"_s), dialog);
    cancel->setObjectName(u"ref-preview-cancel"_s);
    auto* open = new QPushButton(sources.texts.t(u"app.open"_s), dialog);
    open->setObjectName(u"ref-preview-open"_s);
    open->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(open);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The context is watched, not owned. If it is gone at the click, the page stack is left as it
    // is and the reader still opens.
    QPointer<QWidget> from(context);
    // The addresses of the two facets are captured rather than `sources`, which may be a temporary
    // of the caller. For a span the reader opens at `ref`, its first verse.
    QObject::connect(open, &QPushButton::clicked, dialog,
                     [dialog, from, reading = &sources.reading, view = &sources.view, ref, code] {
                         dialog->accept();
                         if (from)
                             if (PageStack* stack = PageStack::of(from))
                                 stack->popToFirst();
                         reading->openKjv(ref, std::nullopt, code);
                         view->setTab(Tab::Reader);
                     });
    dialog->resize(kBodyWidth + 48, 360);
    // Unlike exec(), open() does not wait, so no local of this function may be used by reference
    // in the handlers above.
    dialog->open();
}

} // namespace qf
