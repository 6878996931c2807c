#pragma once
// A page's plain top bar: the back arrow when the page lies above another in its page stack (or
// was opened as a window over another page, which the arrow closes), and an optional title.

#include <QWidget>

class QLabel;
class QToolButton;

namespace qf {

class PageBar : public QWidget
{
    Q_OBJECT

public:
    explicit PageBar(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // The back arrow (key "page-back"), shown only when there is a page to go back to.
    QToolButton* back() const { return m_back; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* m_back;
    QLabel* m_title;
};

} // namespace qf
