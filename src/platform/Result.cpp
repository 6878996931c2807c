/*
 * Turns an error into text for logs: toString() puts the name from errorKindName() in front of the
 * key and, when there is one, the detail.
 */
#include "platform/Result.h"

namespace qf {

QString errorKindName(ErrorKind kind)
{
    // There is no default label, so a compiler can warn when a new kind lacks a case. Other and
    // values outside the enumerators reach the return below.
    switch (kind) {
    case ErrorKind::Argument:
        return QStringLiteral("argument");
    case ErrorKind::NotFound:
        return QStringLiteral("not-found");
    case ErrorKind::Io:
        return QStringLiteral("io");
    case ErrorKind::Sql:
        return QStringLiteral("sql");
    case ErrorKind::Format:
        return QStringLiteral("format");
    case ErrorKind::Type:
        return QStringLiteral("type");
    case ErrorKind::Offline:
        return QStringLiteral("offline");
    case ErrorKind::Network:
        return QStringLiteral("network");
    case ErrorKind::AppTooOld:
        return QStringLiteral("app-too-old");
    case ErrorKind::DamagedDownload:
        return QStringLiteral("damaged-download");
    case ErrorKind::BadPack:
        return QStringLiteral("bad-pack");
    case ErrorKind::Keychain:
        return QStringLiteral("keychain");
    case ErrorKind::NoSite:
        return QStringLiteral("no-site");
    case ErrorKind::Other:
        break;
    }
    return QStringLiteral("other");
}

QString Error::toString() const
{
    QString text = errorKindName(kind) + QStringLiteral(": ") + key;
    // With kind Io, key "k" and detail "d" the text is "io: k (d)"; without a detail it is "io:
    // k", with no empty brackets.
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return text;
}

} // namespace qf
