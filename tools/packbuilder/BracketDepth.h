#pragma once
// How deep a walk over dictionary text stands inside round or square brackets. A closing
// bracket with none open is only text: the dictionaries have a few.
#include <QChar>

namespace qf {

class BracketDepth
{
public:
    // Moves past `c`; true when it opened or closed a bracket.
    bool step(QChar c);
    int depth() const { return m_depth; }

private:
    int m_depth = 0;
};

} // namespace qf
