#pragma once
// The comments page of the More tab: every cached comment that is not hidden, newest first under
// day headings, narrowed by the chips (All, the moderation messages, Mine, Drafts, one chip per
// language, the chosen person). Drafts shows the user's own notes instead; the messages chip shows
// the moderation messages. A row opens its place; others' comments carry the remove flag. The
// filters live in the view facet for the run; the page reads the cache once per change of the
// comments and narrows it again for each chip.

#include <optional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "community/CommunityStore.h"
#include "ui/notes/NoteSources.h"
#include "ui/notes/comments/CommentsBrowserRules.h"
#include "ui/notes/comments/CommentsModel.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace qf {

class CommentsList;
class DraftsList;
class MessagesView;

class CommentsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CommentsScreen(const NoteSources& sources, QWidget* parent = nullptr);

    // Reads the cache, the notes and the unread count again and shows them in place.
    void rebuild();

    CommentsList* list() const { return m_list; }
    // The messages view while the messages chip is on; null otherwise.
    MessagesView* messages() const;
    // Applies a chip's change: the filters go to the view facet, which notifies.
    void choose(const CommentsView& next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CommentsView view() const;
    QPushButton* chip(const QString& key, QWidget* parent);
    // The chip's look in the theme in use.
    void styleChip(QPushButton* chip) const;
    void refreshChips(const QStringList& codes);
    void refreshBody();
    const QList<PooledComment>& shown();
    // The day heading of a time text, worked out once per text.
    QString dayOf(const QString& at);
    CommentLook lookOf(const PooledComment& entry) const;
    bool isMine(const PooledComment& entry) const;
    void openRow(int row);
    void askFlag(int row);
    void queueRebuild();

    NoteSources m_sources;
    bool m_messages = false;
    std::optional<QList<PooledComment>> m_shown;
    QStringList m_shownFor; // the languages m_shown was ranked by
    QStringList m_shownCodes;
    QHash<QString, QString> m_days;
    PlaceNames m_names;
    bool m_queued = false;

    QWidget* m_chipBox;
    QHBoxLayout* m_chipRow;
    QScrollArea* m_chipScroll;
    QPushButton* m_all;
    QPushButton* m_messagesChip;
    QPushButton* m_mine;
    QPushButton* m_drafts;
    QList<QPushButton*> m_langChips;
    QStringList m_codes;
    QPushButton* m_person;
    QStackedWidget* m_body;
    QWidget* m_listPage;
    QLabel* m_count = nullptr;
    QStackedWidget* m_listStack;
    CommentsModel* m_model;
    CommentsList* m_list;
    QScrollArea* m_draftsScroll;
    DraftsList* m_draftsList;
    QLabel* m_none;
    QWidget* m_messagesHost;
    QPointer<MessagesView> m_messagesView;
};

} // namespace qf
