#pragma once
// The pages of one tab, one above the other: a page pushed from a screen covers it until it is
// popped. The first page is never popped. Esc that nothing inside a pushed page takes leaves it.

#include <QList>
#include <QPointer>
#include <QStackedWidget>

namespace qf {

class PageStack : public QStackedWidget
{
    Q_OBJECT

public:
    // Takes `first` as the bottom page.
    explicit PageStack(QWidget* first, QWidget* parent = nullptr);

    // The stack the widget lies in (the nearest above it). A widget of the home shell outside every
    // stack (the word panel beside the reader) gets the shown tab's stack. Null elsewhere.
    static PageStack* of(QWidget* widget);

    // Takes ownership and shows the page on top.
    void push(QWidget* page);
    // Puts the page in the place of the top page, which is deleted later; on the first page it
    // pushes instead. The depth stays.
    void replaceTop(QWidget* page);
    // Drops the top page (deleted later); false on the first page. When the focus was on the dropped
    // page, it goes back to where it was when that page was pushed (the row that opened it).
    bool pop();
    // Back to the first page.
    void popToFirst();
    bool canPop() const { return count() > 1; }

Q_SIGNALS:
    void depthChanged(int depth);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Per pushed page, the widget that had the focus before it.
    QList<QPointer<QWidget>> m_focusBefore;
};

} // namespace qf
