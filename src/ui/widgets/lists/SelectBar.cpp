/*
 * Builds a two-line bar of status text and buttons, and keeps it in step with a selection it knows
 * solely through callbacks. Until those are bound, the status is a default one and the selection
 * buttons do nothing. A click on done, select all or clear goes through run, which hands the
 * action to the list's change wrapper if there is one and then refreshes. The refresh asks for the
 * status anew, so the bar stores no count that could go stale.
 */
#include "ui/widgets/lists/SelectBar.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/shell/Messenger.h"
#include "ui/widgets/fit/WrapLine.h"
#include "ui/widgets/lists/StatusLine.h"

namespace qf {

SelectBar::SelectBar(const QString& keyPrefix, const QString& hintKey, TextLookup t, Actions actions, QWidget* parent)
    : QWidget(parent), m_prefix(keyPrefix), m_hintKey(hintKey), m_t(std::move(t)), m_actions(std::move(actions))
{
    // Without this the widget would not paint the Window colour set just below.
    setAutoFillBackground(true);
    setProperty(kKeepsMessagesClear, true);
    // No theme colours yet: a soft highlight stands for the secondary container.
    QPalette p = palette();
    QColor back = p.color(QPalette::Highlight);
    back.setAlphaF(0.2f);
    p.setColor(QPalette::Window, back);
    setPalette(p);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(4);

    auto* first = new QHBoxLayout();
    first->setSpacing(4);
    m_done = new QToolButton(this);
    m_done->setObjectName(m_prefix + QStringLiteral("-select-done"));
    m_done->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_done->setAutoRaise(true);
    m_done->setToolTip(m_t(QStringLiteral("app.select_done"), {}));
    // The lambda reads m_leave when clicked, not now, so the button can be connected before bind
    // supplies the action. The same holds for select all and clear.
    connect(m_done, &QToolButton::clicked, this, [this] { run(m_leave); });

    m_count = new StatusLine(this);
    m_count->setObjectName(m_prefix + QStringLiteral("-select-count"));
    QFont small = m_count->font();
    // A font sized in pixels reports a point size of -1 and keeps its size here. Otherwise a 14
    // point font becomes 12 and a 7 point font becomes 6.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 12 / 14);
    m_count->setFont(small);
    m_count->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_all = new QToolButton(this);
    m_all->setObjectName(m_prefix + QStringLiteral("-select-all"));
    m_all->setText(m_t(QStringLiteral("app.select_all"), {}));
    m_all->setAutoRaise(true);
    connect(m_all, &QToolButton::clicked, this, [this] { run(m_selectAll); });

    m_clearButton = new QToolButton(this);
    m_clearButton->setObjectName(m_prefix + QStringLiteral("-select-clear"));
    m_clearButton->setText(m_t(QStringLiteral("app.select_clear"), {}));
    m_clearButton->setAutoRaise(true);
    connect(m_clearButton, &QToolButton::clicked, this, [this] { run(m_clear); });

    auto* ends = new QWidget(this);
    auto* endLine = new WrapLine(ends, 4, 0, Qt::AlignRight);
    endLine->addWidget(m_all);
    endLine->addWidget(m_clearButton);
    QSizePolicy endPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    endPolicy.setHeightForWidth(true);
    ends->setSizePolicy(endPolicy);
    first->addWidget(m_done, 0, Qt::AlignTop);
    // The stretch of 1 gives the status text the spare width, which pushes the two text buttons to
    // the far end.
    first->addWidget(m_count, 1);
    first->addWidget(ends);
    column->addLayout(first);

    auto* second = new QWidget(this);
    QSizePolicy secondPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    secondPolicy.setHeightForWidth(true);
    second->setSizePolicy(secondPolicy);
    m_second = new WrapLine(second, 8, 4, Qt::AlignHCenter);
    if (m_actions.copyLinks)
        m_copies.append(copyButton(QStringLiteral("app.copy_links"), QStringLiteral("-copy-links"), m_actions.copyLinks,
                                   QStringLiteral("insert-link")));
    if (m_actions.copyRefs)
        m_copies.append(copyButton(QStringLiteral("app.copy_refs"), QStringLiteral("-copy-verses"), m_actions.copyRefs,
                                   QStringLiteral("format-list-unordered")));
    if (m_actions.copyText)
        m_copies.append(copyButton(QStringLiteral("app.copy_text"), QStringLiteral("-copy-text"), m_actions.copyText,
                                   QStringLiteral("format-text-direction-ltr")));
    for (QToolButton* b : m_copies)
        m_second->addWidget(b);
    column->addWidget(second);
    // Nothing is bound yet, so this shows the hint and disables the buttons that depend on a
    // selection. It also calls the extra factory with false, and binding calls it again.
    refresh();
}

// The caller must pass a non-empty action, because the click calls it without a check.
QToolButton* SelectBar::copyButton(const QString& textKey, const QString& key, const Action& action,
                                   const QString& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(m_prefix + key);
    button->setText(m_t(textKey, {}));
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // Copies the action, since the parameter is a reference that ends with this call. Copying goes
    // around run, so it neither goes through the change wrapper nor refreshes the bar.
    connect(button, &QToolButton::clicked, this, [action] { action(); });
    return button;
}

// Takes callbacks free of the key type, so one compiled bar serves lists with different keys; the
// bind template wraps the typed selection. The final refresh replaces the unbound state left by
// the constructor.
void SelectBar::bindErased(std::function<Status()> status, Action leave, Action selectAll, Action clear, Change change)
{
    m_status = std::move(status);
    m_leave = std::move(leave);
    m_selectAll = std::move(selectAll);
    m_clear = std::move(clear);
    m_change = std::move(change);
    refresh();
}

// An empty action, as before binding, is ignored. With a change wrapper set, that wrapper is
// responsible for calling the action; the refresh then reads the status as it stands when the
// wrapper returns.
void SelectBar::run(const Action& action)
{
    if (!action)
        return;
    if (m_change)
        m_change(action);
    else
        action();
    refresh();
}

// The anchor comes before the count: after markStart one key is chosen, yet the range hint appears
// rather than a count of 1. Once a tap clears the anchor, the count shows.
QString SelectBar::statusText() const
{
    const Status s = m_status ? m_status() : Status{};
    if (s.anchorSet)
        return m_t(QStringLiteral("app.select_range_hint"), {});
    if (s.chosen > 0)
        return m_t(QStringLiteral("app.selected_count"), {{QStringLiteral("count"), QString::number(s.chosen)}});
    return m_t(m_hintKey, {});
}

void SelectBar::refresh()
{
    const Status s = m_status ? m_status() : Status{};
    const bool any = s.chosen > 0;
    m_count->setText(statusText());
    m_all->setEnabled(s.anyKeys);
    m_clearButton->setEnabled(any || s.anchorSet);
    for (QToolButton* b : m_copies)
        b->setEnabled(any);
    if (m_actions.extra) {
        // The extra widgets depend on whether something is chosen, so they are replaced at each
        // refresh. Deleting them later lets a refresh started from a click on one of them return
        // before that widget is destroyed.
        for (QWidget* w : m_extra) {
            m_second->removeWidget(w);
            w->deleteLater();
        }
        m_extra = m_actions.extra(any);
        for (QWidget* w : m_extra) {
            w->setParent(m_second->parentWidget());
            m_second->addWidget(w);
            // setParent leaves a widget hidden, so it has to be shown explicitly.
            w->show();
        }
    }
}

} // namespace qf
