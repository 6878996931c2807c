#pragma once
// The colour ids of the bookmarked King James verses, for shading verse numbers: kept until the
// bookmarks change or the primary language moves.

#include <optional>

#include <QHash>
#include <QObject>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class AppState;

class BookmarkShades : public QObject
{
    Q_OBJECT

public:
    // Made before the screen's own handlers of bookmarksChanged, so that they read the new shades.
    explicit BookmarkShades(AppState& state, QObject* parent = nullptr);

    // The more recently used bookmark wins a verse, the active one over all. Store errors pass on.
    const QHash<Ref, int>& shades();

private:
    AppState& m_state;
    std::optional<QString> m_primary; // nothing until read and after the bookmarks change
    QHash<Ref, int> m_shades;
};

} // namespace qf
