/*
 * Builds P-256 keys from hex text or random bytes and signs with them through Botan. Generated
 * scalars go through the same hex parser as given ones, so range check and construction sit in one
 * place. The constructor encodes the public point once, and fingerprint and base64 key are read
 * from that stored copy. The hash, HMAC and random helpers keep no state between calls.
 */
#include "community/DeviceKey.h"

#include <algorithm>
#include <vector>

#include <botan/bigint.h>
#include <botan/ec_group.h>
#include <botan/ecdsa.h>
#include <botan/hash.h>
#include <botan/mac.h>
#include <botan/pubkey.h>
#include <botan/system_rng.h>

#include "platform/Errors.h"

namespace qf {

namespace {

const Botan::EC_Group& curve()
{
    static const Botan::EC_Group group("secp256r1");
    return group;
}

// id-ecPublicKey with prime256v1, then the head of a 66-byte bit string.
const unsigned char spkiHeader[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01,
                                    0x06, 0x08, 0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};

QByteArray toBytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray toBytes(const Botan::secure_vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

const uint8_t* bytePtr(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QByteArray buildSpki(const Botan::ECDSA_PrivateKey& key)
{
    // The uncompressed point is 0x04, X and Y, 65 bytes; after the 26-byte header this gives 91.
    const std::vector<uint8_t> point = key.public_point().encode(Botan::PointGFp::UNCOMPRESSED);
    QByteArray spki(reinterpret_cast<const char*>(spkiHeader), qsizetype(sizeof(spkiHeader)));
    spki += toBytes(point);
    return spki;
}

} // namespace

// m_spki reads *m_key, not the moved-from parameter, so m_key must stay declared before m_spki in
// the class.
DeviceKey::DeviceKey(std::unique_ptr<Botan::ECDSA_PrivateKey> key) : m_key(std::move(key)), m_spki(buildSpki(*m_key)) {}

// Defaulted here because the header only forward-declares the Botan key, which unique_ptr must see
// complete to delete. A moved-from key holds null and must not sign or export.
DeviceKey::DeviceKey(DeviceKey&& other) noexcept = default;
DeviceKey& DeviceKey::operator=(DeviceKey&& other) noexcept = default;
DeviceKey::~DeviceKey() = default;

DeviceKey DeviceKey::fromPrivateHex(const QString& hex)
{
    QString digits = hex;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    // Checked before decoding because QByteArray::fromHex skips invalid characters instead of
    // failing.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        throw QfError(ErrorKind::Format, QStringLiteral("Not a hexadecimal number"));
    // Leading zeros carry no value; strip them so an odd or padded length decodes alike.
    qsizetype zeros = 0;
    // Stops before the last digit, so "000" becomes "0" and is refused below as zero, not as an
    // empty number.
    while (zeros + 1 < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    digits.remove(0, zeros);
    // fromHex reads pairs: "00abc" is stripped to "abc", then padded to "0abc", giving bytes 0a
    // bc.
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    const QByteArray raw = QByteArray::fromHex(digits.toLatin1());
    const Botan::BigInt d = Botan::BigInt::decode(bytePtr(raw), size_t(raw.size()));
    // The sign is judged only after the digits, so "-5" is reported as a bad key but "-xy" as bad
    // hex.
    if (negative || d.is_zero() || d >= curve().get_order())
        throw QfError(ErrorKind::Format, QStringLiteral("Not a P-256 private key"));
    Botan::System_RNG rng;
    return DeviceKey(std::make_unique<Botan::ECDSA_PrivateKey>(rng, curve(), d));
}

DeviceKey DeviceKey::generate()
{
    // 320 random bits reduced into [1, n-1]: the bias stays below 2^-64.
    const QByteArray random = secureRandomBytes(40);
    const Botan::BigInt x = Botan::BigInt::decode(bytePtr(random), size_t(random.size()));
    // The remainder runs from 0 to n-2, so adding 1 can yield neither zero nor n.
    const Botan::BigInt d = (x % (curve().get_order() - 1)) + 1;
    return fromPrivateHex(QString::fromLatin1(toBytes(Botan::BigInt::encode_1363(d, 32)).toHex()));
}

QByteArray DeviceKey::sign(const QByteArray& bytes) const
{
    Botan::System_RNG rng;
    // IEEE_1363 gives r and s at fixed width, where DER would vary in length.
    Botan::PK_Signer signer(*m_key, rng, "EMSA1(SHA-256)", Botan::IEEE_1363);
    return toBytes(signer.sign_message(bytePtr(bytes), size_t(bytes.size()), rng));
}

QString DeviceKey::signB64(const QString& text) const
{
    return QString::fromLatin1(sign(text.toUtf8()).toBase64());
}

QString DeviceKey::pubkeyB64() const
{
    return QString::fromLatin1(m_spki.toBase64());
}

QString DeviceKey::fingerprint() const
{
    return fingerprintOf(m_spki);
}

QString DeviceKey::privateHex() const
{
    // Fixed-width encoding keeps leading zeros: a scalar of 5 becomes 63 zeros and a 5, which
    // fromPrivateHex reads back as the same key.
    return QString::fromLatin1(toBytes(Botan::BigInt::encode_1363(m_key->private_value(), 32)).toHex());
}

QString fingerprintOf(const QByteArray& bytes)
{
    return QString::fromLatin1(sha256(bytes).toHex().left(16));
}

QByteArray sha256(const QByteArray& bytes)
{
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    hash->update(bytePtr(bytes), size_t(bytes.size()));
    return toBytes(hash->final());
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message)
{
    auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
    mac->set_key(bytePtr(key), size_t(key.size()));
    mac->update(bytePtr(message), size_t(message.size()));
    return toBytes(mac->final());
}

QByteArray secureRandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    Botan::System_RNG rng;
    rng.randomize(reinterpret_cast<uint8_t*>(bytes.data()), size_t(bytes.size()));
    return bytes;
}

} // namespace qf
