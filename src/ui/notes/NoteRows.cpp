/*
 * Supplies the labels, buttons, ticks and dialogs that note cards are put together from, and the
 * handling of rows that are replaced. Removed rows are marked and hidden first and deleted later,
 * and the lookup for gone rows reads that same mark. Both the long-text dialog and the signed edit
 * return at once and report through a callback, with an empty optional standing for cancelled or
 * declined. Colours are read when a widget is built, so a palette change is answered by building
 * again on the next event loop turn.
 */
#include "ui/notes/NoteRows.h"

#include <algorithm>
#include <array>
#include <memory>

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "community/CommunityProtocol.h"
#include "community/PageParser.h"
#include "data/user/UserRecords.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/notes/Notes.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/NoteState.h"
#include "ui/notes/NotesIcons.h"
#include "ui/notes/publish/PostingTerms.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/TextBoxDialog.h"
#include "ui/shell/text/TextDirection.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kLongCap = 3000;
constexpr int kChipTip = 300;
constexpr int kLongWidth = 480;
// Set on the rows a refresh took away, which go later.
constexpr char kGone[] = "qfNoteRowGone";

} // namespace

std::optional<QString> scriptOf(const QString& text)
{
    // Counted in the order that breaks ties.
    std::array<int, 4> counts{};
    // Whatever lies above 0x40 outside the four blocks counts as other, Latin letters included;
    // digits, spaces and the punctuation below that point count for nothing.
    int others = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x0590 && c <= 0x05FF)
            ++counts[0];
        else if (c >= 0x0600 && c <= 0x06FF)
            ++counts[1];
        else if (c >= 0x0400 && c <= 0x04FF)
            ++counts[2];
        else if (c >= 0x0370 && c <= 0x03FF)
            ++counts[3];
        else if (c > 0x40)
            ++others;
    }
    static const std::array<QString, 4> codes = {u"HE"_s, u"AR"_s, u"RU"_s, u"EL"_s};
    size_t best = 0;
    // The strict comparison keeps the earlier script on a tie.
    for (size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    // Four Hebrew letters beside three Latin ones give "HE", but three beside three give nothing;
    // with no letters at all, 0 > 0 fails too.
    if (counts[best] > others)
        return codes[best];
    return std::nullopt;
}

QString chipTooltip(const QString& chip)
{
    // A text of 300 units stays whole; one of 301 becomes 300 units plus the ellipsis.
    return chip.size() > kChipTip ? chip.left(kChipTip) + u"…"_s : chip;
}

void askLongText(QWidget* context, const QString& title, const QString& saveLabel, const QString& cancelLabel,
                 const QString& initial, std::function<void(std::optional<QString>)> done)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* field = new CappedTextEdit(kLongCap, 3, 10, holder);
    field->setObjectName(u"long-text-field"_s);
    field->setPlainText(initial);
    field->setTabChangesFocus(true);
    // The field asks for the window's width less both margins, held between 200 and 480; without a
    // context it takes 480.
    const int room = context ? context->window()->width() - 2 * spacing::start : kLongWidth;
    field->setMinimumWidth(std::clamp(room, 200, kLongWidth));
    column->addWidget(field);
    column->addWidget(field->counter(), 0, Qt::AlignRight);
    auto* cancel = new QPushButton(cancelLabel);
    cancel->setObjectName(u"long-text-cancel"_s);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
    cancel->setAutoDefault(false);
    auto* save = new QPushButton(saveLabel);
    save->setObjectName(u"long-text-save"_s);
    save->setAutoDefault(false);
    // The button has no parent yet, so fillButton takes the colours from the button itself.
    fillButton(save);
    auto* dialog = new TextBoxDialog(title, holder, {cancel, save}, context);
    dialog->setObjectName(u"long-text"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Shared by the handlers below and filled on save alone, so closing in any other way hands
    // over nothing. Saving an empty field still hands over a value, an empty string.
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto take = [dialog, field, answer] {
        *answer = field->text();
        dialog->accept();
    };
    QObject::connect(save, &QPushButton::clicked, dialog, take);
    QObject::connect(field, &CappedTextEdit::submitted, dialog, take);
    // Accepting and rejecting both end in finished, so this one connection reports the outcome
    // once, whichever way the dialog closes.
    QObject::connect(dialog, &QDialog::finished, dialog, [answer, done = std::move(done)](int) {
        if (done)
            done(*answer);
    });
    // open() does not block: the function returns while the dialog is still showing.
    dialog->open();
    field->setFocus();
    // setPlainText leaves the cursor at the start; moving it lets the user type on after the
    // existing text.
    field->moveCursor(QTextCursor::End);
}

void sendEditWithTerms(QWidget* context, Notes& notes, const StateServices& texts, const QString& poolKey,
                       const Comment& comment, const QString& text, const QString& lang,
                       std::function<void(std::optional<Answer>)> done)
{
    Notes* n = &notes;
    // Key, comment and text are captured by value because the caller's references may be gone when
    // the terms are answered. `done` must be callable, as it is called without a check.
    ensurePostingTerms(context, notes, texts, [n, poolKey, comment, text, lang, done = std::move(done)](bool agreed) {
        if (!agreed) {
            done(std::nullopt);
            return;
        }
        n->editEntry(poolKey, comment, text, lang, [done](Answer answer) { done(std::move(answer)); });
    });
}

QLabel* plainLine(const QString& text, QWidget* parent, bool small, bool muted)
{
    auto* label = new QLabel(text, parent);
    // Keeps markup in a note or comment visible as typed instead of being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const Qt::LayoutDirection dir = dirOf(text);
    label->setLayoutDirection(dir);
    label->setAlignment((dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (small) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.86);
        label->setFont(font);
    }
    if (muted) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colorsOf(parent).outline);
        label->setPalette(palette);
    }
    return label;
}

QPushButton* flatButton(const QString& text, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

void fillButton(QPushButton* button)
{
    // The colours are written into the style sheet as they are now, so a theme change needs this
    // call again.
    const ThemeColors& colors = colorsOf(button->parentWidget() ? button->parentWidget() : button);
    button->setCursor(Qt::PointingHandCursor);
    // Successive arg() calls fill the lowest numbers left: %1 and %2, then %3, then %4 to %6.
    // Changing their order would mix up colours and radius.
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                          " padding: 7px 16px; } QPushButton:disabled { background: %4; color: %5; }"
                          " QPushButton:focus { border: 2px solid %6; }"_s
                              .arg(colors.primary.name(QColor::HexArgb), colors.onPrimary.name(QColor::HexArgb))
                              .arg(radius::indicator)
                              .arg(colors.surfaceContainerHighest.name(QColor::HexArgb),
                                   colors.outline.name(QColor::HexArgb), colors.onSurface.name(QColor::HexArgb)));
}

void clearRows(QLayout* layout)
{
    // takeAt() hands the item to the caller, hence the delete at the end. For an inner layout the
    // item is the layout itself, so its rows are cleared before it is deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Until the deferred delete runs, the widget is still a child of its parent and can be
            // found there; the mark tells it from the new rows.
            widget->setProperty(kGone, true);
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout())
            clearRows(inner);
        delete item;
    }
}

bool inGoneRow(const QWidget* widget, const QWidget* top)
{
    // The widget itself is checked but `top` is not, so a mark on `top` has no effect here. With a
    // null `top` the walk goes up to the window.
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget())
        if (w->property(kGone).toBool())
            return true;
    return false;
}

void afterPaletteChange(QWidget* widget, const QEvent* event, std::function<void()> again)
{
    // The widget is the timer's context object, so Qt drops the call if it is destroyed first.
    if (event->type() == QEvent::PaletteChange)
        QTimer::singleShot(0, widget, std::move(again));
}

QCheckBox* noteTick(Notes& notes, const StateServices& texts, const OutboxNote& note, const QString& key,
                    QWidget* parent)
{
    auto* tick = new QCheckBox(parent);
    tick->setObjectName(key);
    // Set before the signal is connected, so showing the stored state does not write it back.
    tick->setChecked(note.status.ticked());
    tick->setAccessibleName(texts.t(u"app.pub_tick"_s));
    tick->setToolTip(texts.t(u"app.pub_tick"_s));
    // The note is captured as it was when the tick was made, while `notes` is a reference and must
    // outlive the tick.
    QObject::connect(tick, &QCheckBox::toggled, tick,
                     [&notes, note](bool on) { guarded(u"tick note"_s, [&] { setNoteTicked(notes, note, on); }); });
    return tick;
}

QLabel* noteStateIconLabel(const OutboxNote& note, const QColor& colour, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(noteGlyphIcon(noteStateIcon(note.status), colour, size).pixmap(size, size));
    return icon;
}

QLabel* noteStateLabel(const NoteSources& sources, const OutboxNote& note, QWidget* parent)
{
    QString stateLine = noteStateLine(sources, note);
    // The second line joins the same label, so both lines share one text direction, worked out
    // from the combined text.
    if (const std::optional<QString> under = sentUnderLine(sources.notes, sources.texts, note))
        stateLine += u'\n' + *under;
    return plainLine(stateLine, parent, true, true);
}

} // namespace qf
