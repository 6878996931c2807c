/*
 * Attaches one QSignalSpy to each signal found on the objects and later reports those that fired.
 * Spies only see what is sent after construction.
 */
#include "SignalCounts.h"

#include <QMetaMethod>

using namespace Qt::StringLiterals;

namespace qf::test {

SignalCounts::SignalCounts(const QList<QObject*>& objects)
{
    for (QObject* object : objects) {
        const QMetaObject* meta = object->metaObject();
        // Starting at methodOffset() skips signals inherited from base classes.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            const QString name = QString::fromLatin1(meta->className()) + u"::"_s + QString::fromLatin1(method.name());
            m_spies.emplace(name, std::make_unique<QSignalSpy>(object, method));
        }
    }
}

std::map<QString, int> SignalCounts::sent() const
{
    // Silent signals get no key, so a test can compare the whole map.
    std::map<QString, int> counts;
    for (const auto& [name, spy] : m_spies)
        if (spy->count() > 0)
            counts[name] = int(spy->count());
    return counts;
}

} // namespace qf::test
