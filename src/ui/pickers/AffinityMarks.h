#pragma once
// The small marks in the corner of a picker tile that tell which of the reader's tags, and whether
// notes, touch that book, chapter or verse: counts on book and chapter tiles, dots on verse tiles.
// Also the colours of the marks and the counting of marks per tile from the marked verses.

#include <functional>
#include <optional>
#include <utility>

#include <QColor>
#include <QList>
#include <QMap>
#include <QWidget>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"

namespace qf {

// Tag id -> count of one tile; id 0 stands for the reader's notes.
using TileMarks = QMap<qint64, int>;
// Tag id -> colour, in the order marks are drawn: the tags as listed, then 0 (notes) last.
using AffinityColors = QList<std::pair<qint64, QColor>>;

// The built-in star in amber whatever it stores, other tags in their stored ARGB colour, then
// notes in blue-grey.
AffinityColors affinityColors(const QList<UserTag>& tags);

// The marks per tile: a chapter of the edition when `chapter` is none, else a verse of that
// chapter. `toPlace` maps a King James verse to the edition's own (none: the edition lacks it,
// and the pair is skipped).
QMap<int, TileMarks> rollUp(const QList<VerseMark>& pairs, const std::function<std::optional<Ref>(const Ref&)>& toPlace,
                            std::optional<int> chapter);

class AffinityMarks : public QWidget
{
    Q_OBJECT

public:
    // Draws at most `limit` marks, in the colours' order, followed by "+" when there are more; a
    // tag id missing from the colours is not drawn; nothing at all without a count above 0.
    AffinityMarks(const TileMarks& marks, const AffinityColors& colors, bool dots, int limit = 3,
                  QWidget* parent = nullptr);

    // The ids drawn, in order.
    const QList<qint64>& shownIds() const { return m_ids; }
    bool more() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<qint64> m_ids;
    bool m_more = false;
    bool m_dots = false;
};

} // namespace qf
