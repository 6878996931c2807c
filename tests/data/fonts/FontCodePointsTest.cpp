/*
 * Checks which code points a font's character map is found to cover. Small helpers build fonts
 * byte by byte, from subtable to map to table directory, so that each test controls exactly what
 * fontCodePoints reads and compares the ranges it returns. Further tests feed random, cut and
 * bit-flipped data, where what counts is that reading ends with a sane set, and then real fonts
 * from the build.
 */
#include "data/fonts/FontCodePoints.h"

#include <random>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Font files store numbers high byte first, so 0x1234 is written as 0x12 and then 0x34.
void put16(QByteArray& out, quint32 value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// One run of code points, both ends included. Without glyphs, a code point's glyph is itself plus
// delta, modulo 65536; with them, the list needs one entry for each code point from first to last.
struct Segment
{
    quint16 first;
    quint16 last;
    quint16 delta;
    std::vector<quint16> glyphs; // empty: range offset 0
};

// A format-4 subtable; the closing 0xFFFF segment is the caller's.
QByteArray format4(const std::vector<Segment>& segments)
{
    const quint32 n = quint32(segments.size());
    QByteArray t;
    put16(t, 4);
    put16(t, 0); // length, unread
    put16(t, 0);
    // The format stores the segment count doubled, as the byte length of each of the arrays below.
    put16(t, n * 2);
    put16(t, 0);
    put16(t, 0);
    put16(t, 0);
    for (const Segment& s : segments)
        put16(t, s.last);
    // A padding word the format puts between the last codes and the first codes; without it every
    // later array would be read two bytes off.
    put16(t, 0);
    for (const Segment& s : segments)
        put16(t, s.first);
    for (const Segment& s : segments)
        put16(t, s.delta);
    // Range offsets point from their own position into the glyph array that follows.
    quint32 glyphsBefore = 0;
    for (quint32 i = 0; i < n; ++i) {
        const Segment& s = segments[i];
        // The distance covers the offset slots from this one to the end, then the glyphs of
        // earlier segments. With four segments and i = 1 it is (4 - 1) * 2 = 6 bytes when no
        // glyphs come before. Zero is reserved to mean that delta alone decides.
        put16(t, s.glyphs.empty() ? 0 : (n - i) * 2 + glyphsBefore * 2);
        glyphsBefore += quint32(s.glyphs.size());
    }
    for (const Segment& s : segments)
        for (quint16 g : s.glyphs)
            put16(t, g);
    return t;
}

// Each group is the first code point, the last one and the glyph of the first; glyphs count up
// from there.
QByteArray format12(const std::vector<std::array<quint32, 3>>& groups)
{
    QByteArray t;
    put16(t, 12);
    put16(t, 0);
    put32(t, 0);
    put32(t, 0);
    put32(t, quint32(groups.size()));
    for (const auto& g : groups)
        for (quint32 v : g)
            put32(t, v);
    return t;
}

// A font whose only table is a character map of the given subtables, each under (platform, encoding).
QByteArray fontWith(const std::vector<std::tuple<quint16, quint16, QByteArray>>& subtables)
{
    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, quint32(subtables.size()));
    // Subtables start after the 4-byte header and one 8-byte record each: at 12 for one subtable,
    // at 20 for two.
    quint32 offset = 4 + 8 * quint32(subtables.size());
    for (const auto& [platform, encoding, table] : subtables) {
        put16(cmap, platform);
        put16(cmap, encoding);
        put32(cmap, offset);
        offset += quint32(table.size());
    }
    for (const auto& entry : subtables)
        cmap += std::get<2>(entry);

    QByteArray font;
    put32(font, 0x00010000);
    put16(font, 1);
    put16(font, 0);
    put16(font, 0);
    put16(font, 0);
    font += "cmap";
    put32(font, 0);
    // The map follows the 12-byte font header and the single 16-byte table record, hence 28.
    put32(font, 28);
    put32(font, quint32(cmap.size()));
    return font + cmap;
}

// A font that cannot be opened gives empty bytes, so callers notice it through an empty set or
// their own assertion.
QByteArray carriedFont(const char* name)
{
    QFile file(QDir(QStringLiteral(QF_FONTS_DIR)).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FontCodePoints, ReadsFormat4WithDeltasAndGlyphArrays)
{
    // The sums wrap at 16 bits: 0x41 + 0xFFC3 = 0x10004, which leaves glyph 4. In the same way
    // 0xFFFF + 1 becomes glyph 0, meaning no glyph, so the third segment ends at 0xFFFE.
    const QByteArray font = fontWith({{3, 1,
                                       format4({{0x41, 0x43, 0xFFC3, {}},   // A..C -> glyphs 4..6
                                                {0x61, 0x63, 0, {7, 0, 9}}, // b maps to glyph 0
                                                {0xFFF0, 0xFFFF, 1, {}},    // stops before 0xFFFF
                                                {0xFFFF, 0xFFFF, 1, {}}})}});
    const CodePointSet set = fontCodePoints(font);
    EXPECT_EQ(set.ranges(),
              (std::vector<CodePointSet::Range>{{0x41, 0x43}, {0x61, 0x61}, {0x63, 0x63}, {0xFFF0, 0xFFFE}}));
}

TEST(FontCodePoints, PrefersFormat12AndSkipsGlyphZero)
{
    // A to Z from the format-4 table must not appear once format 12 is chosen. The first group
    // starts at glyph 0, so 0x1F600 is left out and 0x1F601 is the first one covered; the groups
    // are given out of order, yet the ranges come back ascending.
    const QByteArray font = fontWith({{3, 1, format4({{0x41, 0x5A, 1, {}}, {0xFFFF, 0xFFFF, 1, {}}})},
                                      {3, 10, format12({{{0x1F600, 0x1F602, 0}, {0x20, 0x21, 5}}})}});
    EXPECT_EQ(fontCodePoints(font).ranges(), (std::vector<CodePointSet::Range>{{0x20, 0x21}, {0x1F601, 0x1F602}}));
}

TEST(FontCodePoints, IgnoresOtherPlatformsAndClampsToValidCodePoints)
{
    EXPECT_TRUE(fontCodePoints(fontWith({{1, 0, format12({{{0x20, 0x7E, 1}}})}})).isEmpty());
    // The group runs far past Unicode's end, so it is cut at 0x10FFFF, and the surrogates 0xD800
    // to 0xDFFF are taken out of the middle.
    const CodePointSet set = fontCodePoints(fontWith({{0, 4, format12({{{0xD000, 0xFFFFFFFF, 1}}})}}));
    EXPECT_EQ(set.ranges(), (std::vector<CodePointSet::Range>{{0xD000, 0xD7FF}, {0xE000, 0x10FFFF}}));
}

TEST(FontCodePoints, BadBytesGiveTheEmptySet)
{
    EXPECT_TRUE(fontCodePoints(QByteArray()).isEmpty());
    EXPECT_TRUE(fontCodePoints(QByteArray("OTTO\0\0", 6)).isEmpty());
    QByteArray noMap = fontWith({});
    // Bytes 12 to 15 hold the tag of the first table record, so this leaves a well-formed font
    // without a character map.
    noMap.replace(12, 4, "glyf");
    EXPECT_TRUE(fontCodePoints(noMap).isEmpty());

    // The fixed seed gives the same byte strings on every run, so a failure can be repeated.
    std::mt19937 random(20261202);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes(qsizetype(random() % 512), '\0');
        for (char& b : bytes)
            b = char(random());
        if (i % 2 == 0 && bytes.size() >= 16)
            bytes.replace(12, 4, "cmap"); // get past the table walk more often
        const CodePointSet set = fontCodePoints(bytes);
        EXPECT_LE(set.count(), 0x110000u);
    }
}

TEST(FontCodePoints, OverlappingSegmentsAreReadOnce)
{
    // A hostile map: every segment claims the whole plane through the glyph array. Each code point
    // belongs to the first segment that reaches it, so the later segments add nothing.
    std::vector<Segment> segments(3000, Segment{0x0000, 0xFFFE, 0, {}});
    segments[0].glyphs.assign(0xFFFF, 1);
    // Later segments would map 0x41 to a real glyph by delta. Its absence from the result shows
    // that the first segment settles a code point even when it gives glyph 0.
    segments[0].glyphs[0x41] = 0;
    for (std::size_t i = 1; i < segments.size(); ++i)
        segments[i].first = 0x30;
    segments.push_back({0xFFFF, 0xFFFF, 1, {}});
    const CodePointSet set = fontCodePoints(fontWith({{3, 1, format4(segments)}}));
    EXPECT_EQ(set.ranges(), (std::vector<CodePointSet::Range>{{0x0000, 0x0040}, {0x0042, 0xD7FF}, {0xE000, 0xFFFE}}));
}

TEST(FontCodePoints, TruncatedOrFlippedRealFontsNeverCrash)
{
    const QByteArray font = carriedFont("NotoSansTamil-Regular.ttf");
    ASSERT_FALSE(font.isEmpty()) << "carried fonts are copied into the build";
    const CodePointSet whole = fontCodePoints(font);
    ASSERT_TRUE(whole.contains(0x0B95));
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        const qsizetype length = qsizetype(random() % quint32(font.size()));
        const CodePointSet cut = fontCodePoints(font.left(length));
        // A cut either damages what is needed to read the map, giving nothing, or leaves the map
        // intact, giving everything. A partial set is not accepted.
        EXPECT_TRUE(cut.isEmpty() || cut == whole) << length;
        QByteArray flippedBytes = font;
        // Flips a single bit. The resulting set may be anything, so it is discarded; only
        // returning normally matters.
        flippedBytes[qsizetype(random() % quint32(font.size()))] ^= char(1 << (random() % 8));
        (void)fontCodePoints(flippedBytes);
    }
}

TEST(FontCodePoints, CarriedFontsDrawTheirScripts)
{
    const std::tuple<const char*, char32_t> cases[] = {
        {"Roboto-Regular.ttf", U'R'},          {"NotoSans-Regular.ttf", U'ἀ'},
        {"NotoSerifHebrew-Regular.ttf", U'א'}, {"NotoNaskhArabic-Regular.ttf", U'ب'},
        {"NotoSansTamil-Regular.ttf", U'க'},
    };
    for (const auto& [name, c] : cases) {
        SCOPED_TRACE(name);
        const CodePointSet set = fontCodePoints(carriedFont(name));
        EXPECT_TRUE(set.contains(c));
        // U+0915 is a Devanagari letter that none of these carried fonts draws, so a set that
        // simply claimed everything would fail here.
        EXPECT_FALSE(set.contains(0x0915));
    }
}
