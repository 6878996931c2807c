/*
 * Keeps one symmetric key in memory and uses it to encrypt and decrypt short texts. unlock() has
 * to succeed first: it reads the key from the credential store, or creates and stores one, and
 * finish() then answers the waiting callers. After that seal() and open() work on the key without
 * touching the store. Both go through gcm(), which ties each value to its context.
 */
#include "community/KeyVault.h"

#include <botan/aead.h>
#include <botan/exceptn.h>

#include "community/CredentialStore.h"
#include "community/DeviceKey.h"
#include "platform/Errors.h"

namespace qf {

namespace {

const QString sealPrefix = QStringLiteral("qf1:");
constexpr int keySize = 32;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

const uint8_t* bytes(const QByteArray& data)
{
    return reinterpret_cast<const uint8_t*>(data.constData());
}

// The context goes in as associated data: it is authenticated but not part of the output, so
// open() must be given the same text that seal() got. The key has to be 32 bytes, which unlock()
// ensures.
std::unique_ptr<Botan::AEAD_Mode> gcm(const QByteArray& key, const QString& context, Botan::Cipher_Dir dir)
{
    auto mode = Botan::AEAD_Mode::create_or_throw("AES-256/GCM", dir);
    mode->set_key(bytes(key), static_cast<size_t>(key.size()));
    const QByteArray ad = context.toUtf8();
    mode->set_associated_data(bytes(ad), static_cast<size_t>(ad.size()));
    return mode;
}

void wipe(QByteArray& data)
{
    data.fill('\0');
    data.clear();
}

} // namespace

KeyVault::KeyVault(CredentialStore& store) : m_store(store) {}

KeyVault::~KeyVault()
{
    wipe(m_key);
}

QString KeyVault::entryName()
{
    return QStringLiteral("signature-id-key");
}

void KeyVault::unlock(std::function<void(Status)> done)
{
    if (ready()) {
        done(Status::ok());
        return;
    }
    // Only the first caller starts a request; later ones just join the queue. Three calls before
    // the answer make one read and three replies. The callbacks capture this, so the vault must
    // stay alive until the storage answers.
    m_waiting.push_back(std::move(done));
    if (m_waiting.size() > 1)
        return;
    m_store.read(entryName(), [this](Result<std::optional<QByteArray>> answer) {
        if (!answer) {
            finish(answer.status());
            return;
        }
        if (answer->has_value() && (*answer)->size() == keySize) {
            m_key = **answer;
            finish(Status::ok());
            return;
        }
        if (answer->has_value()) {
            // Something else under our name: never overwrite it, a key sealed under it may exist.
            finish(Status::failure(ErrorKind::Keychain, QString::fromLatin1(keyringUnavailableKey),
                                   QStringLiteral("the stored key has the wrong size")));
            return;
        }
        QByteArray fresh = secureRandomBytes(keySize);
        m_store.write(entryName(), fresh, [this, fresh](Status written) mutable {
            // The key is adopted only once it is stored. Otherwise values could be sealed under a
            // key that is gone after the process ends.
            if (written)
                m_key = fresh;
            // m_key may share this buffer, but filling it detaches first, so the adopted key keeps
            // its bytes.
            wipe(fresh);
            finish(written);
        });
    });
}

void KeyVault::finish(const Status& status)
{
    // The queue is emptied before any callback runs, so a callback that calls unlock() again after
    // a failure starts a new request instead of joining the old queue.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& done : waiting)
        done(status);
}

bool KeyVault::isSealed(const QString& value)
{
    return value.startsWith(sealPrefix);
}

QString KeyVault::seal(const QString& secret, const QString& context) const
{
    if (!ready())
        throw QfError(ErrorKind::Keychain, QString::fromLatin1(keyringUnavailableKey));
    // GCM must not see the same nonce twice under one key, so each call draws a new one and puts
    // it in front of the ciphertext for open() to find.
    const QByteArray nonce = secureRandomBytes(nonceSize);
    auto mode = gcm(m_key, context, Botan::ENCRYPTION);
    QByteArray plain = secret.toUtf8();
    Botan::secure_vector<uint8_t> buffer(bytes(plain), bytes(plain) + plain.size());
    wipe(plain);
    mode->start(bytes(nonce), nonceSize);
    // Encrypts in place and appends the 16-byte tag. A 64-byte secret gives 12 + 64 + 16 = 92
    // bytes, or 124 base64 characters after the prefix.
    mode->finish(buffer);
    QByteArray out = nonce;
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(buffer.size()));
    return sealPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> KeyVault::open(const QString& sealed, const QString& context) const
{
    if (!ready() || !isSealed(sealed))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(sealPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes is the size of a sealed empty text; anything shorter cannot hold both nonce and
    // tag.
    if (!decoded || decoded.decoded.size() < nonceSize + tagSize)
        return std::nullopt;
    const QByteArray& data = decoded.decoded;
    try {
        auto mode = gcm(m_key, context, Botan::DECRYPTION);
        Botan::secure_vector<uint8_t> buffer(bytes(data) + nonceSize, bytes(data) + data.size());
        mode->start(bytes(data), nonceSize);
        // Checks the tag and throws when key, context or data do not match, which the catch turns
        // into an empty result.
        mode->finish(buffer);
        return QString::fromUtf8(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(buffer.size()));
    } catch (const Botan::Exception&) {
        return std::nullopt;
    }
}

} // namespace qf
