#pragma once
// The background build of a core database's sounds-like index: one chunk of lexicon rows per turn
// of the event loop, so drawing and input go on while the lexicon is folded. Made by
// HeardIndex::warm.

#include <memory>
#include <optional>

#include <QObject>
#include <QString>

namespace qf {

class CoreDb;
class HeardIndex;

class HeardWarmup : public QObject
{
    Q_OBJECT

public:
    // Starts at the next turn of the event loop; the object deletes itself after finished().
    HeardWarmup(CoreDb& core, QObject* parent);
    ~HeardWarmup() override;

    // Rows read per turn of the event loop.
    static constexpr int kChunk = 500;

Q_SIGNALS:
    // The task is over: the index is stored, was there already, or the build failed (reported).
    void finished();

private:
    void step();
    void finish();

    CoreDb* m_core;
    std::weak_ptr<const void> m_coreAlive;
    std::unique_ptr<HeardIndex> m_index;
    std::optional<QString> m_lastId;
};

} // namespace qf
