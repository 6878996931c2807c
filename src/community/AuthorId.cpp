/*
 * Gives a stored ID its signing key, derives tags from the private key, and decides whether an
 * entry belongs to the user. The key is parsed on first use and then cached in the object. Tags go
 * through the hex helpers, which pad, check and decode the key to 32 bytes before it is used for
 * the HMAC.
 */
#include "community/AuthorId.h"

#include "community/CommunityTags.h"
#include "platform/Errors.h"

namespace qf {

const DeviceKey* AuthorId::key() const
{
    if (!m_keyBuilt) {
        // Set before the attempt, so malformed hex is parsed once and later calls return null
        // directly. A change to privateHex after the first call is not picked up.
        m_keyBuilt = true;
        if (!privateHex.isEmpty()) {
            try {
                m_key = std::make_shared<const DeviceKey>(DeviceKey::fromPrivateHex(privateHex));
            } catch (const QfError& error) {
                if (error.kind() != ErrorKind::Format)
                    throw;
            }
        }
    }
    return m_key.get();
}

bool AuthorId::operator==(const AuthorId& other) const
{
    // The cached key is left out, so a copy whose key is already built still equals one whose key
    // is not.
    return id == other.id && label == other.label && created == other.created && isDefault == other.isDefault &&
           deleted == other.deleted && fingerprint == other.fingerprint && privateHex == other.privateHex;
}

QString newNid()
{
    // 16 random bytes: every hex digit is uniform over 0..15.
    return QString::fromLatin1(secureRandomBytes(16).toHex());
}

QString padHex64(const QString& hex)
{
    // "abc" becomes 61 zeros and "abc"; longer input passes unchanged, and bytesOfHex then reads
    // its first 64 digits.
    return hex.size() >= 64 ? hex : QString(64 - hex.size(), QLatin1Char('0')) + hex;
}

QByteArray bytesOfHex(const QString& hex)
{
    if (hex.size() < 64)
        throw QfError(ErrorKind::Format, QStringLiteral("Not 64 hex digits"));
    QByteArray ascii;
    ascii.reserve(64);
    for (qsizetype i = 0; i < 64; ++i) {
        const char16_t u = hex.at(i).unicode();
        // QByteArray::fromHex skips invalid characters silently and would return fewer than 32
        // bytes, so each digit is checked first.
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            throw QfError(ErrorKind::Format, QStringLiteral("Not a hexadecimal number"));
        ascii += char(u);
    }
    return QByteArray::fromHex(ascii);
}

QString ownTag(const QString& privateHex, const QString& nid)
{
    const QByteArray message = QByteArray(communityTags::ownTagPrefix) + nid.toUtf8();
    return QString::fromLatin1(hmacSha256(bytesOfHex(padHex64(privateHex)), message).toHex().left(16));
}

bool entryIsMine(const QString& hash, const QString& signerFp, const QSet<QString>& mine, const QString& nid,
                 const QString& poolKey, const std::function<bool(const QString&, const QString&)>& sentEntry,
                 const std::function<bool(const QString&)>& sentNid)
{
    // A signer settles the matter alone; the records below are consulted for unsigned entries.
    if (!signerFp.isEmpty())
        return mine.contains(signerFp);
    if (!nid.isEmpty() && sentNid && sentNid(nid))
        return true;
    // Calling an empty std::function throws, so both lookups are tested before use and a missing
    // one counts as no match.
    if (!hash.isEmpty())
        return sentEntry && sentEntry(poolKey, hash);
    return false;
}

} // namespace qf
