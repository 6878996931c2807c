#pragma once
// The frame's two ways to the tabs: the bottom bar of narrow windows (six tabs, only the chosen
// one labelled) and the side rail of wide ones (six destinations, labelled on tall windows).

#include <optional>

#include <QList>
#include <QWidget>

#include "ui/shell/BarLabels.h"
#include "ui/shell/ShellTabs.h"

namespace qf {

class NavButton;

class NavStrip : public QWidget
{
    Q_OBJECT

public:
    // `vertical` for the rail. Buttons get the keys `keyPrefix` + index.
    NavStrip(const QList<NavEntry>& entries, bool vertical, const QString& keyPrefix, QWidget* parent = nullptr);

    void setLabels(const QStringList& labels);
    // Nothing chosen for none.
    void setSelected(std::optional<int> index);
    std::optional<int> selected() const { return m_selected; }
    // Bar: only the chosen label, or none, at the plan's sizes; rail: every label or none.
    void setLabelMode(bool allLabels, bool anyLabel, std::optional<BarLabelPlan> plan = std::nullopt);
    NavButton* button(int index) const { return m_buttons.value(index); }
    // Repaints the icons in the current theme colours.
    void refreshIcons();

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A new theme: the icons are painted again in its colours.
    void changeEvent(QEvent* event) override;

private:
    // A side rail as wide as its widest label needs, never narrower than the usual rail.
    void fitRailWidth();

    QList<NavEntry> m_entries;
    QList<NavButton*> m_buttons;
    std::optional<int> m_selected;
    bool m_vertical;
    bool m_allLabels = false;
    bool m_anyLabel = true;
};

} // namespace qf
