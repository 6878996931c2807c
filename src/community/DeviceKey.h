#pragma once
// A P-256 signing key of one signature ID. Signatures are ECDSA over SHA-256 with RFC 6979
// nonces, so the same key and text always sign alike. The key owns its secret: not copyable.

#include <memory>

#include <QByteArray>
#include <QString>

namespace Botan {
class ECDSA_PrivateKey;
}

namespace qf {

class DeviceKey
{
public:
    // The key of a private scalar written in hex (either case, any length). Throws QfError of kind
    // Format: "Not a hexadecimal number" for other text, "Not a P-256 private key" when the value
    // is 0, negative or not below the curve order.
    static DeviceKey fromPrivateHex(const QString& hex);
    // A new key from the secure random source.
    static DeviceKey generate();

    DeviceKey(DeviceKey&& other) noexcept;
    DeviceKey& operator=(DeviceKey&& other) noexcept;
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;
    ~DeviceKey();

    // Raw r followed by s, 32 big-endian bytes each (64 bytes).
    QByteArray sign(const QByteArray& bytes) const;
    // Standard base64 of sign() over the text's UTF-8 bytes (88 characters).
    QString signB64(const QString& text) const;

    // The 91-byte SubjectPublicKeyInfo of the public point.
    const QByteArray& spki() const { return m_spki; }
    // spki() in standard base64 (124 characters).
    QString pubkeyB64() const;
    // fingerprintOf(spki()).
    QString fingerprint() const;
    // The private scalar as 64 lower-case hex digits.
    QString privateHex() const;

private:
    explicit DeviceKey(std::unique_ptr<Botan::ECDSA_PrivateKey> key);

    std::unique_ptr<Botan::ECDSA_PrivateKey> m_key;
    QByteArray m_spki;
};

// The first 16 lower-case hex digits of the SHA-256 of the bytes: a key's public identity.
QString fingerprintOf(const QByteArray& bytes);

// The SHA-256 digest of the bytes (32 bytes) and HMAC-SHA-256 of a message under a key.
QByteArray sha256(const QByteArray& bytes);
QByteArray hmacSha256(const QByteArray& key, const QByteArray& message);
// Bytes from the secure random source.
QByteArray secureRandomBytes(int count);

} // namespace qf
