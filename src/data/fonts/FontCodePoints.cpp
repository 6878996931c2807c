/*
 * Works out which code points a font file maps to a real glyph. fontCodePoints wraps the bytes in
 * a Reader, readFont finds the character map and picks one subtable, and the format 12 or format 4
 * reader adds its code points through addValid. Each read goes through need, which throws
 * Truncated when the data ends too soon; fontCodePoints turns that into an empty set, so codes
 * gathered before the break are dropped as well.
 */
#include "data/fonts/FontCodePoints.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qf {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

// Big-endian reads that fail instead of reading past the data.
class Reader
{
public:
    // Keeps a bare pointer into the array, so the bytes must outlive the reader.
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData())), m_size(bytes.size())
    {
    }

    std::optional<std::uint16_t> u16(std::int64_t at) const
    {
        // Positions are 64-bit, so a table start plus a 32-bit offset from the file cannot wrap
        // round and pass this test.
        if (at < 0 || at + 2 > m_size)
            return std::nullopt;
        return std::uint16_t((m_data[at] << 8) | m_data[at + 1]);
    }

    std::optional<std::uint32_t> u32(std::int64_t at) const
    {
        if (at < 0 || at + 4 > m_size)
            return std::nullopt;
        // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more
        // would run into the sign bit.
        return (std::uint32_t(m_data[at]) << 24) | (std::uint32_t(m_data[at + 1]) << 16) |
               (std::uint32_t(m_data[at + 2]) << 8) | std::uint32_t(m_data[at + 3]);
    }

    bool tagIs(std::int64_t at, const char* tag) const
    {
        if (at < 0 || at + 4 > m_size)
            return false;
        for (int i = 0; i < 4; ++i)
            if (m_data[at + i] != static_cast<unsigned char>(tag[i]))
                return false;
        return true;
    }

private:
    const unsigned char* m_data;
    std::int64_t m_size;
};

struct Truncated
{
};

// Turns a failed read into an exception, which spares the table readers a check after each field.
template <class T> T need(const std::optional<T>& value)
{
    if (!value)
        throw Truncated{};
    return *value;
}

// Adds first..last without surrogates and without anything above U+10FFFF.
void addValid(CodePointSet& set, char32_t first, char32_t last)
{
    if (first > kLastCodePoint || first > last)
        return;
    if (last > kLastCodePoint)
        last = kLastCodePoint;
    // A range across the surrogates is cut in two: 0xD700 to 0xE000 adds 0xD700 to 0xD7FF and then
    // 0xE000 alone.
    if (first < kSurrogateFirst)
        set.add(first, std::min<char32_t>(last, kSurrogateFirst - 1));
    if (last > kSurrogateLast)
        set.add(std::max<char32_t>(first, kSurrogateLast + 1), last);
}

void readFormat12(const Reader& font, std::int64_t table, CodePointSet& set)
{
    // The count comes from the file unchecked; a count beyond the data ends at the first group
    // that need cannot read.
    const std::uint32_t groups = need(font.u32(table + 12));
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::int64_t at = table + 16 + std::int64_t(g) * 12;
        const std::uint32_t first = need(font.u32(at));
        const std::uint32_t last = need(font.u32(at + 4));
        const std::uint32_t firstGlyph = need(font.u32(at + 8));
        if (first > last || first > kLastCodePoint)
            continue;
        const std::uint32_t end = std::min<std::uint32_t>(last, kLastCodePoint);
        // The glyph of c is firstGlyph + (c - first) modulo 2^32: it is 0 for at most one c.
        const std::uint64_t zeroAt = firstGlyph == 0 ? first : std::uint64_t(first) + (0x100000000ULL - firstGlyph);
        // Without a glyph 0 inside the range the whole group is added; otherwise the range is
        // added around that one code. With first 0x41 and firstGlyph 0, zeroAt is 0x41 and the
        // group starts at 0x42.
        if (zeroAt < first || zeroAt > end) {
            addValid(set, first, end);
            continue;
        }
        if (zeroAt > first)
            addValid(set, first, char32_t(zeroAt - 1));
        if (zeroAt < end)
            addValid(set, char32_t(zeroAt + 1), end);
    }
}

void readFormat4(const Reader& font, std::int64_t table, CodePointSet& set)
{
    // The field holds twice the segment count, which is also the byte length of each of the four
    // arrays. Two words of padding-free data do not follow directly: a 2-byte gap lies after the
    // ends. With segX2 4 the arrays start at table + 14, 20, 24 and 28.
    const std::int64_t segX2 = need(font.u16(table + 6));
    const std::int64_t segments = segX2 / 2;
    const std::int64_t ends = table + 14;
    const std::int64_t starts = ends + segX2 + 2;
    const std::int64_t deltas = starts + segX2;
    const std::int64_t offsets = deltas + segX2;
    // Segments are sorted by their last code; a code point belongs to the first segment that reaches
    // it, so each code is looked at once even when a hostile map overlaps every segment.
    std::uint32_t next = 0;
    for (std::int64_t i = 0; i < segments; ++i) {
        const std::uint32_t last = need(font.u16(ends + 2 * i));
        const std::uint32_t first = need(font.u16(starts + 2 * i));
        const std::uint16_t delta = need(font.u16(deltas + 2 * i));
        const std::int64_t offsetAt = offsets + 2 * i;
        const std::uint16_t rangeOffset = need(font.u16(offsetAt));
        // After a segment ending at 0x7E, one that starts at 0x70 is read from 0x7F on. The glyph
        // lookup below still counts from `first`, not from here.
        const std::uint32_t from = std::max(first, next);
        if (last + 1 > next)
            next = last + 1;
        // 0xFFFF is left out, since it belongs to the segment that closes the table.
        for (std::uint32_t c = from; c <= last && c < 0xFFFF; ++c) {
            std::uint16_t glyph = 0;
            if (rangeOffset == 0) {
                // The sum wraps at 16 bits, which is how a delta acts as a negative number: 0x20
                // with delta 0xFFE3 gives glyph 3.
                glyph = std::uint16_t(c + delta);
            } else {
                // The offset counts from the position of its own field, not from the table start.
                // A stored 0 means no glyph and must not have the delta added.
                const std::uint16_t value = need(font.u16(offsetAt + rangeOffset + 2 * std::int64_t(c - first)));
                glyph = value == 0 ? 0 : std::uint16_t(value + delta);
            }
            if (glyph != 0)
                addValid(set, c, c);
        }
    }
}

CodePointSet readFont(const Reader& font)
{
    const std::uint16_t tables = need(font.u16(4));
    std::optional<std::int64_t> cmap;
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::int64_t record = 12 + 16 * std::int64_t(i);
        if (!font.tagIs(record, "cmap")) {
            // Reads the last field of a skipped record only to make sure the directory is
            // complete.
            need(font.u32(record + 12));
            continue;
        }
        cmap = need(font.u32(record + 8));
    }
    if (!cmap)
        return {};

    const std::uint16_t encodings = need(font.u16(*cmap + 2));
    std::optional<std::int64_t> format12;
    std::optional<std::int64_t> format4;
    for (std::uint16_t i = 0; i < encodings; ++i) {
        const std::int64_t record = *cmap + 4 + 8 * std::int64_t(i);
        const std::uint16_t platform = need(font.u16(record));
        const std::uint16_t encoding = need(font.u16(record + 2));
        const std::uint32_t offset = need(font.u32(record + 4));
        // Takes platform 0 with any encoding, and platform 3 with encoding 1 or 10; other
        // subtables are not even opened.
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))))
            continue;
        const std::int64_t table = *cmap + offset;
        const std::uint16_t format = need(font.u16(table));
        // The first table of each format wins, and format 12 is preferred below because format 4
        // holds only 16-bit codes.
        if (format == 12 && !format12)
            format12 = table;
        else if (format == 4 && !format4)
            format4 = table;
    }

    CodePointSet set;
    if (format12)
        readFormat12(font, *format12, set);
    else if (format4)
        readFormat4(font, *format4, set);
    return set;
}

} // namespace

CodePointSet fontCodePoints(const QByteArray& font)
{
    try {
        return readFont(Reader(font));
    } catch (const Truncated&) {
        return {};
    } catch (...) {
        // A damaged font answers as covering nothing, so the glyph check falls back.
        return {};
    }
}

} // namespace qf
