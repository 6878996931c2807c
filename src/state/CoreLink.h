#pragma once
// What the application state needs of the open core pack: its build stamp, its books and its
// comment sections. PlainCore reads just that from "core.sqlite"; the full core reader can stand
// behind the same interface.

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "data/Records.h"
#include "platform/SqlDatabase.h"

namespace qf {

// One comment section of a note level, in stored order.
struct CoreSection
{
    QString level;
    QString anchor;
    QString labelKey;

    friend bool operator==(const CoreSection&, const CoreSection&) = default;
};

class CoreData
{
public:
    virtual ~CoreData() = default;
    // meta "built_at"; empty when absent.
    virtual QString builtAt() const = 0;
    // Every book in id order.
    virtual const QList<Book>& books() const = 0;
    // Every section by level and order; empty without table comment_section.
    virtual QList<CoreSection> commentSections() = 0;
    // Closes the connection; nothing is read afterwards.
    virtual void close() = 0;
};

// Builds the core reader on an open read-only connection; throws SqlError or QfError when the
// file is not a core pack.
using CoreOpener = std::function<std::unique_ptr<CoreData>(SqlDatabase db)>;

class PlainCore : public CoreData
{
public:
    // Reads meta and book at once. Throws SqlError when either table is missing, QfError(Type) for
    // a NULL or wrong-typed book column.
    explicit PlainCore(SqlDatabase db);

    QString builtAt() const override { return m_builtAt; }
    const QList<Book>& books() const override { return m_books; }
    QList<CoreSection> commentSections() override;
    void close() override;

private:
    SqlDatabase m_db;
    QString m_builtAt;
    QList<Book> m_books;
};

std::unique_ptr<CoreData> openPlainCore(SqlDatabase db);

} // namespace qf
