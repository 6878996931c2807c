#pragma once
// The search of editions tokenised by characters for terms shorter than three characters, which
// the full-text index cannot find: an FTS5 expression becomes an SQL condition of substring tests
// over folded, space-free texts (a temporary table of every unit's text, or given columns).

#include <optional>

#include <QString>
#include <QStringList>

#include "data/scripture/SqlCondition.h"

namespace qf {

class LangDb;

class ShortWordScan
{
public:
    explicit ShortWordScan(LangDb& edition);

    // True only in character mode when some quoted term has fewer than 3 code points (spaces
    // inside it do not count).
    bool hasShortWord(const QString& expression) const;
    // The scan condition of an expression, or nothing when it needs no scan. Without `hays` the
    // unit scan is meant: the scan table is filled first (SqlError passes on) and each term tests
    // the unit's scan text, so the caller's query must name the unit table "u".
    std::optional<SqlCondition> scanWhere(const QString& expression, const QStringList& hays = {});
    // Fills temp.qf_scan once per open edition, in one transaction; a failure rolls back, passes
    // the SqlError on and leaves the table to be filled again by the next search.
    void ensureScanTable();

    bool built() const { return m_built; }
    // How often the table was filled (diagnostics and tests).
    int fills() const { return m_fills; }

private:
    LangDb& m_edition;
    bool m_built = false;
    int m_fills = 0;
};

} // namespace qf
