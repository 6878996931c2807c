#pragma once
// The licences of the libraries this program is built with (Qt, SQLite, zlib, Botan, JSON for
// Modern C++, QtKeychain), as the credits' software licences page lists them beside the fonts'.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// One licence and what it covers.
struct LicenceNotice
{
    QStringList packages; // e.g. "SQLite 3.40.1"
    QString text;

    friend bool operator==(const LicenceNotice&, const LicenceNotice&) = default;
};

// The libraries' notices, each naming the version this build uses where the library tells it.
QList<LicenceNotice> softwareLicences();

} // namespace qf
