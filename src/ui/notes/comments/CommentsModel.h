#pragma once
// The rows of the comments page: day headings and the comments under them, in the order given.
// Rows are made a stretch at a time as the list scrolls towards their end (fetchMore), and what a
// comment row shows is worked out only when the row is first asked for (painted or measured), so
// that a long cache shows at once and a new filter lays out only what is seen.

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

    // Entries whose rows are made at once, and how many more each fetch adds.
    static constexpr int firstEntries = 120;
    static constexpr int moreEntries = 240;

    // Replaces the rows: a heading before every entry whose day differs from the one before
    // (an empty day reads `undated`).
    void setEntries(QList<PooledComment> entries, DayOf dayOf, const QString& undated, LookMaker look);
    // Forgets the worked-out rows, keeping the entries (the chosen person or a name changed).
    void relook(LookMaker look);

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    bool isHeading(int row) const;
    QString heading(int row) const;
    // Null for a heading or a row out of range.
    const PooledComment* entryAt(int row) const;
    // The look of a comment row, worked out on first use; an empty look for a heading.
    const CommentLook& lookAt(int row) const;
    // Every entry, also those whose rows are not made yet.
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    const QList<PooledComment>& entries() const { return m_entries; }

private:
    struct Line
    {
        int entry = -1; // -1: a heading
        QString day;
    };

    // The rows of up to `count` entries after those made, going on from the day before.
    std::vector<Line> nextLines(int count, std::optional<QString>& lastDay) const;
    void addLines(std::vector<Line> lines, std::optional<QString> lastDay);

    QList<PooledComment> m_entries;
    std::vector<Line> m_lines;
    int m_entriesInLines = 0;
    std::optional<QString> m_lastDay;
    DayOf m_dayOf;
    QString m_undated;
    LookMaker m_look;
    mutable std::vector<std::optional<CommentLook>> m_looks;
};

} // namespace qf
