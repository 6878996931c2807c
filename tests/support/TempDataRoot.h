#pragma once
// A temporary data root for one test: sets QF_HOME to a fresh folder and restores the old value
// when the test ends.

#include <QByteArray>
#include <QString>

#include "support/TempDir.h"

namespace qf::test {

class TempDataRoot
{
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    // The base folder that QF_HOME names.
    QString home() const { return m_dir.path(); }
    // home()/quillfold, where the program keeps its data.
    QString root() const;

private:
    TempDir m_dir;
    QByteArray m_old;
    bool m_hadOld = false;
};

} // namespace qf::test
