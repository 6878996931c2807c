#pragma once
// The rows of the comments page: day headings and the comments under them, in the order given.
// What a comment row shows is worked out only when the row is first asked for (painted or
// measured), so that a long cache shows at once.

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "community/CommunityStore.h"
#include "data/records/Records.h"

namespace qf {

// What one comment row shows.
struct CommentLook
{
    QString place;
    std::optional<Ref> verse; // for the hover preview of the place
    QString clock;            // time of day; empty when none
    QString text;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool own = false;
    QString author; // "anon" when the entry has none
    QString idName; // own entries: the signature ID's name, when it is on this device
    QString tag;    // others' entries: the person tag; empty when none
    QString lang;   // the own language code in upper case
    bool tagChosen = false;
};

class CommentsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using LookMaker = std::function<CommentLook(const PooledComment&)>;
    using DayOf = std::function<QString(const PooledComment&)>;

    enum Role
    {
        KeyRole = Qt::UserRole + 1, // "day-" + day text, or "comment-" + entry hash
        HeadingRole,                // true for a day heading
    };

    explicit CommentsModel(QObject* parent = nullptr);

    // Replaces the rows: a heading before every entry whose day differs from the one before
    // (an empty day reads `undated`).
    void setEntries(QList<PooledComment> entries, const DayOf& dayOf, const QString& undated, LookMaker look);
    // Forgets the worked-out rows, keeping the entries (the chosen person or a name changed).
    void relook(LookMaker look);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    bool isHeading(int row) const;
    QString heading(int row) const;
    // Null for a heading or a row out of range.
    const PooledComment* entryAt(int row) const;
    // The look of a comment row, worked out on first use; an empty look for a heading.
    const CommentLook& lookAt(int row) const;
    int entryCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Line
    {
        int entry = -1; // -1: a heading
        QString day;
    };

    QList<PooledComment> m_entries;
    std::vector<Line> m_lines;
    LookMaker m_look;
    mutable std::vector<std::optional<CommentLook>> m_looks;
};

} // namespace qf
