#pragma once
// The search results list as a model: one row per SearchResultRow, replaced whole when a new
// answer arrives. The display role is the row's title and text; RowRole gives the row itself.

#include <functional>

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include "ui/search/HitMarks.h"
#include "ui/search/SearchResultRows.h"

namespace qf {

// How the verse rows of one edition are painted.
struct VerseSpanSource
{
    QString joiner = QStringLiteral(" ");
    bool redLetters = false;
    bool rtl = false;
};

// A verse row's pick id: its edition's code, ":" and the unit's sequence number.
QString pickIdOf(const SearchResultRow& row);

class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        KeyRole = Qt::UserRole + 1,
        KindRole,
    };

    explicit SearchResultsModel(QObject* parent = nullptr);

    void setRows(QList<SearchResultRow> rows, HitMarks marks = {}, QHash<QString, VerseSpanSource> sources = {});
    const HitMarks& marks() const { return m_marks; }
    VerseSpanSource spanSource(const QString& lang) const { return m_sources.value(lang); }
    // While picking, the picked rows are shaded and every verse row ends in a tick box.
    void setPicked(bool picking, const QSet<QString>& ids);
    bool picking() const { return m_picking; }
    bool isPicked(const SearchResultRow& row) const;
    // The height of a slot row's widget at a width; 0 for an unknown slot.
    void setSlotHeight(std::function<int(const QString& key, int width)> height) { m_slotHeight = std::move(height); }
    int slotHeight(const QString& key, int width) const { return m_slotHeight ? m_slotHeight(key, width) : 0; }
    const QList<SearchResultRow>& rows() const { return m_rows; }
    // The row of a model index; null for an invalid index.
    const SearchResultRow* rowAt(const QModelIndex& index) const;
    // The index of the row with that key, or an invalid index.
    QModelIndex indexOfKey(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<SearchResultRow> m_rows;
    HitMarks m_marks;
    QHash<QString, VerseSpanSource> m_sources;
    QSet<QString> m_picked;
    bool m_picking = false;
    std::function<int(const QString& key, int width)> m_slotHeight;
};

// The key of a verse row's end: its verse-page button ("verse-page-" book "-" chapter "-" verse,
// after "lang-" code "-" for another edition's row) or, while picking, its tick box
// ("search-pick-tick-" and the pick id).
QString rowEndKey(const SearchResultRow& row, bool picking);

} // namespace qf
