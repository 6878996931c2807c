/*
 * Plugs a recording channel into the shared LinkOpener; the channel captures this object, so the
 * destructor has to reset the opener.
 */
#include "support/FakeLinkOpener.h"

#include <stdexcept>

#include "platform/host/LinkOpener.h"

namespace qf::test {

FakeLinkOpener::FakeLinkOpener()
{
    LinkOpener::resetInstance();
    LinkOpener::instance().setChannel([this](const QString& url, LinkAnswer answer) {
        // Recorded before the answer is chosen, so refused and throwing calls count too.
        m_opened.append(url);
        if (m_answer == Answer::Throws)
            throw std::runtime_error("no link opener");
        answer(m_answer == Answer::Opened);
    });
}

FakeLinkOpener::~FakeLinkOpener()
{
    LinkOpener::resetInstance();
}

} // namespace qf::test
