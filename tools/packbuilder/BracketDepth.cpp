/*
 * Counts round and square brackets in one depth, which never goes below zero.
 */
#include "BracketDepth.h"

namespace qf {

bool BracketDepth::step(QChar c)
{
    if (c == u'(' || c == u'[') {
        ++m_depth;
        return true;
    }
    if ((c == u')' || c == u']') && m_depth > 0) {
        --m_depth;
        return true;
    }
    return false;
}

} // namespace qf
