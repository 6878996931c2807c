#pragma once
// Stands in for the host's link plug-in while it lives: records every address handed over and
// answers what the test set (taken by default; a refusal or a throw on request). Restores a
// channel-less opener when it ends.

#include <QStringList>

namespace qf::test {

class FakeLinkOpener
{
public:
    enum class Answer
    {
        Opened,
        Refused,
        Throws,
    };

    FakeLinkOpener();
    ~FakeLinkOpener();
    FakeLinkOpener(const FakeLinkOpener&) = delete;
    FakeLinkOpener& operator=(const FakeLinkOpener&) = delete;

    void answer(Answer next) { m_answer = next; }
    // The addresses that reached the host, oldest first.
    const QStringList& opened() const { return m_opened; }

private:
    Answer m_answer = Answer::Opened;
    QStringList m_opened;
};

} // namespace qf::test
