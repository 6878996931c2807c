#pragma once
// The page of the sixth tab: Library, Comments and Settings under a tab strip. The strip follows
// ViewState::moreTab (set from the rail or by opening the library) and writes the reader's own
// choice back to it. In the rail layout the rail chooses the page and the strip is hidden.

#include <QWidget>

#include "ui/shell/ShellPages.h"

class QStackedWidget;
class QTabBar;

namespace qf {

class Packs;
class Reading;
class StateServices;
class ViewState;

class MoreScreen : public QWidget
{
    Q_OBJECT

public:
    // Shows the view's More page at once and follows it (and the labels' language) from then on.
    MoreScreen(ViewState& view, const Reading& reading, const Packs& packs, const StateServices& texts,
               const ShellPages& pages, QWidget* parent = nullptr);

    void setStripShown(bool shown);
    int shownPage() const;
    // The page built for the index; null before it was first shown.
    QWidget* page(int index) const;

protected:
    // A new theme: the strip's icons are painted again in its colours.
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void showPage(int index);
    void paintIcons();

    ViewState& m_view;
    const StateServices& m_texts;
    ShellPages::Builder m_builders[3];
    QTabBar* m_strip;
    QStackedWidget* m_stack;
    QWidget* m_pages[3] = {nullptr, nullptr, nullptr};
    bool m_following = false;
};

} // namespace qf
