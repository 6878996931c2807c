/*
 * Puts the full core reader behind the small CoreData interface: openCoreReader moves an open
 * connection into a wrapper that owns the CoreDb and answers from it.
 */
#include "state/packs/CoreLink.h"

#include "data/scripture/CoreDb.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

class FullCore : public CoreData
{
public:
    explicit FullCore(SqlDatabase db) : m_core(std::move(db)) {}

    QString builtAt() const override { return m_core.meta().value(u"built_at"_s); }
    const QList<Book>& books() const override { return m_core.books(); }
    // Flattens the lists per level into one, copying the level onto each section: level a with
    // anchors x and y gives (a, x) and (a, y).
    QList<CoreSection> commentSections() override
    {
        QList<CoreSection> sections;
        for (const LevelSections& level : m_core.commentSections())
            for (const CommentSection& section : level.sections)
                sections.append(CoreSection{level.level, section.anchor, section.labelKey});
        return sections;
    }
    void close() override { m_core.close(); }
    CoreDb* reader() override { return &m_core; }

private:
    CoreDb m_core;
};

} // namespace

std::unique_ptr<CoreData> openCoreReader(SqlDatabase db)
{
    return std::make_unique<FullCore>(std::move(db));
}

} // namespace qf
