#pragma once
// A plain-text field of several lines that takes at most `cap` characters (typed or pasted text
// past the cap is cut where it went in), grows between a least and a most number of lines, makes
// a new line on Enter and sends on Ctrl+Enter. It shows its length against the cap in a counter
// label that the caller places.

#include <QPlainTextEdit>

class QLabel;

namespace qf {

class CappedTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    CappedTextEdit(int cap, int leastLines, int mostLines, QWidget* parent);

    // The text as typed.
    QString text() const { return toPlainText(); }
    int cap() const { return m_cap; }
    // "12/2000", kept up to date; owned by this field's parent.
    QLabel* counter() const { return m_counter; }

Q_SIGNALS:
    // Ctrl+Enter (or Ctrl+Return).
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepCap();
    void fitHeight();

    int m_cap;
    int m_least;
    int m_most;
    QLabel* m_counter;
    bool m_cutting = false;
};

} // namespace qf
