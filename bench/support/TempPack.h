#pragma once
// A pack file in its own temporary folder, removed with the folder when the benchmark ends.

#include <QString>
#include <QTemporaryDir>

namespace qf::bench {

struct TempPack
{
    QTemporaryDir dir;
    QString path;
};

} // namespace qf::bench
