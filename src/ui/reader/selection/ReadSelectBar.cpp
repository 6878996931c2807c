/*
 * Builds the two-row selection bar, shows the current selection and passes clicks to its owner.
 * The connections are made once in the constructor and look up their callback in the stored setup
 * at click time, so a new setup takes effect without reconnecting. Buttons that alter the
 * selection send a small step through the change callback instead of touching the selection
 * themselves. Each call of setup refreshes the status text, the enabled buttons and the verses or
 * words switch. Colours follow the theme by way of palette and style change events.
 */
#include "ui/reader/selection/ReadSelectBar.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "ui/reader/selection/ReadSelection.h"
#include "ui/reader/selection/SelectIcons.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/fit/WrapLine.h"
#include "ui/widgets/lists/StatusLine.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kIconSize = 22;

QPushButton* tonal(const QString& key, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QString readSelectStatus(const ReadSelection& selection, const QString& label, int count, const QString& message,
                         const StateServices& texts)
{
    // The order of the tests is the priority: a passing message hides the range hint, and the
    // range hint hides label and count.
    if (!message.isEmpty())
        return message;
    if (selection.anchor())
        return texts.t(u"app.select_range_hint"_s);
    const bool bothPicks = selection.start() && selection.end();
    // Words mode with both picks shares this branch with verse mode; words mode without them falls
    // through to the words hint.
    if (!selection.words() || bothPicks) {
        if (selection.isEmpty())
            return texts.t(u"app.select_verses_hint"_s);
        // A word range shows its label alone, without the count of units.
        if (bothPicks)
            return label;
        return label + u"  ·  "_s + texts.t(u"app.selected_count"_s, TextParams{{u"count"_s, count}});
    }
    return texts.t(u"app.select_words_hint"_s);
}

ReadSelectBar::ReadSelectBar(const StateServices& texts, QWidget* parent) : QFrame(parent), m_texts(texts)
{
    setObjectName(u"reader-select-bar"_s);
    setProperty(kKeepsMessagesClear, true);
    // Makes Qt fill the bar with its palette's Window colour, which paintIcons sets.
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);

    m_status = new StatusLine(this);
    m_status->setObjectName(u"reader-select-count"_s);
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_done = iconButton(u"reader-select-done"_s, texts.t(u"app.select_done"_s));
    m_favorite = iconButton(u"reader-select-favorite"_s, texts.t(u"app.select_favorite"_s));
    m_tag = iconButton(u"reader-select-tag"_s, texts.t(u"app.select_tag"_s));
    m_extend = iconButton(u"reader-select-extend"_s, texts.t(u"app.range_extend"_s));
    // A click opens the menu at once, so this button has no route of its own below; its two menu
    // actions carry the callback.
    m_extend->setPopupMode(QToolButton::InstantPopup);
    m_extend->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
    auto* menu = new QMenu(m_extend);
    menu->setObjectName(u"reader-select-extend-menu"_s);
    QAction* toChapter = menu->addAction(texts.t(u"app.range_to_chapter_end"_s));
    toChapter->setObjectName(u"extend-chapter"_s);
    QAction* toBook = menu->addAction(texts.t(u"app.range_to_book_end"_s));
    toBook->setObjectName(u"extend-book"_s);
    m_extend->setMenu(menu);
    m_clear = new QPushButton(texts.t(u"app.select_clear"_s), this);
    m_clear->setObjectName(u"reader-select-clear"_s);
    m_clear->setFlat(true);
    m_clear->setCursor(Qt::PointingHandCursor);

    m_copy = tonal(u"reader-select-copy"_s, texts.t(u"app.copy"_s), this);
    m_share = tonal(u"reader-select-share"_s, texts.t(u"app.share"_s), this);
    auto* words = new QWidget(this);
    words->setObjectName(u"reader-select-words"_s);
    auto* segments = new QHBoxLayout(words);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    auto* group = new QButtonGroup(words);
    m_verses = new QToolButton(words);
    m_verses->setObjectName(u"reader-select-words-verses"_s);
    m_verses->setText(texts.t(u"app.select_verses"_s));
    m_words = new QToolButton(words);
    m_words->setObjectName(u"reader-select-words-words"_s);
    m_words->setText(texts.t(u"app.select_words"_s));
    for (QToolButton* segment : {m_verses, m_words}) {
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setCursor(Qt::PointingHandCursor);
        group->addButton(segment);
        segments->addWidget(segment);
    }
    // Checking one segment unchecks the other, and a click on the checked one leaves it checked.
    group->setExclusive(true);
    m_history = iconButton(u"reader-select-history"_s, texts.t(u"app.select_history"_s));
    m_format = iconButton(u"reader-select-format"_s, texts.t(u"app.copy_format"_s));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::small, spacing::tiny, spacing::small, spacing::small);
    column->setSpacing(spacing::tiny);
    auto* first = new QHBoxLayout;
    first->setSpacing(spacing::tiny);
    first->addWidget(m_done);
    // The stretch of 1 gives the status line the spare width of the row and pushes the buttons
    // after it to the far end.
    first->addWidget(m_status, 1);
    first->addWidget(m_favorite);
    first->addWidget(m_tag);
    first->addWidget(m_extend);
    first->addWidget(m_clear);
    column->addLayout(first);
    auto* second = new QWidget(this);
    auto* line = new WrapLine(second, spacing::small, spacing::tiny, Qt::AlignHCenter);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_copy, m_share, words, m_history, m_format})
        line->addWidget(widget);
    column->addWidget(second);

    // The step runs in the owner's change callback, which can then react to the selection having
    // left select mode.
    connect(m_done, &QToolButton::clicked, this, [this] { change([](ReadSelection& s) { s.leave(); }); });
    connect(m_clear, &QPushButton::clicked, this, [this] { change([](ReadSelection& s) { s.clear(); }); });
    connect(m_verses, &QToolButton::clicked, this, [this] { change([](ReadSelection& s) { s.setWords(false); }); });
    connect(m_words, &QToolButton::clicked, this, [this] { change([](ReadSelection& s) { s.setWords(true); }); });
    // The pointer to member names which callback to use, not its present value. It is resolved on
    // each click, and a callback that was not supplied makes the click do nothing.
    const auto route = [this](QAbstractButton* button, std::function<void()> ReadSelectBarSetup::*field) {
        connect(button, &QAbstractButton::clicked, this, [this, field] {
            if (const auto& call = m_setup.*field)
                call();
        });
    };
    route(m_favorite, &ReadSelectBarSetup::onFavorite);
    route(m_tag, &ReadSelectBarSetup::onTag);
    route(m_copy, &ReadSelectBarSetup::onCopy);
    route(m_share, &ReadSelectBarSetup::onShare);
    route(m_history, &ReadSelectBarSetup::onHistory);
    route(m_format, &ReadSelectBarSetup::onFormat);
    // The flag tells the two actions apart: false runs to the end of the chapter, true to the end
    // of the book.
    connect(toChapter, &QAction::triggered, this, [this] {
        if (m_setup.onExtend)
            m_setup.onExtend(false);
    });
    connect(toBook, &QAction::triggered, this, [this] {
        if (m_setup.onExtend)
            m_setup.onExtend(true);
    });
    // Comes last because paintIcons sets icons on buttons that must already exist.
    paintIcons();
}

QToolButton* ReadSelectBar::iconButton(const QString& key, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(key);
    button->setToolTip(tip);
    // The button shows an icon and no text, so the tip also serves as its name for assistive
    // tools.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void ReadSelectBar::paintIcons()
{
    // The screen's theme: the bar's own window colour is the container's, light or dark alike.
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    // Starts from the current palette so that roles other than these two keep their colours.
    QPalette p = palette();
    p.setColor(QPalette::Window, colours.secondaryContainer);
    p.setColor(QPalette::WindowText, colours.onSecondaryContainer);
    setPalette(p);
    const QColor ink = colours.onSecondaryContainer;
    m_done->setIcon(shellIcon(ShellIcon::Close, ink, kIconSize));
    // The star takes the theme's gold; the other icons share the text colour of the container.
    m_favorite->setIcon(readerIcon(ReaderIcon::Star, colours.gold, kIconSize));
    m_tag->setIcon(shellIcon(ShellIcon::Label, ink, kIconSize));
    m_extend->setIcon(selectIcon(SelectIcon::Unfold, ink, kIconSize));
    // Copy and share also carry text, and their icons are drawn at 18 instead of the 22 used for
    // the icon buttons.
    m_copy->setIcon(selectIcon(SelectIcon::Copy, ink, 18));
    m_share->setIcon(selectIcon(SelectIcon::Share, ink, 18));
    m_history->setIcon(shellIcon(ShellIcon::History, ink, kIconSize));
    m_format->setIcon(selectIcon(SelectIcon::Tune, ink, kIconSize));
}

void ReadSelectBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The icons are made with the colours of the moment, so a new palette or style needs them made
    // again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Recoloured once per theme change; setPalette itself sends a palette change.
        static thread_local bool painting = false;
        if (!painting) {
            painting = true;
            paintIcons();
            painting = false;
        }
    }
}

// Hands the step on without applying it; before a setup with a change callback arrives, the step
// is dropped.
void ReadSelectBar::change(const std::function<void(ReadSelection&)>& step)
{
    if (m_setup.change)
        m_setup.change(step);
}

void ReadSelectBar::setup(ReadSelectBarSetup setup)
{
    // The argument is moved from here on, so everything below reads m_setup.
    m_setup = std::move(setup);
    // Without a selection the callbacks are still replaced, but the display keeps what it showed
    // before.
    if (!m_setup.selection)
        return;
    const ReadSelection& selection = *m_setup.selection;
    m_status->setText(readSelectStatus(selection, m_setup.label, m_setup.count, m_setup.message, m_texts));
    // A new text can need a different size, so the layout is asked to measure the line again.
    m_status->updateGeometry();
    const bool some = !selection.isEmpty();
    // Done, the copy format and the verses or words switch are not in this list and stay usable
    // with nothing chosen.
    for (QWidget* button : std::initializer_list<QWidget*>{m_favorite, m_tag, m_extend, m_copy, m_share, m_history})
        button->setEnabled(some);
    // Clearing also forgets the anchor, so a set anchor is enough to enable the button.
    m_clear->setEnabled(some || selection.anchor().has_value());
    // An exclusive group refuses to uncheck its checked button directly, so it is the call with
    // true that moves the mark. Neither call emits clicked, so showing the state does not send a
    // change step back to the owner.
    m_verses->setChecked(!selection.words());
    m_words->setChecked(selection.words());
}

QString ReadSelectBar::status() const
{
    return m_status->text();
}

} // namespace qf
