#pragma once
// What the application state needs of the open core pack (its build stamp, books and comment
// sections) behind one small interface, so that tests can stand in for the pack; openCoreReader gives
// the real core reader behind it.

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

class CoreDb;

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
    // The full core reader; null for a stand-in.
    virtual CoreDb* reader() = 0;
};

// Builds the core on an open read-only connection; throws SqlError or QfError when the file is
// not a core pack.
using CoreOpener = std::function<std::unique_ptr<CoreData>(SqlDatabase db)>;

// The core reader (CoreDb) behind the interface.
std::unique_ptr<CoreData> openCoreReader(SqlDatabase db);

} // namespace qf
