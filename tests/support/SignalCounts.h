#pragma once
// Counts every signal of the given objects, by "Class::signal", for "who was told what" checks.

#include <map>
#include <memory>

#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QString>

namespace qf::test {

class SignalCounts
{
public:
    explicit SignalCounts(const QList<QObject*>& objects);

    // The signals sent since the counts began, with how often.
    std::map<QString, int> sent() const;

private:
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace qf::test
