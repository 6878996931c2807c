#pragma once
// The rows of the topics list: every topic of the three indexes, narrowed by typed text (matched
// in the stored and the shown name, ignoring case) and by index; with all indexes a name is one
// row naming each index that has it. A model over fixed-height rows, so the long list scrolls
// without measuring.

#include <functional>

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

struct TopicListRow
{
    TopicRef topic;   // the source of the first kept reference of the name
    QString shown;    // the translated name, else the stored one
    QString subtitle; // the indexes, and " · " with the stored name when the shown one differs

    friend bool operator==(const TopicListRow&, const TopicListRow&) = default;
};

// What the rows are computed from, read once per language.
struct TopicListSource
{
    QList<TopicRef> topics;         // in the core's order: by name ignoring case, then index
    QHash<QString, QString> labels; // topic name -> translated name; empty for English
    bool sortByShown = false;       // a translated list sorts by the shown name
    std::function<QString(const QString& source)> sourceName;
};

// The source with what every keystroke would otherwise work out again: the shown names, both
// names lower-cased, and each name's indexes.
struct PreparedTopics
{
    TopicListSource from;
    QStringList shown;
    QStringList lowerTopic;
    QStringList lowerShown;
    QHash<QString, QString> allSources; // topic name -> its indexes' names joined by ", "
};

PreparedTopics prepareTopics(TopicListSource from);
// `query` trimmed and lower-cased matches; `source` empty for every index.
QList<TopicListRow> topicListRows(const PreparedTopics& prepared, const QString& query, const QString& source);
QList<TopicListRow> topicListRows(const TopicListSource& from, const QString& query, const QString& source);

class TopicsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1, // "topic-" + source + "|" + name
        SubtitleRole,
    };

    explicit TopicsModel(QObject* parent = nullptr);

    // Replaces the source (a new language) and recomputes.
    void setSource(TopicListSource source);
    // Recomputes for a filter; nothing changes when both are as before.
    void setFilter(const QString& query, const QString& source);
    const QList<TopicListRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void recompute();

    PreparedTopics m_source;
    QString m_query;
    QString m_chosen;
    QList<TopicListRow> m_rows;
};

} // namespace qf
