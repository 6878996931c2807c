#pragma once
// A page's plain top bar: the back arrow when the page lies above another in its page stack (or
// was opened as a window over another page, which the arrow closes), and an optional title.

#include <QWidget>

class QLabel;
class QToolButton;

namespace qf {

class StateServices;

class PageBar : public QWidget
{
    Q_OBJECT

public:
    // The back arrow's tip comes from `texts` (which must outlive the bar), in the interface
    // language of the moment the bar is shown.
    explicit PageBar(const StateServices& texts, const QString& title = {}, QWidget* parent = nullptr);
    // For a page whose texts are not the state's (the first run's): the tip as given.
    PageBar(const QString& backTip, const QString& title, QWidget* parent);

    void setTitle(const QString& title);
    // The back arrow (key "page-back"), shown only when there is a page to go back to.
    QToolButton* back() const { return m_back; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PageBar(const StateServices* texts, const QString& backTip, const QString& title, QWidget* parent);

    const StateServices* m_texts;
    QString m_backTip;
    QToolButton* m_back;
    QLabel* m_title;
};

} // namespace qf
