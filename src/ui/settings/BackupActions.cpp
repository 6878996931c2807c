/*
 * Runs the save and bring-in flows behind the settings' backup rows. Saving takes the backup text
 * from the user data and hands it to the picker; bringing in takes text from a picked file or the
 * clipboard, and both routes meet in bringInText, which merges it and words the result. Pickers
 * and message actions finish later, so the callbacks hold the page in a QPointer and copy
 * BackupSources. That copy still holds references, so the user data and the texts must outlive
 * every pending callback.
 */
#include "ui/settings/BackupActions.h"

#include <exception>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "data/scripture/BookNames.h"
#include "data/user/BackupImport.h"
#include "platform/ErrorReport.h"
#include "platform/host/FilePicker.h"
#include "state/StateServices.h"
#include "state/UserData.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

void say(QWidget* context, const QString& text)
{
    // Without a messenger for this widget the text is dropped silently.
    if (Messenger* messenger = Messenger::of(context))
        messenger->say(text, 6000);
}

// The copied text, brought in only once the reader said yes.
void askToBringInClipboard(QWidget* context, const BackupSources& sources)
{
    // The box deletes itself on closing, and open() returns at once, so the merge happens in the
    // accepted handler and not after this function's last line.
    auto* box = new QMessageBox(QMessageBox::Question, sources.texts.t(u"app.import"_s),
                                sources.texts.t(u"app.import_clipboard_q"_s), QMessageBox::NoButton, context);
    box->setObjectName(u"settings-import-clipboard-dialog"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(sources.texts.t(u"app.cancel"_s), QMessageBox::RejectRole);
    QPushButton* yes = box->addButton(sources.texts.t(u"app.import_clipboard"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"settings-import-clipboard-yes"_s);
    QPointer<QWidget> page(context);
    QObject::connect(box, &QMessageBox::accepted, context, [page, sources] {
        // The clipboard is read at the yes, not when the question appears, so text copied in
        // between is what comes in.
        const QClipboard* clipboard = QApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        say(page, bringInText(sources, text));
    });
    box->open();
}

// Says why a file could not be read and offers the clipboard as a message action. The action only
// opens the question; nothing is merged until that is accepted.
void sayUnreadable(QWidget* context, const BackupSources& sources, const QString& key)
{
    Messenger* messenger = Messenger::of(context);
    if (!messenger)
        return;
    MessengerNote note;
    note.text = sources.texts.t(key);
    note.ms = 8000;
    note.actionLabel = sources.texts.t(u"app.import_clipboard"_s);
    QPointer<QWidget> page(context);
    note.action = [page, sources] {
        // The message's action may be chosen after the page is gone, and the dialog needs the page
        // as its parent.
        if (page)
            askToBringInClipboard(page, sources);
    };
    messenger->post(std::move(note));
}

} // namespace

QString backupFileName(const QDateTime& now)
{
    // The UTC date can differ from the reader's own: late evening west of Greenwich already gets
    // the next day's date.
    return u"quillfold-"_s + now.toUTC().date().toString(u"yyyy-MM-dd"_s) + u".qfbackup"_s;
}

qint64 backupFileCap()
{
    // Using the importer's own limit keeps the picker from refusing a file the importer would take
    // by size.
    return BackupImport::kMaxBytes;
}

void saveBackupFile(QWidget* context, const BackupSources& sources, FilePicker& picker)
{
    QString text;
    try {
        const std::optional<QString> backup = sources.userData.backupText();
        // No backup text ends the save without a message from here; an exception is reported and
        // said instead.
        if (!backup)
            return;
        text = *backup;
    } catch (const std::exception& e) {
        reportException(e, u"settings export"_s);
        say(context, sources.texts.t(u"app.save_failed"_s));
        return;
    }
    QPointer<QWidget> page(context);
    // The callback takes the text along as well, so that a failed save can offer to copy exactly
    // what was to be written.
    picker.saveFile(backupFileName(sources.now()), text.toUtf8(), context,
                    [page, sources, text](Result<std::optional<QString>> saved) {
                        if (!page)
                            return;
                        if (saved.isOk()) {
                            // Success with an empty optional means no file was saved, which needs
                            // no message.
                            if (saved.value())
                                say(page, sources.texts.t(u"app.saved_file"_s));
                            return;
                        }
                        // The data stays where it was; copying it is the reader's choice.
                        Messenger* messenger = Messenger::of(page);
                        if (!messenger)
                            return;
                        MessengerNote note;
                        note.text = sources.texts.t(u"app.save_failed"_s);
                        note.ms = 8000;
                        note.key = u"settings-save-failed"_s;
                        note.actionLabel = sources.texts.t(u"app.copy"_s);
                        note.action = [page, sources, text] {
                            if (page)
                                copyAndSay(page, sources.texts, text, sources.texts.t(u"app.copied"_s));
                        };
                        messenger->post(std::move(note));
                    });
}

void bringInFile(QWidget* context, const BackupSources& sources, FilePicker& picker)
{
    QPointer<QWidget> page(context);
    picker.openFile(sources.texts.t(u"app.import"_s), backupFileCap(), context,
                    [page, sources](Result<std::optional<PickedFile>> picked) {
                        if (!page)
                            return;
                        // Three outcomes are told apart in order: a failure offers the clipboard,
                        // an empty optional ends quietly, and a picked file goes on to the size
                        // and name checks.
                        if (!picked.isOk()) {
                            sayUnreadable(page, sources, u"app.file_unreadable"_s);
                            return;
                        }
                        if (!picked.value())
                            return;
                        const PickedFile& file = *picked.value();
                        if (file.tooLarge) {
                            // Integer division gives whole megabytes and drops any remainder.
                            say(page, sources.texts.t(u"app.file_too_large"_s,
                                                      TextParams{{u"mb"_s, backupFileCap() / (1024 * 1024)}}));
                            return;
                        }
                        // A file whose name is not importable is not decoded; an empty text goes
                        // to bringInText in its place, and the message follows from that outcome.
                        const QString text = importableName(file.name) ? QString::fromUtf8(file.bytes) : QString();
                        say(page, bringInText(sources, text));
                    });
}

QString bringInText(const BackupSources& sources, const QString& text)
{
    const BackupIntake intake = sources.userData.bringIn(text);
    if (intake.outcome == BackupIntake::Outcome::Refused)
        return sources.texts.t(u"app.import_failed"_s);
    // The message grows by paragraphs: 3 entries added, 2 old notes and a later failure give the
    // count, the old notes' line and the failure line, in that order.
    QString message = sources.texts.t(u"app.imported_n"_s, TextParams{{u"n"_s, intake.added}});
    if (intake.oldNotes > 0)
        message += u"\n\n"_s + sources.texts.t(u"app.import_old_notes"_s, TextParams{{u"n"_s, intake.oldNotes}});
    if (intake.outcome == BackupIntake::Outcome::MergedThenFailed)
        message += u"\n\n"_s + sources.texts.t(u"app.import_after_failed"_s);
    return message;
}

} // namespace qf
