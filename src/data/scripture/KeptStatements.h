#pragma once
// Statements of one open database prepared once and used again: a read asked often (a word
// study makes dozens per tap) binds, steps and resets the same statement instead of compiling its
// SQL anew each time. A taken statement is reset and its values cleared when its handle goes; a
// statement still taken (a nested read of the same SQL) is prepared afresh for the inner one.
// Must be destroyed before the database it prepares on.

#include <memory>
#include <optional>
#include <unordered_map>

#include <QString>

#include "platform/sql/SqlDatabase.h"

namespace qf {

class KeptStatements
{
public:
    explicit KeptStatements(SqlDatabase& db) : m_db(db) {}
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    class Taken
    {
    public:
        Taken(Taken&& other) noexcept;
        Taken& operator=(Taken&&) = delete;
        Taken(const Taken&) = delete;
        Taken& operator=(const Taken&) = delete;
        ~Taken();

        SqlStatement& operator*() { return *m_statement; }
        SqlStatement* operator->() { return m_statement; }

    private:
        friend class KeptStatements;
        struct Kept
        {
            SqlStatement statement;
            bool taken = false;
        };
        explicit Taken(Kept& kept);
        explicit Taken(SqlStatement own);

        Kept* m_kept = nullptr;
        std::optional<SqlStatement> m_own;
        SqlStatement* m_statement = nullptr;
    };

    // The statement of `sql`, reset, with the values bound to ?1, ?2, ... in order. Throws SqlError.
    template <class... Args> Taken take(const QString& sql, const Args&... args)
    {
        Taken taken = takeRaw(sql);
        int index = 1;
        (taken->bind(index++, args), ...);
        return taken;
    }

    // Finalizes the statements not taken now, as before the database closes.
    void clear();

private:
    Taken takeRaw(const QString& sql);

    SqlDatabase& m_db;
    std::unordered_map<QString, std::unique_ptr<Taken::Kept>> m_kept;
};

} // namespace qf
