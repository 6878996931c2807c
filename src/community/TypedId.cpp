/*
 * Converts a 256-bit private key between hex and text meant for typing by hand. The text holds 60
 * digits of 5 bits: digits 0 to 51 carry the key, 52 to 59 the check. Both directions take the
 * check from typedCheck, so a decoded key is accepted only when its own check digits equal the
 * typed ones.
 */
#include "community/TypedId.h"

#include "community/AuthorId.h"
#include "community/CommunityTags.h"
#include "community/DeviceKey.h"

namespace qf {

namespace {

// A character's position is its digit value: A is 0, S is 16, 9 is 31. Changing the order would
// make existing typed IDs unreadable.
const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

int digitValue(char16_t c)
{
    for (int i = 0; i < 32; ++i) {
        if (alphabet[i] == c)
            return i;
    }
    return -1;
}

bool isAsciiAlnum(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

BadTypedId::BadTypedId(QString key)
    : QfError(ErrorKind::Format, key), m_printed("BadTypedId(" + key.toStdString() + ")")
{
}

std::array<int, 8> typedCheck(const QString& hex)
{
    const QByteArray digest = sha256(QByteArray(communityTags::typedIdCheckTag) + bytesOfHex(padHex64(hex)));
    // The first five digest bytes form a 40-bit number, which is cut into eight 5-bit digits from
    // the top. Bytes 08 00 00 00 00 give a first digit of 1 and then seven zeros.
    quint64 v = 0;
    for (int i = 0; i < 5; ++i)
        v = (v << 8) | quint8(digest.at(i));
    std::array<int, 8> digits{};
    for (int i = 0; i < 8; ++i)
        digits[size_t(i)] = int((v >> (35 - 5 * i)) % 32);
    return digits;
}

QString idToTypedText(const QString& hex)
{
    if (hex.size() > 64)
        throw QfError(ErrorKind::Format, QStringLiteral("Not a P-256 private key"));
    const QString padded = padHex64(hex);
    const QByteArray bytes = bytesOfHex(padded);
    // 256 key bits and four zero bits make 52 digits of 5 bits, most significant first.
    QString digits;
    digits.reserve(71);
    int bit = 0;
    for (int d = 0; d < 52; ++d) {
        int value = 0;
        for (int k = 0; k < 5; ++k, ++bit) {
            const int b = bit < 256 ? (quint8(bytes.at(bit / 8)) >> (7 - bit % 8)) & 1 : 0;
            value = (value << 1) | b;
        }
        digits += QLatin1Char(alphabet[value]);
    }
    for (int value : typedCheck(padded))
        digits += QLatin1Char(alphabet[value]);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); i += 5) {
        if (i > 0)
            grouped += QLatin1Char('-');
        grouped += digits.mid(i, 5);
    }
    return grouped;
}

QString idFromTypedText(const QString& text)
{
    QString kept;
    for (QChar c : text) {
        // The ASCII test comes before upper-casing, so a character such as U+017F, whose upper
        // case is a plain S, is dropped and not read as S.
        if (isAsciiAlnum(c.unicode()))
            kept += c.toUpper();
    }
    if (kept.size() != 60)
        throw BadTypedId(QStringLiteral("app.sig_in_length"));
    std::array<int, 60> values{};
    for (int i = 0; i < 60; ++i) {
        values[size_t(i)] = digitValue(kept.at(i).unicode());
        if (values[size_t(i)] < 0)
            throw BadTypedId(QStringLiteral("app.sig_in_char"));
    }
    // Digit 51 holds key bit 255 and the four filler bits, so only 0 (A) and 16 (S) are valid.
    // Other values would lose their low bits unnoticed when the bytes are built.
    if ((values[51] & 0xF) != 0)
        throw BadTypedId(QStringLiteral("app.sig_in_check"));
    QByteArray bytes(32, '\0');
    for (int bit = 0; bit < 256; ++bit) {
        const int b = (values[size_t(bit / 5)] >> (4 - bit % 5)) & 1;
        if (b)
            bytes[bit / 8] = char(quint8(bytes.at(bit / 8)) | (1 << (7 - bit % 8)));
    }
    const QString hex = QString::fromLatin1(bytes.toHex());
    const std::array<int, 8> check = typedCheck(hex);
    for (int i = 0; i < 8; ++i) {
        if (check[size_t(i)] != values[size_t(52 + i)])
            throw BadTypedId(QStringLiteral("app.sig_in_check"));
    }
    // The key object is built only to see whether it is accepted. A Format error is reported as a
    // failed check; other errors pass through unchanged.
    try {
        (void)DeviceKey::fromPrivateHex(hex);
    } catch (const QfError& error) {
        if (error.kind() != ErrorKind::Format)
            throw;
        throw BadTypedId(QStringLiteral("app.sig_in_check"));
    }
    return hex;
}

} // namespace qf
