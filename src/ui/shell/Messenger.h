#pragma once
// The short message that rises at the bottom of a page and goes by itself (a confirmation such as
// "Copied"). One messenger per host page; a new message replaces the one showing.

#include <QFrame>

class QLabel;
class QTimer;

namespace qf {

class Messenger : public QFrame
{
    Q_OBJECT

public:
    // Lies over the bottom of `host` and follows its size.
    explicit Messenger(QWidget* host);

    // The messenger of the nearest host above the widget (or of the widget itself); null when there
    // is none.
    static Messenger* of(QWidget* widget);

    // Shows the text (plain) for `ms` milliseconds, hiding what was showing first.
    void say(const QString& text, int ms = 4000);
    void dismiss();
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* m_text;
    QTimer* m_timer;
};

} // namespace qf
