/*
 * Unpacks the text stored in history lines and runs the row of navigation buttons. remake() builds
 * the buttons and ends in refresh(), which redraws them from what histTarget() finds. refresh()
 * calls remake() in turn when the width rule has changed; m_builtNarrow, set before the new
 * buttons exist, keeps the two from calling each other without end. Showing the row and resizing
 * its window lead to the same check. Presses go out through the openers.
 */
#include "ui/history/jump/HistoryNav.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/widgets/controls/HoldButton.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kArrowsOnlyBelow = 600;
constexpr int kStandardButton = 40;
constexpr int kCompactButton = 32;

} // namespace

StrongsLine strongsLineOf(const QString& extra)
{
    // "H1;H2|3|a|b" gives the ids H1 and H2, index 3 and the word "a|b": joining from the third
    // part on puts back the bars inside the word. Splitting an empty text still yields one empty
    // part, so first() is valid.
    const QStringList parts = extra.split(u'|');
    StrongsLine line;
    line.ids = parts.first().split(u';', Qt::SkipEmptyParts);
    if (parts.size() >= 3) {
        bool ok = false;
        const int index = parts[1].trimmed().toInt(&ok);
        // An index that is not a number leaves both index and word unset, and the line then counts
        // as a study without a word.
        if (ok) {
            line.index = index;
            line.word = parts.mid(2).join(u'|');
        }
    }
    return line;
}

QString topicNameOf(const QString& extra)
{
    const qsizetype bar = extra.lastIndexOf(u'|');
    return bar < 0 ? extra : extra.mid(bar + 1);
}

bool historyLangWaiting(const DatabaseKeeper& keeper, const HistoryEntry& entry)
{
    // A language that is neither open nor listed as closed gives false, so entryLang() goes to the
    // primary language without trying to open it.
    return !keeper.lang(entry.lang) && keeper.closedLangs().contains(entry.lang);
}

bool historyHasPlace(const HistoryEntry& entry)
{
    if (entry.kind == HistoryKind::Read)
        return entry.kjv.has_value();
    if (entry.kind == HistoryKind::Strongs)
        return entry.native && strongsLineOf(entry.extra).index.has_value();
    return false;
}

HistoryArrows::HistoryArrows(History& history, const StateServices& texts, Openers& openers, ArrowOptions options,
                             QWidget* parent)
    : QWidget(parent), m_history(history), m_texts(texts), m_openers(openers), m_options(options)
{
    setObjectName(u"history-arrows"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    remake();
}

bool HistoryArrows::arrowsOnlyNow() const
{
    if (m_options.arrowsOnly)
        return *m_options.arrowsOnly;
    // The limit itself counts as wide: at 599 the history button is left out, at 600 it is there.
    return windowSizeOf(this).width() < kArrowsOnlyBelow;
}

QList<QToolButton*> HistoryArrows::buttons() const
{
    QList<QToolButton*> out{m_back};
    if (m_list)
        out << m_list;
    out << m_forward;
    return out;
}

void HistoryArrows::remake()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // New buttons join the end of Tab's round: they go back where the old ones stood.
    const QList<QToolButton*> olds = buttons();
    // Walks the focus chain backwards from the old back button to the nearest widget that takes
    // focus and is not one of the row's own. The chain is a ring, so coming round to m_back again
    // ends the search with none found.
    QWidget* before = nullptr;
    if (m_back)
        for (QWidget* w = m_back->previousInFocusChain(); w && w != m_back; w = w->previousInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus && !olds.contains(w)) {
                before = w;
                break;
            }
    // The first call, from the constructor, finds null pointers here. Later the old buttons are
    // hidden at once but deleted from the event loop, so code still running in one of them does
    // not lose its object.
    for (QToolButton* old : olds) {
        if (!old)
            continue;
        row->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_back = nullptr;
    m_list = nullptr;
    m_forward = nullptr;
    const bool narrow = arrowsOnlyNow();
    // Must be set before refresh() below, which would otherwise see a mismatch and remake the row
    // again.
    m_builtNarrow = narrow;
    const int side = m_options.compact ? kCompactButton : kStandardButton;
    const QSize size = m_options.buttonSize.value_or(QSize(side, side));
    auto style = [&](QToolButton* button, const QString& key, const QString& tipKey) {
        button->setObjectName(key);
        button->setAutoRaise(true);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(size);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(m_texts.t(tipKey));
        button->setAccessibleName(button->toolTip());
        row->addWidget(button);
    };
    m_back = new HoldButton(this);
    style(m_back, u"history-back"_s, u"app.back"_s);
    connect(m_back, &QToolButton::clicked, this,
            [this] { guarded(u"history back"_s, [this] { m_openers.historyStep(this, -1); }); });
    connect(m_back, &HoldButton::held, this, [this] { m_openers.showHistorySheet(this); });
    if (!narrow) {
        m_list = new QToolButton(this);
        style(m_list, u"history-button"_s, u"app.history"_s);
        connect(m_list, &QToolButton::clicked, this, [this] { m_openers.showHistorySheet(this); });
    }
    m_forward = new QToolButton(this);
    style(m_forward, u"history-forward"_s, u"app.forward"_s);
    connect(m_forward, &QToolButton::clicked, this,
            [this] { guarded(u"history forward"_s, [this] { m_openers.historyStep(this, 1); }); });
    // Chains the new buttons one after another behind the widget found above, in the order they
    // stand in the row.
    if (before) {
        QWidget* previous = before;
        for (QToolButton* button : buttons()) {
            setTabOrder(previous, button);
            previous = button;
        }
    }
    refresh();
}

void HistoryArrows::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The constructor may have measured another window than the one the row is shown in, so the
    // width is checked again here.
    followWindow();
    if (m_builtNarrow != arrowsOnlyNow())
        remake();
}

bool HistoryArrows::eventFilter(QObject* watched, QEvent* event)
{
    // The row is remade when the width crosses the limit, not at each resize step. The event is
    // passed on, so the window still handles it.
    if (watched == m_window && event->type() == QEvent::Resize && m_builtNarrow != arrowsOnlyNow())
        remake();
    return QWidget::eventFilter(watched, event);
}

void HistoryArrows::followWindow()
{
    // A page made before it was placed in the window has another window now.
    if (m_options.arrowsOnly || m_window == window())
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    // The early return above keeps the filter from being installed again on the same window. A
    // fixed arrowsOnly needs no filter, as the width then decides nothing.
    m_window = window();
    m_window->installEventFilter(this);
}

void HistoryArrows::refresh()
{
    if (m_builtNarrow != arrowsOnlyNow()) {
        remake();
        return;
    }
    // Both start as false so that a failing read of the history leaves an arrow dimmed instead of
    // stopping the redraw.
    bool back = false;
    bool forward = false;
    guarded(u"history arrows"_s, [&] {
        back = m_history.histTarget(-1).has_value();
        forward = m_history.histTarget(1).has_value();
    });
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    QColor dim = colours.onSurface;
    dim.setAlphaF(0.38f);
    const QColor on = colours.onSurfaceVariant;
    m_back->setIcon(readerIcon(ReaderIcon::Back, back ? on : dim));
    // Back is never disabled here, unlike forward, so this property carries whether there is a
    // line to go back to.
    m_back->setProperty("hasTarget", back);
    if (m_list)
        m_list->setIcon(shellIcon(ShellIcon::History, on));
    m_forward->setIcon(readerIcon(ReaderIcon::Forward, forward ? on : dim));
    m_forward->setEnabled(forward);
}

} // namespace qf
