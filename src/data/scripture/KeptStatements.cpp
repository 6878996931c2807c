/*
 * Each kept statement is lent to one handle at a time, marked by its taken flag. A handle points
 * either at such an entry or at a statement of its own, and its end gives back only the former.
 */
#include "data/scripture/KeptStatements.h"

namespace qf {

KeptStatements::Taken::Taken(Kept& kept) : m_kept(&kept), m_statement(&kept.statement)
{
    kept.taken = true;
}

KeptStatements::Taken::Taken(SqlStatement own) : m_own(std::move(own)), m_statement(&*m_own) {}

// An owned statement now lives in this object, so the pointer is taken anew; a kept one has not
// moved.
KeptStatements::Taken::Taken(Taken&& other) noexcept
    : m_kept(other.m_kept), m_own(std::move(other.m_own)), m_statement(m_own ? &*m_own : other.m_statement)
{
    // Otherwise the source's destructor would reset and free the statement while this handle still
    // uses it.
    other.m_kept = nullptr;
    other.m_statement = nullptr;
    other.m_own.reset();
}

KeptStatements::Taken::~Taken()
{
    if (!m_kept)
        return;
    m_kept->statement.reset();
    m_kept->taken = false;
}

void KeptStatements::clear()
{
    std::erase_if(m_kept, [](const auto& kept) { return !kept.second->taken; });
}

KeptStatements::Taken KeptStatements::takeRaw(const QString& sql)
{
    auto found = m_kept.find(sql);
    if (found == m_kept.end()) {
        auto kept = std::make_unique<Taken::Kept>(Taken::Kept{m_db.prepare(sql), false});
        found = m_kept.emplace(sql, std::move(kept)).first;
    }
    if (found->second->taken)
        return Taken(m_db.prepare(sql));
    return Taken(*found->second);
}

} // namespace qf
