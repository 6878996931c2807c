/*
 * Empties the type lookup first, since it holds bare pointers into the owning list, then destroys
 * the objects from the last made back.
 */
#include "state/StateAttachments.h"

namespace qf {

StateAttachments::~StateAttachments()
{
    m_items.clear();
    while (!m_order.empty())
        m_order.pop_back();
}

} // namespace qf
