#pragma once
// The sheet that puts tags on chosen King James spans or takes them off: one chip per tag, on when
// the tag marks every span exactly. Each switch is one change of the store over all spans.

#include <QList>
#include <QString>
#include <QWidget>

#include "data/user/UserRecords.h"

namespace qf {

class StateServices;
class Tags;

class SpanTagSheet : public QWidget
{
    Q_OBJECT

public:
    // Titled "Tag {label}"; the chips switch the tags of `spans` in `tags`.
    SpanTagSheet(Tags& tags, const StateServices& texts, QList<Span> spans, const QString& label,
                 QWidget* parent = nullptr);

    // Reads the spans' tags again and shows them.
    void redraw();

private:
    void toggle(qint64 tagId, bool on);

    Tags& m_tags;
    const StateServices& m_texts;
    QList<Span> m_spans;
    QWidget* m_section = nullptr;
};

} // namespace qf
