#pragma once
// The bar above a long list while select mode is on: how many are chosen (or a hint), done,
// select all, clear, and the copy actions the list offers. Every element key starts with the
// list's prefix ("history", "tags", "topic", "search").

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>

#include "ui/widgets/controls/TextLookup.h"
#include "ui/widgets/lists/ListSelection.h"

class QLabel;
class QLayout;
class QToolButton;

namespace qf {

class SelectBar : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;
    // Runs an action as a state change of the list and rebuilds the list.
    using Change = std::function<void(const Action&)>;

    struct Actions
    {
        Action copyLinks; // empty: no "Copy links" button
        Action copyRefs;  // empty: no "Copy references" button
        Action copyText;  // empty: no "Copy text" button
        // Further views after the copy buttons, given whether something is chosen; parented by the bar.
        std::function<QList<QWidget*>(bool anyChosen)> extra;
    };

    // `hintKey` is shown while nothing is chosen ("app.select_hint", "app.select_verses_hint").
    SelectBar(const QString& keyPrefix, const QString& hintKey, TextLookup t, Actions actions,
              QWidget* parent = nullptr);

    // Connects the bar to a list's selection; `allKeys` gives the keys as shown. The selection must
    // outlive the bar. Refreshes the bar.
    template <typename K> void bind(ListSelection<K>* selection, std::function<QList<K>()> allKeys, Change change);

    // Refreshes the status text and what is enabled; the list calls it after changing the selection.
    void refresh();

    // The status as shown: the range hint, "{count} selected" or the hint.
    QString statusText() const;

private:
    struct Status
    {
        bool anchorSet = false;
        qsizetype chosen = 0;
        bool anyKeys = false;
    };
    void bindErased(std::function<Status()> status, Action leave, Action selectAll, Action clear, Change change);
    void run(const Action& action);
    QToolButton* copyButton(const QString& textKey, const QString& key, const Action& action, const QString& icon);

    QString m_prefix;
    QString m_hintKey;
    TextLookup m_t;
    Actions m_actions;
    std::function<Status()> m_status;
    Action m_leave;
    Action m_selectAll;
    Action m_clear;
    Change m_change;
    QLabel* m_count;
    QToolButton* m_done;
    QToolButton* m_all;
    QToolButton* m_clearButton;
    QList<QToolButton*> m_copies;
    QLayout* m_second;
    QList<QWidget*> m_extra;
};

template <typename K>
void SelectBar::bind(ListSelection<K>* selection, std::function<QList<K>()> allKeys, Change change)
{
    bindErased(
        [selection, allKeys] {
            return Status{selection->anchor().has_value(), selection->count(), !allKeys().isEmpty()};
        },
        [selection] { selection->leave(); }, [selection, allKeys] { selection->addAll(allKeys()); },
        [selection] { selection->clear(); }, std::move(change));
}

} // namespace qf
