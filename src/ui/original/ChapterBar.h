#pragma once
// The bar of a chapter page in the original languages: a large title over a quieter subtitle in
// place of the bar's own title, then flat icon buttons at the end.

#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace qf {

class PageBar;

class ChapterBar
{
public:
    // Makes the bar under `page`; an empty key leaves that line unnamed.
    ChapterBar(QWidget* page, const QString& titleKey, const QString& subtitleKey);

    PageBar* bar() const { return m_bar; }
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }

    // Adds an icon button (its icon painted later) at the end of the bar.
    QToolButton* addAction(const QString& key, const QString& tip);

private:
    PageBar* m_bar;
    QHBoxLayout* m_row;
    QLabel* m_title;
    QLabel* m_subtitle;
};

} // namespace qf
