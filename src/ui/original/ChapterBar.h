#pragma once
// The bar of a chapter page in the original languages: a large title over a quieter subtitle in
// place of the bar's own title, then flat icon buttons at the end. Also what else the two chapter
// pages (the original-language reading and the reverse interlinear) share: their list and their
// chapter keys.

#include <QString>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QToolButton;
class QWidget;

namespace qf {

class PageBar;
class PositionedList;
class StateServices;

class ChapterBar
{
public:
    // Makes the bar under `page`; an empty key leaves that line unnamed. `texts` must outlive it.
    ChapterBar(const StateServices& texts, QWidget* page, const QString& titleKey, const QString& subtitleKey);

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

// The list of a chapter page, added under its bar: framed, padded and no wider than reads well.
PositionedList* addChapterList(QWidget* page);
// The chapter Ctrl+Left (-1) or Ctrl+Right (+1) turns to; 0 for any other key.
int chapterStepOf(const QKeyEvent& event);

} // namespace qf
