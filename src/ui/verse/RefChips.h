#pragma once
// Reference chips that open in place: each chip shows, under the row of chips it ends, a block of
// the verses it names with an open and a collapse button. Blocks stay open while the chips live.

#include <functional>
#include <optional>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "data/records/Records.h"

class QVBoxLayout;

namespace qf {

class LangDb;

struct RefChip
{
    Ref kjv;          // the first verse, King James numbering
    QString label;    // the chip's text
    int verseEnd = 0; // 0 or not above the first verse: that verse alone
};

// How the chips reach their edition and the reader.
struct RefChipHost
{
    std::function<LangDb*()> edition;     // the chips' edition, resolved on every build
    std::function<void(const Ref&)> open; // the reader at that King James verse
    std::function<QString(const QString&)> t;
    std::function<QString(const QString&)> forms; // script forms of shown text; identity when unset
};

// The block of up to 8 verses of a chip (key "inline-" + chip key); "—" when none exists.
class InlineRefBlock : public QWidget
{
    Q_OBJECT

public:
    InlineRefBlock(const RefChipHost& host, const Ref& ref, int verseEnd, std::function<void()> onClose, double indent,
                   QWidget* parent = nullptr);
};

class InlineRefChips : public QWidget
{
    Q_OBJECT

public:
    InlineRefChips(RefChipHost host, QList<RefChip> refs, QWidget* parent = nullptr);

    // The keys of the open chips, in the order they were opened.
    const QStringList& opened() const { return m_opened; }

private:
    void build();
    void toggle(const QString& key);
    // Builds again; when the focus was among the chips, it goes to the chip of `key`.
    void rebuildKeeping(const QString& key);

    RefChipHost m_host;
    QList<RefChip> m_refs;
    QStringList m_opened;
    QVBoxLayout* m_column;
};

} // namespace qf
