/*
 * Shows references as wrapping rows of chips and puts the verses of an opened chip in a block
 * right under its row. The list of opened keys is the state behind the column: pressing a chip or
 * a block's collapse button changes that list, then the column is cleared and built anew from it.
 * The host is asked for its edition again on each build, so tooltips and verses come from the
 * edition it returns at that moment. Without an edition the chips still open and close, and a
 * block shows an empty title and a dash.
 */
#include "ui/verse/RefChips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VerseChips.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kChipGap = 6;

// The host's `forms` hook gets the verse text alone; the verse number is put in front afterwards,
// so the hook cannot alter it.
QLabel* verseParagraph(LangDb& db, const Unit& unit, const RefChipHost& host, QWidget* parent)
{
    QString text = unitPlainText(db, unit);
    if (host.forms)
        text = host.forms(text);
    auto* label = new QLabel(QString::number(unit.ref.verse) + u' ' + text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setLayoutDirection(db.rtl() ? Qt::RightToLeft : Qt::LeftToRight);
    label->setAlignment(db.rtl() ? Qt::AlignRight : Qt::AlignLeft);
    return label;
}

} // namespace

// The verses are read once, here. The block does not hide or delete itself: closing is left wholly
// to `onClose`, whose owner must remove it.
InlineRefBlock::InlineRefBlock(const RefChipHost& host, const Ref& ref, int verseEnd, std::function<void()> onClose,
                               double indent, QWidget* parent)
    : QWidget(parent)
{
    const ThemeColors& colours = colorsOf(parent);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(int(indent), 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(u"inline-panel"_s);
    // The half transparency reaches the style sheet because the colour is written with HexArgb;
    // the default name() would drop the alpha.
    QColor fill = colours.surfaceContainerHighest;
    fill.setAlphaF(0.5);
    panel->setStyleSheet(
        u"#inline-panel { background: %1; border-radius: %2px; }"_s.arg(fill.name(QColor::HexArgb)).arg(radius::box));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(spacing::medium, spacing::small, spacing::small, spacing::small);
    column->setSpacing(6);

    LangDb* db = host.edition ? host.edition() : nullptr;
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(
        db ? db->labels().kjvRangeLabel(ref, verseEnd) + u"  ("_s + db->versionOf(ref.book) + u')' : QString(), panel);
    title->setTextFormat(Qt::PlainText);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, colours.primary);
    title->setPalette(palette);
    QFont font = title->font();
    font.setWeight(QFont::Medium);
    title->setFont(font);
    header->addWidget(title, 1);
    auto* open = new QPushButton(host.t ? host.t(u"app.open"_s) : u"Open"_s, panel);
    open->setObjectName(u"inline-open"_s);
    open->setFlat(true);
    // The callback and the reference are copied, since `host` is a parameter and the click comes
    // long after the constructor has returned.
    connect(open, &QPushButton::clicked, this, [open = host.open, ref] {
        if (open)
            open(ref);
    });
    header->addWidget(open);
    auto* close = new QToolButton(panel);
    close->setObjectName(u"inline-close"_s);
    close->setIcon(shellIcon(ShellIcon::Close, colours.onSurfaceVariant, 18));
    close->setIconSize(QSize(18, 18));
    close->setAutoRaise(true);
    close->setToolTip(host.t ? host.t(u"app.collapse"_s) : u"Collapse"_s);
    // In InlineRefChips this call clears the column that holds this very block while the button's
    // signal is still running. That works because clearLayout defers the deletion to the event
    // loop.
    connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    header->addWidget(close);
    column->addLayout(header);

    const QList<Unit> units = db ? refUnits(*db, ref, verseEnd) : QList<Unit>{};
    if (units.isEmpty()) {
        auto* none = new QLabel(u"—"_s, panel);
        column->addWidget(none);
    }
    // `db` is not null whenever this loop runs: without an edition the list above is empty.
    for (const Unit& unit : units)
        column->addWidget(verseParagraph(*db, unit, host, panel));
}

InlineRefChips::InlineRefChips(RefChipHost host, QList<RefChip> refs, QWidget* parent)
    : QWidget(parent), m_host(std::move(host)), m_refs(std::move(refs)), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kChipGap);
    build();
}

// A key that cannot be removed was not open, so it is appended, which keeps the list free of
// repeats and in order of opening. Chips with the same key share this entry and open together.
void InlineRefChips::toggle(const QString& key)
{
    if (!m_opened.removeOne(key))
        m_opened.append(key);
    rebuildKeeping(key);
}

void InlineRefChips::rebuildKeeping(const QString& key)
{
    // The chips are made anew. Pressed from the keyboard, the chip's new self takes the focus,
    // parked here meanwhile, so that the old one hidden does not send it elsewhere on the page.
    QWidget* focused = QApplication::focusWidget();
    // This counts a focused chip as well as a focused button inside an open block. The container
    // is not its own ancestor, so focus already resting on it does not count.
    const bool hadFocus = focused && isAncestorOf(focused);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    build();
    if (!hadFocus)
        return;
    for (QPushButton* chip : findChildren<QPushButton*>(key))
        if (!chip->isHidden()) {
            // Its new row would be shown only later; a widget not shown takes no focus.
            chip->parentWidget()->show();
            chip->setFocus(Qt::TabFocusReason);
            return;
        }
}

// Example: of the chips A, B, C and D with B open, the column becomes the row A B, the block of B,
// then the row C D.
void InlineRefChips::build()
{
    clearLayout(m_column);
    LangDb* db = m_host.edition ? m_host.edition() : nullptr;
    QWidget* run = nullptr;
    for (const RefChip& entry : m_refs) {
        const QString key = refKey(entry.kjv, entry.verseEnd);
        const bool open = m_opened.contains(key);
        // A row is made when a chip needs one, so an opened last chip leaves no empty row behind
        // it.
        if (!run) {
            run = makeChipRow(kChipGap, this);
            m_column->addWidget(run);
        }
        QPushButton* chip = makeChip(entry.label, true, open, run);
        chip->setObjectName(key);
        if (db) {
            const QString tip = refHoverTextOf(*db, entry.kjv, entry.verseEnd);
            if (!tip.isEmpty())
                chip->setToolTip(tip);
        }
        connect(chip, &QPushButton::clicked, this, [this, key] { toggle(key); });
        run->layout()->addWidget(chip);
        if (!open)
            continue;
        // An opened chip ends its run; its verses stand right under it.
        auto* block = new InlineRefBlock(
            m_host, entry.kjv, entry.verseEnd,
            [this, key] {
                // This removes the key instead of toggling it, so a repeated call cannot open the
                // block again.
                m_opened.removeOne(key);
                rebuildKeeping(key);
            },
            0, this);
        block->setObjectName(u"inline-"_s + key);
        m_column->addWidget(block);
        run = nullptr;
    }
}

} // namespace qf
