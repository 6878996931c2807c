#pragma once
// The dialog for typing a longer text: an ordinary dialog, or, on a window under 500 high and
// wider than high, a page over the whole window (key "text-box-dialog-page") with the title and
// the actions in one top row.

#include <QDialog>
#include <QList>

class QAbstractButton;

namespace qf {

class TextBoxDialog : public QDialog
{
    Q_OBJECT

public:
    // Takes the content (as a rule a text field) and the actions (as a rule buttons). Open it with
    // open(); it decides its form from `parent`'s window.
    TextBoxDialog(const QString& title, QWidget* content, QList<QAbstractButton*> actions, QWidget* parent);

    // Whether a window of that size shows the full-window form.
    static bool fullWindow(const QSize& window);
    bool isFullWindow() const { return m_full; }

private:
    bool m_full = false;
};

} // namespace qf
