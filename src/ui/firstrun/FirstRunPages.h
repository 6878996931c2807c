#pragma once
// The two pages of a first start, over the first-run model: page 1 asks the language the reader
// reads in (Up and Down choose, Enter continues), page 2 which other Bibles to keep (Alt+Left or
// Esc goes back), and "Start reading" answers. Page 1 opens with the keyboard focus on the chosen
// row, which the focus follows while Up and Down choose. The whole page runs right to left for Arabic and
// Hebrew. The pages keep no state of their own and refresh in place when the model changes.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace qf {

class FirstRun;
class FirstRunChooseRow;
class FirstRunTickRow;
class WhyOldBiblesLink;

class FirstRunPages : public QWidget
{
    Q_OBJECT

public:
    // The model may go (the answer drops it); the pages then stay as they were.
    explicit FirstRunPages(FirstRun& model, QWidget* parent = nullptr);

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeChoosePage();
    QWidget* makeMorePage();
    void step(int delta);
    void fillChooseRows();
    // The row of the chosen language; the continue button while there is none.
    QWidget* chosenRowOrContinue() const;
    void scrollToChosenRow();
    void fillTickRows();

    QPointer<FirstRun> m_model;
    QStackedLayout* m_pages = nullptr;
    int m_shownPage = 0;

    QLabel* m_choose = nullptr;
    QLabel* m_later = nullptr;
    QLabel* m_whyLine = nullptr;
    WhyOldBiblesLink* m_why = nullptr;
    QLabel* m_notOffered = nullptr;
    QScrollArea* m_langScroll = nullptr;
    QVBoxLayout* m_chooseRows = nullptr;
    QList<FirstRunChooseRow*> m_chooseRowList;
    QStringList m_chooseCodes;
    QPushButton* m_continue = nullptr;

    QToolButton* m_back = nullptr;
    QLabel* m_more = nullptr;
    QLabel* m_waits = nullptr;
    QLabel* m_library = nullptr;
    QVBoxLayout* m_tickRows = nullptr;
    QList<FirstRunTickRow*> m_tickRowList;
    QStringList m_tickCodes;
    WhyOldBiblesLink* m_whyFoot = nullptr;
    QPushButton* m_start = nullptr;
};

} // namespace qf
