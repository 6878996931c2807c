/*
 * Gives a reader the ways to remove someone else's comment and turns the pick into calls on Notes.
 * A click on the flag asks Openers for a sheet; removeCommentChoices makes the sheet's body, notes
 * which row was pressed and acts after that body has been destroyed. The pick then goes straight
 * to hideCommentHere, through removePersonHere to blockPerson, or through the reason dialog to
 * reportComment. Results return through done callbacks, which may be empty. The page is held by
 * QPointer across each wait, so a late reply from the queue still answers but skips its message
 * when the page has gone.
 */
#include "ui/notes/comments/ReportComment.h"

#include <memory>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "community/PageParser.h"
#include "community/SendQueue.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NotesIcons.h"
#include "ui/notes/publish/WaitingMessage.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/TextBoxDialog.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kReasonCap = 500;
constexpr int kBriefMs = 4000;
constexpr int kRowHeight = 56;

// Hides the message showing and shows the text.
void say(Messenger* host, const QString& text)
{
    if (host)
        host->say(text, kBriefMs);
}

// Callers may pass an empty function, and calling an empty std::function throws, so answers go
// through this check.
void answer(const std::function<void(bool)>& done, bool value)
{
    if (done)
        done(value);
}

// The key becomes the object name. The colours are read from the theme once, when the row is
// built.
QPushButton* sheetRow(QWidget* parent, const QString& key, NotesIcon icon, const QString& title)
{
    const ThemeColors& colors = colorsOf(parent);
    auto* row = new QPushButton(notesIcon(icon, colors.onSurfaceVariant, 24), title, parent);
    row->setObjectName(key);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(kRowHeight);
    row->setIconSize(QSize(24, 24));
    row->setStyleSheet(
        u"QPushButton { text-align: left; padding: 0 16px; border: none; color: %1; }"
        " QPushButton:hover, QPushButton:focus { background: %2; }"_s.arg(
            colors.onSurface.name(QColor::HexArgb), colors.surfaceContainerHighest.name(QColor::HexArgb)));
    return row;
}

} // namespace

// An empty result means there is nobody to act on: the sheet then leaves out its person row and
// removePersonHere refuses.
QString personTagOf(const Comment& comment)
{
    return !comment.who.isEmpty() ? comment.who : comment.keyFp;
}

QToolButton* reportFlag(QWidget* parent, const StateServices& texts, Openers& openers, const Comment& comment,
                        const QString& poolKey, const QString& lang, std::function<void()> onDone)
{
    auto* flag = new QToolButton(parent);
    flag->setObjectName(u"remove-"_s + comment.hash);
    flag->setAutoRaise(true);
    flag->setCursor(Qt::PointingHandCursor);
    flag->setIcon(notesIcon(NotesIcon::Close, colorsOf(parent).error, 20));
    flag->setIconSize(QSize(20, 20));
    flag->setMinimumSize(48, 48);
    const QString label = texts.t(u"app.remove"_s);
    flag->setToolTip(label);
    flag->setAccessibleName(label);
    // A pointer is captured because the click comes after this function has returned; the openers
    // must outlive the flag. The comment and both strings are copied into the lambda for the same
    // reason.
    Openers* o = &openers;
    QObject::connect(flag, &QToolButton::clicked, flag, [flag, o, comment, poolKey, lang, onDone] {
        o->removeCommentSheet(flag, comment, poolKey, lang, [onDone](bool done) {
            // A dismissed sheet also answers, with false, and must not trigger onDone.
            if (done && onDone)
                onDone();
        });
    });
    return flag;
}

SheetContent removeCommentChoices(QWidget* context, const NoteSources& sources, const Comment& comment,
                                  const QString& poolKey, const QString& lang, std::function<void(bool)> done)
{
    QPointer<QWidget> guard(context);
    const StateServices* s = &sources.texts;
    // The choice made in the sheet, acted on once the sheet is gone; a sheet that goes without one
    // was dismissed.
    auto choice = std::make_shared<QString>();
    // The choice is shared because pick writes it while the body is alive and this lambda reads it
    // after the body has gone. Everything else needed is captured by copy, as the caller has long
    // returned by then.
    auto act = [guard, sources, s, comment, poolKey, lang, choice, done] {
        if (!guard || choice->isEmpty()) {
            answer(done, false);
            return;
        }
        if (*choice == u"here"_s) {
            // Starts as false and changes only when hideCommentHere returns, so a call that does
            // not complete is answered as nothing done.
            bool hidden = false;
            guarded(u"remove comment here"_s, [&] { hidden = sources.notes.hideCommentHere(comment); });
            if (!hidden) {
                answer(done, false);
                return;
            }
            say(Messenger::of(guard), s->t(u"app.removed_here"_s));
            answer(done, true);
        } else if (*choice == u"person"_s) {
            removePersonHere(guard, sources, comment, poolKey, lang, done);
        } else {
            // Only "ask" gets here: an empty choice has returned above, and pick writes just three
            // values.
            reportCommentDialog(guard, sources, comment, poolKey, lang, done);
        }
    };
    // The body's destroyed signal starts act, but through a zero timer, so act runs from the event
    // loop and a dialog it opens does not start inside the body's destructor. Closing by a row and
    // dismissing the sheet take this same path and differ only in whether the choice is empty.
    return [s, comment, choice, act](QWidget* parent, std::function<void()> close) -> QWidget* {
        auto* body = new QWidget(parent);
        body->setObjectName(u"remove-sheet"_s);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, spacing::page);
        column->setSpacing(0);
        // The choice is written before close(), so it is in place however soon the closing
        // destroys the body.
        auto pick = [choice, close](const QString& what) {
            *choice = what;
            close();
        };
        QPushButton* here = sheetRow(body, u"remove-here"_s, NotesIcon::VisibilityOff, s->t(u"app.remove_here"_s));
        QObject::connect(here, &QPushButton::clicked, body, [pick] { pick(u"here"_s); });
        column->addWidget(here);
        // Without a person tag this row could only end in a refusal.
        if (!personTagOf(comment).isEmpty()) {
            QPushButton* person =
                sheetRow(body, u"remove-person-here"_s, NotesIcon::PersonOff, s->t(u"app.remove_person_here"_s));
            QObject::connect(person, &QPushButton::clicked, body, [pick] { pick(u"person"_s); });
            column->addWidget(person);
        }
        QPushButton* ask = sheetRow(body, u"remove-ask"_s, NotesIcon::OutgoingMail, s->t(u"app.remove_ask"_s));
        QObject::connect(ask, &QPushButton::clicked, body, [pick] { pick(u"ask"_s); });
        column->addWidget(ask);
        here->setFocus();
        // Runs once the sheet is gone, whichever way it went.
        QObject::connect(body, &QObject::destroyed, [act] { QTimer::singleShot(0, act); });
        return body;
    };
}

// Answers once by one of two paths: true from the callback, or false at the end when blockPerson
// declines. This relies on a declined call not running its callback as well.
void removePersonHere(QWidget* context, const NoteSources& sources, const Comment& comment, const QString& poolKey,
                      const QString& lang, std::function<void(bool)> done)
{
    if (personTagOf(comment).isEmpty()) {
        answer(done, false);
        return;
    }
    QPointer<QWidget> guard(context);
    const bool asked = sources.notes.blockPerson(comment, poolKey, lang, [guard, sources, done](QueuedFate fate) {
        if (guard)
            sayQueuedFate(Messenger::of(guard), sources, fate, u"app.removed_person_here"_s,
                          u"app.note_waits_until_sent"_s);
        // True whatever the fate was; the fate only matters for the message. It stands outside the
        // guard check so the caller hears back even when the page has closed.
        answer(done, true);
    });
    if (!asked)
        answer(done, false);
}

// Returns as soon as the dialog is open. The result comes later through the dialog's finished
// signal, so done is captured there and nothing after open() may depend on the outcome.
void reportCommentDialog(QWidget* context, const NoteSources& sources, const Comment& comment, const QString& poolKey,
                         const QString& lang, std::function<void(bool)> done)
{
    const StateServices& texts = sources.texts;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* explain = new QLabel(texts.t(u"app.remove_ask_explain"_s), content);
    explain->setTextFormat(Qt::PlainText);
    explain->setWordWrap(true);
    column->addWidget(explain);
    column->addSpacing(10);
    auto* fieldLabel = new QLabel(texts.t(u"app.remove_ask_reason"_s), content);
    fieldLabel->setTextFormat(Qt::PlainText);
    column->addWidget(fieldLabel);
    auto* field = new CappedTextEdit(kReasonCap, 1, 3, content);
    field->setObjectName(u"remove-ask-reason"_s);
    field->setPlaceholderText(texts.t(u"app.remove_ask_reason"_s));
    field->setAccessibleName(texts.t(u"app.remove_ask_reason"_s));
    field->counter()->setObjectName(u"remove-ask-reason-counter"_s);
    fieldLabel->setBuddy(field);
    column->addWidget(field);
    column->addWidget(field->counter());

    auto* cancel = new QPushButton(texts.t(u"app.cancel"_s));
    cancel->setObjectName(u"remove-ask-cancel"_s);
    // Push buttons in a QDialog are auto-default, which would let Enter press one of them. Enter
    // is meant to arrive through the field's submitted signal instead.
    cancel->setAutoDefault(false);
    auto* send = new QPushButton(texts.t(u"app.remove_ask_send"_s));
    send->setObjectName(u"remove-ask-send"_s);
    send->setAutoDefault(false);
    send->setEnabled(false);
    auto* dialog = new TextBoxDialog(texts.t(u"app.remove_ask"_s), content, {cancel, send}, context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Blank text does not count: three spaces leave the button off, " x " turns it on.
    QObject::connect(field, &QPlainTextEdit::textChanged, send,
                     [field, send] { send->setEnabled(!field->text().trimmed().isEmpty()); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(send, &QPushButton::clicked, dialog, &QDialog::accept);
    // The signal may come while the text is still blank, hence the test. Going through click()
    // gives the keyboard the same path as the mouse.
    QObject::connect(field, &CappedTextEdit::submitted, dialog, [send] {
        if (send->isEnabled())
            send->click();
    });

    QPointer<QWidget> guard(context);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [guard, sources, field, comment, poolKey, lang, done](int result) {
            // The reason is passed on as typed; trimming serves only the test for blank text. It
            // is read here because the dialog deletes itself after closing.
            const QString reason = field->text();
            if (result != QDialog::Accepted || reason.trimmed().isEmpty()) {
                answer(done, false);
                return;
            }
            const bool asked =
                sources.notes.reportComment(comment, poolKey, lang, reason, [guard, sources, done](QueuedFate fate) {
                    if (guard)
                        sayQueuedFate(Messenger::of(guard), sources, fate, u"app.remove_ask_sent"_s,
                                      u"app.report_waits_until_sent"_s);
                    answer(done, true);
                });
            // A refused report has no fate to wait for, so it is answered at once.
            if (!asked)
                answer(done, false);
        });
    dialog->open();
    field->setFocus();
}

} // namespace qf
