#pragma once
// The reader's other recorded forms of an entry as an opening list: the forms of the studied verse
// always shown, the rest while open, under a button that counts them.

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

namespace qf {

class StateServices;

class ReaderMoreForms : public QWidget
{
    Q_OBJECT

public:
    // Takes the buttons over; `onOpen` (may be empty) runs on every opening.
    ReaderMoreForms(const StateServices& texts, const QString& strongs, int n, QList<QWidget*> pinned,
                    QList<QWidget*> rest, std::function<void()> onOpen, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    // Opens or closes without running `onOpen` (a list rebuilt in the state it had).
    void setOpenQuietly(bool open);

Q_SIGNALS:
    void openChanged(bool open);

private:
    void toggle();
    void showState();

    QString m_strongs;
    int m_n = 0;
    bool m_open = false;
    std::function<void()> m_onOpen;
    QPushButton* m_button = nullptr;
    QWidget* m_gap = nullptr;
    QWidget* m_rest = nullptr;
};

} // namespace qf
