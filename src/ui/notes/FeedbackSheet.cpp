/*
 * Names the page, builds the sheet and hands the note to the send queue. A draft stored under the
 * page's key fills the field on opening, and the destructor stores the text again unless
 * m_keepText was cleared by Cancel or Send. Sending is asynchronous: the sheet stays open with
 * Send disabled until the queue reports a fate, then closes, and the opening screen's messenger
 * tells the outcome. Since the sheet can go away before that, the callback works from guarded
 * pointers and copies.
 */
#include "ui/notes/FeedbackSheet.h"

#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "community/SendQueue.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NotesIcons.h"
#include "ui/notes/publish/WaitingMessage.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VerseChips.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Doesn't check the prefix, so callers test startsWith() first: "topic:" taken from "topic:abc"
// leaves "abc".
QString after(const QString& key, const QString& prefix)
{
    return key.mid(prefix.size());
}

} // namespace

QString pageLabel(const StateServices& texts, const Reading& reading, const QString& pageKey)
{
    for (const QString& prefix : {u"strongs:"_s, u"topic:"_s, u"search:"_s}) {
        if (pageKey.startsWith(prefix))
            return after(pageKey, prefix);
    }
    if (pageKey.startsWith(u"screen:"_s))
        return texts.t(u"app."_s + after(pageKey, u"screen:"_s));
    // Any other key is not parsed: the label tells where the reading stands now, so it fits only
    // while that page is the current one.
    const int book = reading.book();
    QString name;
    if (LangDb* db = reading.lang())
        name = db->names().value(book);
    // Covers both a missing database and a book without a name: book 40, chapter 5 then reads "40
    // 5".
    if (name.isEmpty())
        name = QString::number(book);
    return name + u' ' + QString::number(reading.chapter());
}

SheetContent feedbackSheetContent(QWidget* context, const NoteSources& sources, const QString& pageKey,
                                  std::function<void()> closed)
{
    // A guarded pointer, as the returned maker can be run after the screen and its messenger are
    // gone.
    QPointer<Messenger> host = Messenger::of(context);
    // The maker is a copyable function; sharing the callback lets all its copies see when it has
    // been used up.
    auto whenClosed = std::make_shared<std::function<void()>>(std::move(closed));
    return [sources, pageKey, host, whenClosed](QWidget* parent, std::function<void()> close) -> QWidget* {
        auto* body = new FeedbackSheetBody(sources, pageKey, host, std::move(close), parent);
        // Destruction is the one point that sending, cancelling and dismissing all pass through.
        // The signal comes after the body's own destructor, so the draft is already stored when
        // the callback runs. The exchange empties the holder before calling, so a second signal
        // finds nothing to run.
        QObject::connect(body, &QObject::destroyed, [whenClosed] {
            if (*whenClosed)
                std::exchange(*whenClosed, nullptr)();
        });
        return body;
    };
}

FeedbackSheetBody::FeedbackSheetBody(const NoteSources& sources, QString pageKey, Messenger* host,
                                     std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_pageKey(std::move(pageKey)), m_host(host), m_close(std::move(close)),
      m_kind(QString::fromLatin1(kFeedbackKinds[0])), m_text(new CappedTextEdit(kFeedbackCap, 3, 8, this)),
      m_send(new QPushButton(this))
{
    setObjectName(u"feedback-sheet"_s);
    const ThemeColors& colors = colorsOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::page, 0, spacing::page, spacing::page);
    column->setSpacing(0);

    auto* title = new QLabel(sources.texts.t(u"app.send_feedback_page"_s), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    column->addWidget(title);
    column->addSpacing(4);

    auto* about = new QLabel(
        sources.texts.t(u"app.send_note_about"_s,
                        QMap<QString, QString>{{u"page"_s, pageLabel(sources.texts, sources.reading, m_pageKey)}}),
        this);
    about->setObjectName(u"note-about"_s);
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    QFont small = about->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    about->setFont(small);
    QPalette muted = about->palette();
    muted.setColor(QPalette::WindowText, colors.onSurfaceVariant);
    about->setPalette(muted);
    column->addWidget(about);
    column->addSpacing(10);

    QWidget* chips = makeChipRow(6, this);
    for (const char* kindName : kFeedbackKinds) {
        // The kind builds both the text key and the object name: "wrong" gives
        // "app.note_kind_wrong" and "note-kind-wrong". choose() finds the chip by that name, so
        // the two must change together.
        const QString kind = QString::fromLatin1(kindName);
        QPushButton* chip = makeChip(sources.texts.t(u"app.note_kind_"_s + kind), true, kind == m_kind, chips);
        chip->setObjectName(u"note-kind-"_s + kind);
        chips->layout()->addWidget(chip);
        connect(chip, &QPushButton::clicked, this, [this, kind] { choose(kind); });
        m_chips.append(chip);
    }
    column->addWidget(chips);
    column->addSpacing(10);

    m_text->setObjectName(u"note-text"_s);
    m_text->setPlaceholderText(sources.texts.t(u"app.send_note_hint"_s));
    m_text->counter()->setObjectName(u"note-text-counter"_s);
    connect(m_text, &CappedTextEdit::submitted, this, &FeedbackSheetBody::send);
    if (const std::optional<QString> draft = sources.notes.noteDraft(draftKey())) {
        m_text->setPlainText(*draft);
        // setPlainText() leaves the caret at the start; moving it lets the reader type on from the
        // end of the draft.
        m_text->moveCursor(QTextCursor::End);
    }
    column->addWidget(m_text);
    column->addWidget(m_text->counter());
    column->addSpacing(8);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new QPushButton(sources.texts.t(u"app.cancel"_s), this);
    cancel->setObjectName(u"note-cancel"_s);
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Cleared before closing, or the destructor would store the cancelled text again. The
        // draft from an earlier sheet is overwritten too.
        m_keepText = false;
        m_sources.notes.keepNoteDraft(draftKey(), QString());
        if (m_close)
            m_close();
    });
    actions->addWidget(cancel);
    m_send->setObjectName(u"note-send"_s);
    m_send->setText(sources.texts.t(u"app.send"_s));
    m_send->setIcon(notesIcon(NotesIcon::Send, colors.onPrimary, 18));
    m_send->setIconSize(QSize(18, 18));
    m_send->setCursor(Qt::PointingHandCursor);
    // The arg() calls fill the lowest free numbers first, so their order must follow the
    // placeholders. The disabled colours are spelled out because the style sheet replaces the
    // palette's.
    m_send->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
        " padding: 8px 16px; } QPushButton:disabled { background: %4; color: %5; }"_s
            .arg(colors.primary.name(QColor::HexArgb), colors.onPrimary.name(QColor::HexArgb))
            .arg(radius::indicator)
            .arg(colors.surfaceContainerHighest.name(QColor::HexArgb), colors.onSurfaceVariant.name(QColor::HexArgb)));
    connect(m_send, &QPushButton::clicked, this, &FeedbackSheetBody::send);
    actions->addWidget(m_send);
    column->addLayout(actions);

    QWidget* previous = nullptr;
    for (QPushButton* chip : m_chips) {
        if (previous)
            setTabOrder(previous, chip);
        previous = chip;
    }
    // There is at least one kind, so `previous` is the last chip here and not null.
    setTabOrder(previous, m_text);
    setTabOrder(m_text, cancel);
    setTabOrder(cancel, m_send);
    m_text->setFocus();
}

// The text field is a child and is deleted only after this body has run, so it can still be read.
FeedbackSheetBody::~FeedbackSheetBody()
{
    if (m_keepText)
        m_sources.notes.keepNoteDraft(draftKey(), m_text->text());
}

QString FeedbackSheetBody::draftKey() const
{
    return u"feedback|"_s + m_pageKey;
}

// Sets every chip anew, so clicking the chosen one leaves it checked and exactly one stays on.
void FeedbackSheetBody::choose(const QString& kind)
{
    m_kind = kind;
    for (QPushButton* chip : m_chips)
        chip->setChecked(chip->objectName() == u"note-kind-"_s + kind);
}

void FeedbackSheetBody::send()
{
    const QString text = m_text->text().trimmed();
    // Ctrl+Enter also comes here and isn't stopped by the disabled button, so m_sending is what
    // keeps a note from being sent twice.
    if (text.isEmpty() || m_sending)
        return;
    m_sending = true;
    m_send->setEnabled(false);
    QPointer<FeedbackSheetBody> self(this);
    QPointer<Messenger> host = m_host;
    // A copy for the callback, which still needs the sources after closing the sheet may have
    // deleted this object.
    const NoteSources sources = m_sources;
    // Handed over, the text is the queue's: it is no longer kept here.
    m_keepText = false;
    m_sources.notes.keepNoteDraft(draftKey(), QString());
    const bool sending = m_sources.notes.sendFeedback(
        m_kind, m_sources.fields.primary, m_pageKey, text, [self, host, sources](QueuedFate fate) {
            // Closed while sending: the note is queued all the same, and nothing is said.
            if (!self)
                return;
            // Closing may delete the sheet, so what follows uses only the captured host and
            // sources.
            if (self->m_close)
                self->m_close();
            sayQueuedFate(host, sources, fate, u"app.note_sent"_s, u"app.note_waits_until_sent"_s);
        });
    // Not accepted: the sheet can be used again and the destructor will store the text. On success
    // no member is touched here, in case the callback has already closed the sheet.
    if (!sending) {
        m_sending = false;
        m_keepText = true;
        m_send->setEnabled(true);
    }
}

} // namespace qf
