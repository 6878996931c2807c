#pragma once
// The short message that rises at the bottom of a page and goes by itself (a confirmation such as
// "Copied"), with at most one action (such as "Undo"); a message that persists stays until it is
// closed (its close button) or its action is used. One messenger per host page; a new message
// replaces the one showing, and the replaced message's action is lost.

#include <functional>

#include <QFrame>

class QLabel;
class QPushButton;
class QTimer;

namespace qf {

// One message as the messenger shows it.
struct MessengerNote
{
    QString text;
    int ms = 4000;
    QString key;         // the messenger's element key while this shows; "messenger" when empty
    QString actionLabel; // one action button when not empty
    QString actionKey;   // the action button's element key; "messenger-action" when empty
    std::function<void()> action;
    bool closesOnTap = false;
    // Stays after `ms` until closed or its action is used; shows a close button (key
    // "messenger-close").
    bool persists = false;
    QString closeLabel; // the close button's tooltip and spoken name
};

// A bar lying along the bottom of a page (a select bar) sets this property to true: messages rise
// above it instead of covering its buttons.
inline constexpr char kKeepsMessagesClear[] = "qfKeepsMessagesClear";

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
    // Shows the note, hiding what was showing first. Pressing its action hides it and then runs the
    // action once; what the action throws is reported.
    void post(MessengerNote note);
    void dismiss();
    QString text() const;
    // How long the message showing now was given; 0 when none shows.
    int shownMs() const;
    // Whether the message showing now goes by itself (false for one that persists, or none).
    bool closesByItself() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();
    void runAction();

    QLabel* m_text;
    QPushButton* m_action;
    QPushButton* m_close;
    QTimer* m_timer;
    std::function<void()> m_run;
    bool m_closesOnTap = false;
};

} // namespace qf
