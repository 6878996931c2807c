#pragma once
// A short view with a button under it that replaces it, in place, by the full view. There is no
// way back while the element lives; a new one starts short again.

#include <functional>

#include <QString>
#include <QWidget>

class QPushButton;

namespace qf {

class MoreInPlace : public QWidget
{
    Q_OBJECT
public:
    // Makes a view inside `parent`, the element itself: a view under a style sheet of its own,
    // moved into the element after it was made, would be styled again with all it holds.
    using ViewMaker = std::function<QWidget*(QWidget* parent)>;

    // Takes ownership of both views; `label` is the button's text (shown as plain text).
    MoreInPlace(QWidget* shortView, QWidget* fullView, const QString& label, QWidget* parent = nullptr);
    // The full view is made only when the button asks for it, so a long one costs nothing before.
    MoreInPlace(const ViewMaker& makeShort, ViewMaker makeFull, const QString& label, QWidget* parent = nullptr);

    bool expanded() const { return m_expanded; }
    QPushButton* button() const { return m_button; }
    // Null while a made-later full view has not been made.
    QWidget* fullView() const { return m_full; }

    // Shows the full view in place of the short one (what the button does).
    void expand();

private:
    void addFull();

    QWidget* m_short = nullptr;
    QWidget* m_full = nullptr;
    ViewMaker m_makeFull;
    QPushButton* m_button = nullptr;
    bool m_expanded = false;
};

} // namespace qf
