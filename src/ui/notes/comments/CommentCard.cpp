/*
 * Shows one comment of a pool as a card: its text with verse links, a footer with the author and
 * marks, and below it either a waiting line or the owner's buttons. Whether the comment is the
 * user's and whether a change is waiting are read from the notes facet once, in the constructor,
 * and decide which parts are made. Edit and remove first ask in a dialog, then send the change
 * through the facet. Their answers arrive later, so the callbacks hold copies and a guarded
 * pointer to the panel and use nothing of the card itself.
 */
#include "ui/notes/comments/CommentCard.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "community/CommunityStore.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "ui/notes/ChoiceDialog.h"
#include "ui/notes/NoteRows.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/comments/CommentText.h"
#include "ui/notes/comments/ReportComment.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/TextBoxDialog.h"
#include "ui/verse/VerseChips.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBriefMs = 4000;
constexpr double kPendingOpacity = 0.55;
constexpr int kFlagSize = 48;
// Compared with the whole message of an answer, so it must match letter for letter. It is not text
// for the user and must not be translated.
const QString kNothingChanged = u"nothing changed"_s;

// Quiet when the panel is null or no messenger is found for it.
void say(QWidget* panel, const QString& text)
{
    if (Messenger* host = panel ? Messenger::of(panel) : nullptr)
        host->say(text, kBriefMs);
}

// What a refused or failed site change says, when it says anything.
std::optional<QString> answerLine(const NoteSources& sources, const Answer& answer)
{
    // Tested before the message, so an offline answer always gets the same line whatever message
    // it carries. No value from this function means the user is told nothing.
    if (answer.offline)
        return sources.texts.t(u"app.pub_check_failed"_s);
    if (answer.message == kNothingChanged)
        return std::nullopt;
    return reasonAlone(textsOf(sources.texts), answer.message);
}

} // namespace

CommentCard::CommentCard(const NoteSources& sources, const QString& lang, const Pool& pool, const Comment& comment,
                         QWidget* panel, QWidget* parent)
    : QFrame(parent), m_sources(sources), m_lang(lang), m_pool(pool), m_comment(comment), m_panel(panel)
{
    setObjectName(u"comment-"_s + comment.hash);
    const ThemeColors& colors = colorsOf(parent);
    const Notes& notes = sources.notes;
    const QString poolKey = pool.key();
    // These values settle what the card offers. Another reader's comment with nothing pending gets
    // the report flag; the user's own with nothing pending gets the edit and delete buttons; one
    // with a pending change gets neither, only the waiting line. The signer is looked up only for
    // the user's own.
    const bool mine = notes.isMine(comment, poolKey);
    const std::optional<AuthorId> signer = mine ? notes.signerOfEntry(comment, poolKey) : std::nullopt;
    const std::optional<PendingOp> pending = notes.pendingChange(comment.hash);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::medium, spacing::small, spacing::medium, spacing::small);
    column->setSpacing(spacing::tiny);

    // Verse links are made here from the parts' places; a slug the program does
    // not know stays text.
    QList<CommentText::Piece> pieces;
    // Holds one place for each piece marked as a link, in the same order; plain pieces have no
    // entry. Parts in the order text, verse, text, verse give four pieces but two places, so a
    // link index of 1 means the second verse, not the second piece. The hover and click functions
    // below rely on this.
    QList<Ref> links;
    for (const CommentPart& part : comment.parts) {
        // Stays empty unless the part has book, chapter and verse and the slug is known. The
        // places of chapter and verse are read further down only when it is set, so they are known
        // to hold values there.
        std::optional<int> book;
        if (part.book && part.chapter && part.verse)
            book = sources.reading.bookOfSlug(*part.book);
        if (!book) {
            pieces.append({part.text, false});
            continue;
        }
        pieces.append({part.text, true});
        links.append(Ref{*book, *part.chapter, *part.verse});
    }
    const NoteSources s = sources;
    auto* body = new CommentText(
        pieces, colors.primary,
        [s, lang, links](int index) {
            QString tip;
            if (index >= 0 && index < links.size())
                guarded(u"comment link hover"_s, [&] {
                    // The edition is looked up at each hover instead of keeping a database pointer
                    // in the function. With no edition the tip stays empty.
                    if (LangDb* db = noteEdition(s, lang))
                        tip = refHoverTextOf(*db, links.at(index), 0);
                });
            return tip;
        },
        this);
    body->setObjectName(u"comment-text-"_s + comment.hash);
    connect(body, &CommentText::linkActivated, this, [this, links](int index) {
        if (index >= 0 && index < links.size())
            m_sources.openers.showRefPreview(this, links.at(index), m_lang, std::nullopt);
    });
    column->addWidget(body);

    QWidget* footer = makeChipRow(spacing::small, this);
    footer->setObjectName(u"comment-footer-"_s + comment.hash);
    const bool flagged = !mine && !pending;
    // Each piece sits centred on the height of the row's tallest (the remove
    // flag's 48).
    auto add = [footer, flagged](QWidget* piece) {
        auto* cell = new QWidget(footer);
        auto* middle = new QVBoxLayout(cell);
        middle->setContentsMargins(0, 0, 0, 0);
        middle->addWidget(piece, 0, Qt::AlignVCenter);
        // Only a row with the report flag needs its height; without it the cells stay as low as
        // their contents.
        if (flagged)
            cell->setMinimumHeight(kFlagSize);
        footer->layout()->addWidget(cell);
    };
    QLabel* author =
        plainLine(u"— "_s + (comment.author.isEmpty() ? sources.texts.t(u"app.anon"_s) : comment.author), footer, true);
    author->setObjectName(u"comment-author-"_s + comment.hash);
    author->setWordWrap(false);
    add(author);
    if (flagged)
        add(reportFlag(footer, sources.texts, sources.openers, comment, poolKey, lang, [] {}));
    if (mine) {
        QPushButton* yours = makeChip(sources.texts.t(u"app.yours"_s), false, false, footer);
        yours->setObjectName(u"comment-yours-"_s + comment.hash);
        // The chip serves as a mark, not a button, so it takes neither focus nor clicks.
        yours->setFocusPolicy(Qt::NoFocus);
        yours->setAttribute(Qt::WA_TransparentForMouseEvents);
        add(yours);
    }
    if (signer) {
        QLabel* under =
            plainLine(sources.texts.t(u"app.sig_sent_under"_s,
                                      QMap<QString, QString>{{u"label"_s, idLabel(sources.texts, *signer)}}),
                      footer, true, true);
        under->setWordWrap(false);
        add(under);
    }
    if (comment.translated()) {
        // The script found in the chip's text goes first, with the language code in capitals as
        // the fallback: with no script, "de" shows as "(DE)".
        const QString code = scriptOf(comment.chip).value_or(comment.lang.toUpper());
        QPushButton* chip = makeChip(u"("_s + code + u')', false, false, footer);
        chip->setObjectName(u"comment-chip-"_s + comment.hash);
        chip->setToolTip(chipTooltip(comment.chip));
        connect(chip, &QPushButton::clicked, this, &CommentCard::showOriginal);
        add(chip);
    }
    column->addWidget(footer);

    // While a change waits, the buttons are left out, so a second change can't be started from
    // this card. The effect is set on the card and so fades its children too, the waiting line
    // included.
    if (pending) {
        QLabel* waiting = plainLine(
            sources.texts.t(pending->op == u"delete"_s ? u"app.comment_removing"_s : u"app.comment_changing"_s), this,
            true, true);
        waiting->setObjectName(u"comment-pending-"_s + comment.hash);
        QFont italic = waiting->font();
        italic.setItalic(true);
        waiting->setFont(italic);
        column->addWidget(waiting);
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(kPendingOpacity);
        setGraphicsEffect(faded);
    } else if (mine) {
        auto* own = new QHBoxLayout;
        own->setSpacing(spacing::tiny);
        own->addStretch(1);
        QPushButton* editButton = flatButton(sources.texts.t(u"js.ci_edit"_s), u"comment-edit-"_s + comment.hash, this);
        connect(editButton, &QPushButton::clicked, this, &CommentCard::edit);
        own->addWidget(editButton);
        QPushButton* deleteButton =
            flatButton(sources.texts.t(u"js.ci_del"_s), u"comment-delete-"_s + comment.hash, this);
        connect(deleteButton, &QPushButton::clicked, this, &CommentCard::remove);
        own->addWidget(deleteButton);
        column->addLayout(own);
    }
}

void CommentCard::paintEvent(QPaintEvent*)
{
    // Drawn here, not by a style sheet, so that the texts inside keep the theme's palette.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Looked up at each paint, so a change of theme shows at the next repaint.
    p.setBrush(colorsOf(this).surfaceContainer);
    p.drawRoundedRect(QRectF(rect()), radius::box, radius::box);
}

// Opens a text box with the comment's original text, or with the joined texts of its parts when
// there is no original, and sends what was typed. Two waits follow each other, the dialog and then
// the answer, and each checks again that the panel still exists.
void CommentCard::edit()
{
    QString initial = m_comment.orig;
    if (initial.isEmpty())
        for (const CommentPart& part : m_comment.parts)
            initial += part.text;
    QPointer<QWidget> panel = m_panel;
    const NoteSources sources = m_sources;
    const QString poolKey = m_pool.key();
    const Comment comment = m_comment;
    const QString lang = m_lang;
    askLongText(this, sources.texts.t(u"js.ci_edit"_s), sources.texts.t(u"app.save"_s),
                sources.texts.t(u"js.ci_cancel"_s), initial,
                [panel, sources, poolKey, comment, lang](std::optional<QString> typed) {
                    // Only a missing value stops here; a text the user has emptied is still a
                    // value and goes on to be sent.
                    if (!typed || !panel)
                        return;
                    sendEditWithTerms(panel, sources.notes, sources.texts, poolKey, comment, *typed, lang,
                                      [panel, sources](std::optional<Answer> answer) {
                                          // No answer at all ends quietly, like an accepted one; a
                                          // line is said only for a refusal or failure that
                                          // answerLine has words for.
                                          if (!answer || !panel)
                                              return;
                                          if (answer->outcome == Outcome::Accepted)
                                              return; // the facet notified: the card shows the change waiting
                                          if (const std::optional<QString> line = answerLine(sources, *answer))
                                              say(panel, *line);
                                      });
                });
}

// Asks first, then has the facet delete the entry. As in edit, everything needed after the dialog
// is copied beforehand.
void CommentCard::remove()
{
    QPointer<QWidget> panel = m_panel;
    const NoteSources sources = m_sources;
    const QString poolKey = m_pool.key();
    const Comment comment = m_comment;
    const QString lang = m_lang;
    ChoiceSpec spec;
    spec.key = u"comment-delete-confirm"_s;
    spec.content = sources.texts.t(u"js.ci_confirm"_s);
    spec.noLabel = sources.texts.t(u"js.ci_cancel"_s);
    spec.noKey = u"comment-delete-no"_s;
    spec.yesLabel = sources.texts.t(u"js.ci_del"_s);
    spec.yesKey = u"comment-delete-yes"_s;
    // A dialog that ends without a choice counts as a no.
    askChoice(this, spec, [panel, sources, poolKey, comment, lang](std::optional<bool> yes) {
        if (!yes.value_or(false) || !panel)
            return;
        sources.notes.deleteEntry(poolKey, comment, lang, [panel, sources](Answer answer) {
            // An accepted removal says nothing. Otherwise the panel must still exist, since the
            // message is shown through it.
            if (!panel || answer.outcome == Outcome::Accepted)
                return;
            if (const std::optional<QString> line = answerLine(sources, answer))
                say(panel, *line);
        });
    });
}

// Shows the chip's text, which the tooltip is also made from, in a dialog of its own. It is set as
// plain text, so that markup typed by a commenter appears as typed, and can be selected for
// copying.
void CommentCard::showOriginal()
{
    auto* text = new QLabel(m_comment.chip);
    text->setObjectName(u"comment-original-text"_s);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* close = new QPushButton(m_sources.texts.t(u"app.close"_s));
    close->setObjectName(u"comment-original-close"_s);
    auto* dialog = new TextBoxDialog(m_sources.texts.t(u"app.show_original"_s), text, {close}, this);
    dialog->setObjectName(u"comment-original"_s);
    // Opening returns at once, so the dialog has to delete itself when closed; otherwise each
    // click on the chip would leave one more behind as a child of the card.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
}

} // namespace qf
