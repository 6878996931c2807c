/*
 * Checks a P-256 signing key against fixed vectors, against itself and against the openssl
 * command. A key comes from private hex or from generate(), and what it exports is compared with
 * expected text or with a second key built from the exported hex. The helpers turn bytes into
 * comparable hex, a thrown error into a plain value, and a raw signature into the DER form openssl
 * reads. The tests share no mutable state, so their order does not matter.
 */
#include "community/DeviceKey.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "Vectors.h"
#include "platform/Errors.h"
#include "support/TempDir.h"

using namespace qf;
using qf::test::communityVectors;
using qf::test::vectorText;

namespace {

const QString rfcKey = QStringLiteral("C9AFA9D845BA75166B5C215767B1D6934E50C3DB36E89B127B8A622B120F6721");
const QString curveOrder = QStringLiteral("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");

QString hexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

// Turns the outcome of fromPrivateHex into a value the table test can compare. When nothing is
// thrown the kind is Other, so an input accepted by mistake fails the Format check.
Error formatErrorOf(const QString& hex)
{
    try {
        (void)DeviceKey::fromPrivateHex(hex);
    } catch (const QfError& error) {
        return error.toError();
    }
    return Error{ErrorKind::Other, QStringLiteral("no error"), {}};
}

// DER of an ECDSA signature from raw r||s, for OpenSSL.
QByteArray derSignature(const QByteArray& raw)
{
    // A DER integer is signed and as short as possible. Leading zeros go while the next byte has
    // its top bit clear, and a zero is added when the first byte has its top bit set, as the
    // number would otherwise read as negative: 00 00 7F becomes 7F, 80 01 becomes 00 80 01.
    const auto integer = [](QByteArray value) {
        while (value.size() > 1 && value.at(0) == '\0' && !(quint8(value.at(1)) & 0x80))
            value.remove(0, 1);
        if (quint8(value.at(0)) & 0x80)
            value.prepend('\0');
        return QByteArray(1, '\x02') + char(value.size()) + value;
    };
    // r and s are 32 bytes each. An integer takes at most 2 + 33 bytes, so the body stays within
    // 70 and its length fits the one-byte DER form, which ends at 127.
    const QByteArray body = integer(raw.left(32)) + integer(raw.mid(32));
    return QByteArray(1, '\x30') + char(body.size()) + body;
}

} // namespace

TEST(DeviceKey, ReproducesRfc6979P256Sha256Vectors)
{
    const DeviceKey key = DeviceKey::fromPrivateHex(rfcKey);
    // The public point Ux, Uy of RFC 6979 A.2.5 follows the 26-byte key-info header.
    EXPECT_EQ(hexOf(key.spki().mid(27, 32)),
              QStringLiteral("60FED4BA255A9D31C961EB74C6356D68C049B8923B61FA6CE669622E60F29FB6"));
    // Byte 26 marks an uncompressed point, so x fills bytes 27 to 58 and y bytes 59 to 90.
    EXPECT_EQ(hexOf(key.spki().mid(59, 32)),
              QStringLiteral("7903FE1008B8BC99A41AE9E95628BC64F2F1B20C2D7E9F5177A3C294D4462299"));
    // A fixed result is possible because RFC 6979 derives the nonce from key and message. The
    // signature is r followed by s, without DER.
    EXPECT_EQ(hexOf(key.sign("sample")),
              QStringLiteral("EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716"
                             "F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8"));
    EXPECT_EQ(hexOf(key.sign("test")),
              QStringLiteral("F1ABB023518351CD71D881567B1EA663ED3EFCF6C5132B354F28D3B0B7D38367"
                             "019F4113742A2B14BD25926B49C649155F267E60D3814B4C0CC84250E46F0083"));
}

TEST(DeviceKey, SignsDeterministicallyAndWritesTheKeyInfoAsBase64)
{
    const DeviceKey key = DeviceKey::generate();
    const QString text = QStringLiteral("the same text ✓");
    const QString first = key.signB64(text);
    // 64 bytes make 21 full base64 groups and one for the last byte: 22 * 4 = 88 characters,
    // ending in padding.
    EXPECT_EQ(first.size(), 88);
    EXPECT_TRUE(first.endsWith(QLatin1Char('=')));
    EXPECT_EQ(key.signB64(text), first);
    EXPECT_NE(key.signB64(text + QLatin1Char('.')), first);
    EXPECT_EQ(key.spki().size(), 91);
    EXPECT_EQ(key.pubkeyB64().size(), 124);
    // These 36 characters encode the first 27 bytes, header and point mark, so they are the same
    // for every P-256 key.
    EXPECT_TRUE(key.pubkeyB64().startsWith(QStringLiteral("MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE")));
    EXPECT_EQ(key.privateHex().size(), 64);
    EXPECT_EQ(DeviceKey::fromPrivateHex(key.privateHex()).pubkeyB64(), key.pubkeyB64());
    EXPECT_NE(DeviceKey::generate().privateHex(), key.privateHex());
}

TEST(DeviceKey, MatchesIndependentKeyVectors)
{
    for (const Json& v : communityVectors()["keys"]) {
        const QString hex = vectorText(v["hex"]);
        SCOPED_TRACE(hex.toStdString());
        const DeviceKey key = DeviceKey::fromPrivateHex(hex);
        EXPECT_EQ(key.privateHex(), vectorText(v["privateHex"]));
        EXPECT_EQ(key.pubkeyB64(), vectorText(v["spki"]));
        EXPECT_EQ(key.fingerprint(), vectorText(v["fingerprint"]));
        EXPECT_EQ(fingerprintOf(key.spki()), vectorText(v["fingerprint"]));
        for (const Json& s : v["signatures"])
            EXPECT_EQ(key.signB64(vectorText(s["message"])), vectorText(s["sig"]));
    }
}

TEST(DeviceKey, RefusesValuesOutsideTheCurveOrder)
{
    // The largest valid key is the curve order minus one; the order itself is refused in the table
    // below.
    const QString nMinusOne = QStringLiteral("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632550");
    EXPECT_EQ(DeviceKey::fromPrivateHex(nMinusOne).privateHex(), nMinusOne);
    // Short input is read as a number and written back as 64 lower-case digits: 61 zeros and
    // "abc".
    EXPECT_EQ(DeviceKey::fromPrivateHex(QStringLiteral("00ABC")).privateHex(), QString(61, QLatin1Char('0')) + "abc");
    // Two refusals are told apart: text that parses as a number but lies outside 1 to n-1, and
    // text that is no plain hex number. "-5" belongs to the first group, a "0x" prefix or a
    // leading space to the second.
    const struct
    {
        const char* hex;
        const char* message;
    } bad[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000", "Not a P-256 private key"},
        {"ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551", "Not a P-256 private key"},
        {"1ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551", "Not a P-256 private key"},
        {"-5", "Not a P-256 private key"},
        {"", "Not a hexadecimal number"},
        {"12g4", "Not a hexadecimal number"},
        {"0x12", "Not a hexadecimal number"},
        {" 12", "Not a hexadecimal number"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.hex);
        const Error error = formatErrorOf(QString::fromLatin1(c.hex));
        EXPECT_EQ(error.kind, ErrorKind::Format);
        EXPECT_EQ(error.key, QString::fromLatin1(c.message));
    }
}

TEST(DeviceKey, SignatureVerifiesWithOpenSsl)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    const DeviceKey key = DeviceKey::generate();
    const QByteArray message = QStringLiteral("QFNOTE/v1:[\"John/3/16\",\"ünï 😀\"]").toUtf8();
    test::TempDir dir;
    QByteArray pem = "-----BEGIN PUBLIC KEY-----\n";
    // PEM breaks base64 into lines of 64 characters, so the 124 characters become 64 and 60.
    pem += key.pubkeyB64().toLatin1().left(64) + "\n" + key.pubkeyB64().toLatin1().mid(64) + "\n";
    pem += "-----END PUBLIC KEY-----\n";
    dir.write(QStringLiteral("pub.pem"), pem);
    dir.write(QStringLiteral("sig.der"),
              derSignature(QByteArray::fromBase64(key.signB64(QString::fromUtf8(message)).toLatin1())));
    dir.write(QStringLiteral("good.txt"), message);
    dir.write(QStringLiteral("bad.txt"), message + "!");

    // openssl hashes the bytes of the file itself, so a match also shows that signB64 signs the
    // UTF-8 form of the text.
    const auto verify = [&](const QString& file) {
        QProcess process;
        process.start(openssl, {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-verify"),
                                dir.path(QStringLiteral("pub.pem")), QStringLiteral("-signature"),
                                dir.path(QStringLiteral("sig.der")), dir.path(file)});
        EXPECT_TRUE(process.waitForFinished(20000));
        return std::pair{process.exitCode(), QString::fromLatin1(process.readAllStandardOutput()).trimmed()};
    };
    EXPECT_EQ(verify(QStringLiteral("good.txt")), std::pair(0, QStringLiteral("Verified OK")));
    EXPECT_NE(verify(QStringLiteral("bad.txt")).first, 0);
}

TEST(DeviceKey, KeyIsMovableAndKeepsItsIdentity)
{
    DeviceKey key = DeviceKey::fromPrivateHex(rfcKey);
    // Read before the move, because the moved-from key is not to be used afterwards.
    const QString fingerprint = key.fingerprint();
    DeviceKey moved = std::move(key);
    EXPECT_EQ(moved.fingerprint(), fingerprint);
    EXPECT_EQ(moved.privateHex(), rfcKey.toLower());
    static_assert(!std::is_copy_constructible_v<DeviceKey>);
}
