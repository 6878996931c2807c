#pragma once
// The moderation messages the community site left for the user's signature IDs, one card per
// message, newest first. Being shown marks every message seen and, unless Offline is on, fetches
// them again once, with a thin progress bar while that runs. The site's texts are shown as plain
// text.

#include <QList>
#include <QWidget>

#include "community/MessageBox.h"
#include "ui/notes/NoteSources.h"

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace qf {

class MessagesView : public QWidget
{
    Q_OBJECT

public:
    explicit MessagesView(const NoteSources& sources, QWidget* parent = nullptr);

    // Shows the stored messages; keeps the cards when the messages are the same.
    void refresh();
    bool busy() const { return m_busy; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    QWidget* card(const NoteMessage& message, QWidget* parent);

    NoteSources m_sources;
    bool m_opened = false;
    bool m_busy = false;
    QLabel* m_none;
    QScrollArea* m_scroll;
    QProgressBar* m_progress;
    QWidget* m_cardsBox;
    QVBoxLayout* m_cards;
    QList<NoteMessage> m_shown;
    bool m_drawn = false;
};

} // namespace qf
