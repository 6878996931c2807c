/*
 * Lists the user's signature IDs as cards and carries out what can be done with them: make,
 * rename, delete, set as default, copy out and bring in. The actions change only Notes; its
 * signatureIdsChanged signal leads to rebuild(), which updates the cards. Work that needs the keys
 * goes through withKeys(), which has the vault opened first. A copied ID is remembered in m_copied
 * until the timer or the destructor takes it off the clipboard. Dialogs and the vault answer by
 * callback, so those callbacks hold a QPointer and test whether the page still exists.
 */
#include "ui/notes/publish/SignatureIdsScreen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "community/AuthorId.h"
#include "community/DeviceKey.h"
#include "community/TypedId.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "platform/host/Clipboard.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "ui/notes/ChoiceDialog.h"
#include "ui/notes/CommunityIcons.h"
#include "ui/notes/NoteState.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/TextBoxDialog.h"
#include "ui/verse/VerseSections.h"
#include "ui/widgets/controls/PlainLabel.h"
#include "ui/widgets/fit/WrapLine.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Milliseconds that say() hands to the messenger with each text, so four seconds.
constexpr int kBriefMs = 4000;

// Makes a label smaller and quieter. The factor applies to the font the label has now, taking 10
// points to 9, so call it once per label: a second call would give 8.1.
void mute(QLabel* label)
{
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label->setFont(small);
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, colorsOf(label).onSurfaceVariant);
    label->setPalette(muted);
}

QPushButton* textButton(const QString& key, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The parent's palette is taken over first and only the text colour replaced after it; in the
    // other order the colour would be lost again.
    button->setPalette(parent->palette());
    QPalette look = button->palette();
    look.setColor(QPalette::ButtonText, colorsOf(parent).primary);
    button->setPalette(look);
    return button;
}

// The field of a typed ID: nothing of what it held is kept in an undo history, offered for
// completion or put on the selection, and it is emptied when it goes.
class SecretField : public QLineEdit
{
public:
    explicit SecretField(QWidget* parent = nullptr) : QLineEdit(parent)
    {
        // These hints ask an input method not to store or predict what is typed and not to
        // capitalise it. The echo mode is left as it is, so the user can read the ID while typing.
        setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                            Qt::ImhPreferLatin);
        setContextMenuPolicy(Qt::NoContextMenu);
        setDragEnabled(false);
    }
    ~SecretField() override { clear(); }

protected:
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it claims the
    // keys for this field, so Undo and Redo arrive in keyPressEvent() instead of setting off an
    // undo action elsewhere in the window.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
    // Undo and Redo are accepted but not passed on: the line edit does not act on them, so cleared
    // text is not brought back, and they do not travel on to the parent widget.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

// One ID: its name with the default chip, when it was made and how many notes went under it,
// and its actions.
class SignatureIdsScreen::Card : public QFrame
{
public:
    // Builds the card without texts; rebuild() calls fill() right after, for new and kept cards
    // alike. The ID stays the same for the card's whole life, which is why the button handlers can
    // capture it.
    Card(SignatureIdsScreen& page, qint64 id, QWidget* parent) : QFrame(parent)
    {
        setObjectName(u"sig-id-"_s + QString::number(id));
        setFrameShape(QFrame::StyledPanel);
        const ThemeColors& colors = colorsOf(parent);
        // The rule names this one frame, QFrame#sig-id-7 for ID 7, because labels are QFrames too
        // and would otherwise each get the background and border. The object name therefore has to
        // be set before this line.
        setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3;"
                      " border-radius: 12px; }"_s.arg(objectName(), colors.surfaceContainer.name(QColor::HexArgb),
                                                      colors.outlineVariant.name(QColor::HexArgb)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(spacing::page, spacing::medium, spacing::page, spacing::small);
        column->setSpacing(spacing::tiny);
        auto* top = new QHBoxLayout;
        top->setSpacing(spacing::small);
        m_label = wrappedPlainLabel({}, this);
        m_label->setObjectName(u"sig-label-"_s + QString::number(id));
        QFont title = m_label->font();
        title.setPointSizeF(title.pointSizeF() * 1.15);
        m_label->setFont(title);
        QPalette text = m_label->palette();
        text.setColor(QPalette::WindowText, colors.onSurface);
        m_label->setPalette(text);
        top->addWidget(m_label, 1);
        m_chip = new QLabel(this);
        m_chip->setObjectName(u"sig-default-"_s + QString::number(id));
        m_chip->setTextFormat(Qt::PlainText);
        m_chip->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }"_s.arg(
            colors.secondaryContainer.name(QColor::HexArgb), colors.onSecondaryContainer.name(QColor::HexArgb)));
        top->addWidget(m_chip, 0, Qt::AlignVCenter);
        column->addLayout(top);
        m_line = wrappedPlainLabel({}, this);
        m_line->setObjectName(u"sig-line-"_s + QString::number(id));
        mute(m_line);
        column->addWidget(m_line);
        auto* actionsBox = new QWidget(this);
        auto* actions = new WrapLine(actionsBox, spacing::tiny, 0, Qt::AlignLeft);
        const QString n = QString::number(id);
        m_makeDefault = textButton(u"sig-make-default-"_s + n, {}, actionsBox);
        m_rename = textButton(u"sig-rename-"_s + n, {}, actionsBox);
        m_copyOut = textButton(u"sig-copy-out-"_s + n, {}, actionsBox);
        m_delete = textButton(u"sig-delete-"_s + n, {}, actionsBox);
        for (QPushButton* button : {m_makeDefault, m_rename, m_copyOut, m_delete})
            actions->addWidget(button);
        column->addWidget(actionsBox);
        QPointer<SignatureIdsScreen> guard(&page);
        // Nothing on the card changes here. The chip moves when the notes signal the change and
        // rebuild() fills the cards again.
        connect(m_makeDefault, &QPushButton::clicked, this, [guard, id] {
            if (guard)
                guard->m_sources.notes.setDefaultSignatureId(id);
        });
        connect(m_rename, &QPushButton::clicked, this, [guard, id] {
            if (guard)
                guard->rename(id);
        });
        connect(m_copyOut, &QPushButton::clicked, this, [guard, id] {
            if (guard)
                guard->copyOut(id);
        });
        connect(m_delete, &QPushButton::clicked, this, [guard, id] {
            if (guard)
                guard->askDelete(id);
        });
    }

    // Sets every text and visibility from the given ID, so it can be called again and again on the
    // same card; a rename, a new default or another time setting shows up without a new card.
    void fill(const NoteSources& sources, const AuthorId& id)
    {
        m_label->setText(idLabel(sources.texts, id));
        m_chip->setText(sources.texts.t(u"app.sig_default"_s));
        m_chip->setVisible(id.isDefault);
        // A moment near midnight can fall on different days in UTC and in local time, which is why
        // the page also rebuilds when the TimeUtc setting changes.
        const QString day = localDay(shownTime(id.created, sources.fields.timesInUtc));
        m_line->setText(
            sources.texts.t(u"app.sig_made_on"_s, TextParams{{u"day"_s, day}}) + u"  \u00b7  "_s +
            sources.texts.t(u"app.sig_notes_n"_s, TextParams{{u"n"_s, sources.notes.notesSentUnder(id.fingerprint)}}));
        m_makeDefault->setText(sources.texts.t(u"app.sig_make_default"_s));
        // The default ID shows the chip and no button to make it the default; the other cards have
        // it the other way round.
        m_makeDefault->setVisible(!id.isDefault);
        m_rename->setText(sources.texts.t(u"app.rename"_s));
        m_copyOut->setText(sources.texts.t(u"app.sig_copy_out"_s));
        m_delete->setText(sources.texts.t(u"app.sig_delete"_s));
    }

private:
    QLabel* m_label;
    QLabel* m_chip;
    QLabel* m_line;
    QPushButton* m_makeDefault;
    QPushButton* m_rename;
    QPushButton* m_copyOut;
    QPushButton* m_delete;
};

SignatureIdsScreen::SignatureIdsScreen(const NoteSources& sources, SignatureIdsOptions options, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_options(std::move(options)), m_clearTimer(new QTimer(this))
{
    setObjectName(u"sig-ids-page"_s);
    // Clipboard functions the caller left empty are replaced by the real ones, so the rest of the
    // code calls all three without testing them. A caller can pass its own to keep the system
    // clipboard out of it.
    if (!m_options.putSecret)
        m_options.putSecret = [](const QString& text) { return copySecret(text); };
    if (!m_options.emptyClipboard)
        m_options.emptyClipboard = [] { return copyPlain(QString()); };
    if (!m_options.readClipboard)
        m_options.readClipboard = [] { return clipboardText(); };
    m_clearTimer->setSingleShot(true);
    // The message appears only when the clipboard was in fact emptied. If the user has copied
    // something else since, nothing is said.
    connect(m_clearTimer, &QTimer::timeout, this, [this] {
        if (clearClipboard())
            say(m_sources.texts.t(u"app.sig_clipboard_cleared"_s));
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PageBar(sources.texts, sources.texts.t(u"app.sig_ids"_s), this));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"sig-ids-list"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::wide);
    column->setSpacing(0);

    auto* about = wrappedPlainLabel(sources.texts.t(u"app.sig_ids_about"_s), body);
    about->setObjectName(u"sig-ids-about"_s);
    column->addWidget(about);
    column->addSpacing(spacing::medium);
    m_none = wrappedPlainLabel(sources.texts.t(u"app.sig_none"_s), body);
    m_none->setObjectName(u"sig-none"_s);
    mute(m_none);
    column->addWidget(m_none);
    m_cardsBox = new QWidget(body);
    m_cards = new QVBoxLayout(m_cardsBox);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(spacing::small);
    column->addWidget(m_cardsBox);
    column->addSpacing(spacing::medium);

    const ThemeColors& colors = colorsOf(this);
    auto* makeNew = new QPushButton(communityIcon(CommunityIcon::Add, colors.onPrimary, 20),
                                    sources.texts.t(u"app.sig_new"_s), body);
    makeNew->setObjectName(u"sig-new"_s);
    makeNew->setCursor(Qt::PointingHandCursor);
    makeNew->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 18px;"
                           " padding: 8px 20px; } QPushButton:focus { outline: 2px solid %3; }"_s.arg(
                               colors.primary.name(QColor::HexArgb), colors.onPrimary.name(QColor::HexArgb),
                               colors.outline.name(QColor::HexArgb)));
    column->addWidget(makeNew, 0, Qt::AlignLeft);
    column->addSpacing(spacing::tiny);
    auto* hint = wrappedPlainLabel(sources.texts.t(u"app.sig_new_hint"_s), body);
    hint->setObjectName(u"sig-new-hint"_s);
    mute(hint);
    column->addWidget(hint);
    column->addSpacing(spacing::medium);
    auto* bring = new QPushButton(communityIcon(CommunityIcon::SignIn, colors.primary, 20),
                                  sources.texts.t(u"app.sig_bring_in"_s), body);
    bring->setObjectName(u"sig-bring-in"_s);
    bring->setCursor(Qt::PointingHandCursor);
    bring->setStyleSheet(
        u"QPushButton { color: %1; border: 1px solid %2; border-radius: 18px; padding: 8px 20px; }"_s.arg(
            colors.primary.name(QColor::HexArgb), colors.outline.name(QColor::HexArgb)));
    column->addWidget(bring, 0, Qt::AlignLeft);
    column->addStretch(1);

    connect(makeNew, &QPushButton::clicked, this, &SignatureIdsScreen::makeNew);
    connect(bring, &QPushButton::clicked, this, &SignatureIdsScreen::bringIn);
    connect(&m_sources.notes, &Notes::signatureIdsChanged, this, &SignatureIdsScreen::rebuild);
    // Of the settings only TimeUtc alters a card, through the day it was made.
    connect(&m_sources.settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::TimeUtc)
            rebuild();
    });
    // The keys are read once the vault opens; until then the cards show without them.
    QPointer<SignatureIdsScreen> guard(this);
    m_sources.notes.unlockKeys([guard](const Status& status) {
        if (guard && status.isOk())
            guard->rebuild();
    });
}

// Cuts short whatever is left of the wait, so a copied ID does not stay on the clipboard once the
// page is gone. It relies on clearClipboard() to leave other content alone, and gives no message.
SignatureIdsScreen::~SignatureIdsScreen()
{
    m_clearTimer->stop();
    clearClipboard();
}

// Matches the cards to the current IDs while keeping the existing ones. Each ID takes its card out
// of m_cardOf, so what is left there at the end belongs to deleted IDs. With cards 1, 2, 3 and the
// list 3, 1, card 3 moves to the front, card 1 is then already in second place, and card 2 is left
// over and removed.
void SignatureIdsScreen::rebuild()
{
    const QList<AuthorId> ids = m_sources.notes.signatureIds();
    m_none->setVisible(ids.isEmpty());
    m_cardsBox->setVisible(!ids.isEmpty());
    QMap<qint64, Card*> kept;
    int at = 0;
    for (const AuthorId& id : ids) {
        // take() gives null for an ID that has no card yet. Reusing a card keeps the focus on its
        // buttons across a rebuild.
        Card* card = m_cardOf.take(id.id);
        if (!card)
            card = new Card(*this, id.id, m_cardsBox);
        if (m_cards->indexOf(card) != at) {
            m_cards->removeWidget(card);
            m_cards->insertWidget(at, card);
        }
        card->fill(m_sources, id);
        card->setVisible(true);
        kept.insert(id.id, card);
        ++at;
    }
    for (Card* gone : std::as_const(m_cardOf)) {
        m_cards->removeWidget(gone);
        // Left to the event loop, so that a handler still running on the card can finish before
        // the card is destroyed.
        gone->deleteLater();
    }
    m_cardOf = kept;
}

// Asks Notes afresh on each call, because an ID can be deleted while a dialog is open or the vault
// is being unlocked. Empty means it is gone, and the callers then simply stop.
std::optional<AuthorId> SignatureIdsScreen::idOf(qint64 id)
{
    const QList<AuthorId> ids = m_sources.notes.signatureIds();
    auto found = std::find_if(ids.begin(), ids.end(), [id](const AuthorId& each) { return each.id == id; });
    if (found == ids.end())
        return std::nullopt;
    return *found;
}

// Shows a short message; where no Messenger is found for the page, the text is dropped.
void SignatureIdsScreen::say(const QString& text)
{
    if (Messenger* messenger = Messenger::of(this))
        messenger->say(text, kBriefMs);
}

// Runs `then` once the vault is open. If that fails, the text behind failedKey is shown and `then`
// is dropped. The page is tested just before the call, which is why makeNew() and readTyped() can
// capture `this` in what they pass.
void SignatureIdsScreen::withKeys(const QString& failedKey, std::function<void()> then)
{
    QPointer<SignatureIdsScreen> guard(this);
    m_sources.notes.unlockKeys([guard, failedKey, then = std::move(then)](const Status& status) {
        if (!guard)
            return;
        if (!status.isOk()) {
            guard->say(guard->m_sources.texts.t(failedKey));
            return;
        }
        then();
    });
}

void SignatureIdsScreen::makeNew()
{
    withKeys(u"app.sig_save_failed"_s, [this] {
        // A failure comes as an exception and has to be caught here, since it must not escape from
        // a callback into Qt's event loop. On success there is nothing to draw: the new card comes
        // through signatureIdsChanged.
        try {
            m_sources.notes.newSignatureId();
        } catch (const std::exception&) {
            // Nothing was stored; the reason (a keyring or disk failure) is not the reader's to fix here.
            say(m_sources.texts.t(u"app.sig_save_failed"_s));
        }
    });
}

// Opens the question with the current label filled in. A cancelled dialog and a text of nothing
// but blanks both leave the label as it was.
void SignatureIdsScreen::rename(qint64 id)
{
    const std::optional<AuthorId> current = idOf(id);
    if (!current)
        return;
    QPointer<SignatureIdsScreen> guard(this);
    askText(
        this, m_sources.texts.t(u"app.rename"_s), m_sources.texts.t(u"app.sig_label"_s),
        m_sources.texts.t(u"app.save"_s), m_sources.texts.t(u"app.cancel"_s),
        [guard, id](std::optional<QString> text) {
            if (!guard || !text || text->trimmed().isEmpty())
                return;
            guard->m_sources.notes.renameSignatureId(id, *text);
        },
        false, current->label);
}

// Goes through a warning, then the vault, and only then to the clipboard. Cancel or closing the
// warning ends it before the vault is asked for anything.
void SignatureIdsScreen::copyOut(qint64 id)
{
    ChoiceSpec spec;
    spec.key = u"sig-copy-warn"_s;
    spec.content = m_sources.texts.t(u"app.sig_copy_warn"_s);
    spec.noLabel = m_sources.texts.t(u"app.cancel"_s);
    spec.noKey = u"sig-copy-cancel"_s;
    spec.yesLabel = m_sources.texts.t(u"app.copy"_s);
    spec.yesKey = u"sig-copy-do"_s;
    QPointer<SignatureIdsScreen> guard(this);
    askChoice(this, spec, [guard, id](std::optional<bool> yes) {
        if (!guard || !yes || !*yes)
            return;
        guard->withKeys(u"app.copy_failed"_s, [guard, id] {
            if (!guard)
                return;
            // Looked up only now, after both waits, since the ID may have been deleted in the
            // meantime. If it is gone or has no key, nothing is copied.
            const std::optional<AuthorId> chosen = guard->idOf(id);
            const DeviceKey* key = chosen ? chosen->key() : nullptr;
            if (!key)
                return;
            // The key leaves in the form for typing, the counterpart of what readTyped() turns
            // back into hex with idFromTypedText().
            guard->putOnClipboard(idToTypedText(key->privateHex()));
        });
    });
}

void SignatureIdsScreen::putOnClipboard(const QString& typed)
{
    if (!m_options.putSecret(typed)) {
        say(m_sources.texts.t(u"app.copy_failed"_s));
        return;
    }
    // Remembered only after the copy succeeded, so clearClipboard() has something to do only when
    // the ID really was put there.
    m_copied = typed;
    say(m_sources.texts.t(u"app.sig_copied"_s));
    // Starting a running timer begins its time anew, so a second copy gets the full wait and is
    // not cleared by the first one's timer.
    m_clearTimer->start(m_options.clearMs);
}

// Empties the clipboard if it still holds the copied ID, and returns true only when that was done.
// With nothing copied from this page it returns false without reading the clipboard.
bool SignatureIdsScreen::clearClipboard()
{
    if (!m_copied)
        return false;
    const QString copied = *m_copied;
    // Forgotten before the clipboard is read, so each copy is dealt with once, whatever the
    // outcome, and the page does not hold on to the ID afterwards.
    m_copied.reset();
    m_clearTimer->stop();
    const std::optional<QString> now = m_options.readClipboard();
    // Clipboard content that cannot be read or that differs from the ID is left alone; a verse the
    // user copied in the meantime must not be lost.
    if (!now || *now != copied)
        return false;
    return m_options.emptyClipboard();
}

void SignatureIdsScreen::askDelete(qint64 id)
{
    const std::optional<AuthorId> chosen = idOf(id);
    if (!chosen)
        return;
    // Counted by fingerprint for the question, so the user sees how many notes went out under the
    // ID before deciding.
    const int n = m_sources.notes.notesSentUnder(chosen->fingerprint);
    ChoiceSpec spec;
    spec.key = u"sig-delete-q"_s;
    spec.content = m_sources.texts.t(u"app.sig_delete_q"_s, TextParams{{u"label"_s, chosen->label}, {u"n"_s, n}});
    spec.noLabel = m_sources.texts.t(u"app.cancel"_s);
    spec.noKey = u"sig-delete-cancel"_s;
    spec.yesLabel = m_sources.texts.t(u"app.sig_delete"_s);
    spec.yesKey = u"sig-delete-do"_s;
    QPointer<SignatureIdsScreen> guard(this);
    askChoice(this, spec, [guard, id](std::optional<bool> yes) {
        if (!guard || !yes || !*yes)
            return;
        // Taken as a reference to Notes itself because the timer below may fire after the page is
        // gone. Notes is also the timer's context object, so the call is dropped if Notes is
        // destroyed first.
        Notes& notes = guard->m_sources.notes;
        notes.deleteSignatureId(id);
        // The vacuum waits a little so that the page has redrawn first; it runs even when the page is gone.
        QTimer::singleShot(guard->m_options.vacuumMs, &notes, [&notes] { (void)notes.vacuumKeysIfDue(); });
    });
}

// Asks for a typed ID in a dialog that returns at once and works on through its handlers. The text
// goes from the field into `answer`, and the finished handler passes it to readTyped(), so reading
// starts only after the dialog has ended.
void SignatureIdsScreen::bringIn()
{
    auto* field = new SecretField;
    field->setObjectName(u"sig-bring-in-field"_s);
    field->setPlaceholderText(m_sources.texts.t(u"app.sig_bring_in_hint"_s));
    auto* cancel = new QPushButton(m_sources.texts.t(u"app.cancel"_s));
    cancel->setObjectName(u"sig-bring-in-cancel"_s);
    auto* take = new QPushButton(m_sources.texts.t(u"app.sig_bring_in_do"_s));
    take->setObjectName(u"sig-bring-in-do"_s);
    take->setDefault(true);
    auto* dialog = new TextBoxDialog(m_sources.texts.t(u"app.sig_bring_in"_s), field, {cancel, take}, this);
    dialog->setObjectName(u"sig-bring-in-dialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shared between the two handlers because both run after this function has returned. It stays
    // empty unless the text was confirmed, which is how a cancelled dialog is told apart.
    auto answer = std::make_shared<std::optional<QString>>();
    auto close = [dialog, field, answer] {
        *answer = field->text();
        // Emptied as soon as the text has been taken, and before accept(), which sets off the
        // finished handler.
        field->clear();
        dialog->accept();
    };
    connect(cancel, &QPushButton::clicked, dialog, [dialog, field] {
        field->clear();
        dialog->reject();
    });
    connect(take, &QPushButton::clicked, dialog, close);
    connect(field, &QLineEdit::returnPressed, dialog, close);
    QPointer<SignatureIdsScreen> guard(this);
    // Runs however the dialog ends. Esc goes through neither button, so the field is emptied here
    // once more for that case.
    connect(dialog, &QDialog::finished, dialog, [guard, field, answer](int) {
        field->clear();
        // Moved out and then reset, so that the shared holder, which lives as long as the handlers
        // do, keeps no copy of the ID.
        std::optional<QString> text = std::move(*answer);
        answer->reset();
        if (guard && text && !text->trimmed().isEmpty())
            guard->readTyped(*text);
    });
    dialog->open();
    field->setFocus();
}

// Checks the typed text before the vault is opened, so a typing mistake is reported without any
// unlocking.
void SignatureIdsScreen::readTyped(const QString& text)
{
    QString hex;
    try {
        hex = idFromTypedText(text);
    } catch (const BadTypedId& bad) {
        // The exception carries the key of a text for what is wrong with the input, so the user
        // gets that reason and not a general failure.
        say(m_sources.texts.t(bad.key()));
        return;
    }
    withKeys(u"app.sig_save_failed"_s, [this, hex] {
        std::optional<std::pair<AuthorId, bool>> brought;
        try {
            brought = m_sources.notes.bringInSignatureId(hex);
        } catch (const std::exception&) {
            // Nothing was stored; what failed is not shown, since it might quote the key.
            say(m_sources.texts.t(u"app.sig_save_failed"_s));
            return;
        }
        if (!brought)
            return;
        const AuthorId& id = brought->first;
        const TextParams params{{u"label"_s, idLabel(m_sources.texts, id)},
                                {u"n"_s, m_sources.notes.notesSentUnder(id.fingerprint)}};
        // The flag beside the ID picks the message: app.sig_in_ok when it is set, app.sig_in_have
        // when not. Both are given the label and the number of notes sent under the ID.
        say(m_sources.texts.t(brought->second ? u"app.sig_in_ok"_s : u"app.sig_in_have"_s, params));
    });
}

} // namespace qf
