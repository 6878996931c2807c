/*
 * Exercises a reader that lists the uncompressed members of a zip held in memory and hands out
 * views of their bytes. zipOf builds the archives, and many of the bad ones come from overwriting
 * a header field at an offset fixed by the zip format. memberBytes takes a member that
 * readStoredZip returned for the same archive, so parsing comes first. The last test feeds in
 * random and damaged bytes and accepts refusal or success.
 */
#include "data/packs/StoredZip.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "support/StoredZipWriter.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using Member = test::ZipEntry;
using test::patch16;
using test::patch32;
using test::zipOf;

const QList<Member> kTwo{{"g26.mp3", "first clip"}, {"index.json", "{}"}};

TEST(StoredZip, ListsStoredMembersInPlace)
{
    const QByteArray archive = zipOf(kTwo, "a comment");
    const auto members = readStoredZip(archive);
    ASSERT_TRUE(members.isOk()) << members.error().toString().toStdString();
    ASSERT_EQ(members->size(), 2);
    EXPECT_EQ(members->at(0).name, u"g26.mp3"_s);
    const QByteArrayView clip = memberBytes(archive, members->at(0));
    EXPECT_EQ(clip, QByteArrayView("first clip"));
    EXPECT_GE(clip.data(), archive.constData()) << "a view into the archive, not a copy";
    EXPECT_LT(clip.data(), archive.constData() + archive.size());
    EXPECT_EQ(memberBytes(archive, members->at(1)), QByteArrayView("{}"));

    const auto empty = readStoredZip(zipOf({}));
    ASSERT_TRUE(empty.isOk());
    EXPECT_TRUE(empty->isEmpty());
}

TEST(StoredZip, FindsTheEndRecordAcrossTheLongestComment)
{
    // The comment length is a 16-bit field, so 65535 is its maximum and the 22-byte end record can
    // start at most 65557 bytes before the end. The reader must search back that far and no
    // further.
    const QByteArray longest = zipOf(kTwo, QByteArray(65535, 'c'));
    EXPECT_TRUE(readStoredZip(longest).isOk());
    QByteArray tooFar = zipOf(kTwo, QByteArray(65535, 'c'));
    tooFar.append('!'); // the end record is now 65558 bytes before the end
    const auto result = readStoredZip(tooFar);
    ASSERT_FALSE(result.isOk());
    EXPECT_EQ(result.error().key, u"the audio pack cannot be read: not a zip file"_s);
}

TEST(StoredZip, RefusesWhatItCannotPlayInPlace)
{
    qsizetype dir = 0;
    const QByteArray good = zipOf({{"clip.mp3", "data"}}, {}, &dir);
    // Without a comment the end record is the last 22 bytes: end + 10 is the entry count, end + 12
    // the directory size and end + 16 its offset. dir is where the directory's single entry
    // starts.
    const qsizetype end = good.size() - 22;
    const qsizetype local = 0;
    // Changes a fresh copy of the good archive, so one case's damage cannot be the reason another
    // is refused.
    auto with = [&](auto change) {
        QByteArray copy = good;
        change(copy);
        return copy;
    };
    const struct
    {
        const char* name;
        QByteArray archive;
        // The reason shows which check fired. For example, a count of 2 with one entry present is
        // a broken directory, and a compressed size of 3 against 4 plain bytes is reported as
        // compression.
        const char* reason;
    } cases[] = {
        {"21 bytes", QByteArray(21, '\0'), "not a zip file"},
        {"no end record", QByteArray(4000, 'z'), "not a zip file"},
        {"zip64 count", with([&](QByteArray& b) { patch16(b, end + 10, 0xFFFF); }), "a zip64 file"},
        {"zip64 offset", with([&](QByteArray& b) { patch32(b, end + 16, 0xFFFFFFFF); }), "a zip64 file"},
        {"directory past its end", with([&](QByteArray& b) { patch32(b, end + 12, 0x1000); }),
         "the directory runs past its end"},
        {"count beyond the directory", with([&](QByteArray& b) { patch16(b, end + 10, 2); }), "a broken directory"},
        {"bad entry signature", with([&](QByteArray& b) { b[dir] = 'X'; }), "a broken directory"},
        {"name runs past the file", with([&](QByteArray& b) { patch16(b, dir + 28, 0xFFFF); }), "a broken directory"},
        {"deflated", zipOf({{"x", "data", 8}}), "x is compressed"},
        {"sizes differ", with([&](QByteArray& b) { patch32(b, dir + 20, 3); }), "clip.mp3 is compressed"},
        {"folder", zipOf({{"sub/clip.mp3", "d"}}), "sub/clip.mp3 is not a plain file name"},
        {"hidden", zipOf({{".hidden", "d"}}), ".hidden is not a plain file name"},
        {"dots", zipOf({{"a..b", "d"}}), "a..b is not a plain file name"},
        {"local header past the file", with([&](QByteArray& b) { patch32(b, dir + 42, 0x7FFFFFF0); }),
         "clip.mp3 has no local header"},
        {"bad local signature", with([&](QByteArray& b) { b[local] = 'X'; }), "clip.mp3 has no local header"},
        {"data past the end", with([&](QByteArray& b) { patch16(b, local + 28, 0xFFFF); }),
         "clip.mp3 runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readStoredZip(c.archive);
        ASSERT_FALSE(result.isOk());
        EXPECT_EQ(result.error().kind, ErrorKind::BadPack);
        EXPECT_EQ(result.error().key, u"the audio pack cannot be read: "_s + QString::fromUtf8(c.reason));
    }
}

TEST(StoredZip, AcceptsDataEndingExactlyAtTheEndAndRefusesBadUtf8)
{
    qsizetype dir = 0;
    QByteArray archive = zipOf({{"a.mp3", "abc"}}, {}, &dir);
    // The data is expected 38 bytes in: 30 for the local header, 5 for the name a.mp3 and 3 for
    // extra bytes between name and data.
    const qint64 dataOffset = 30 + 5 + 3;
    // Sizes that make the member run to the archive's last byte, then one byte further.
    patch32(archive, dir + 20, quint32(archive.size() - dataOffset));
    // Both sizes must change together, because a member whose two sizes differ is refused as
    // compressed.
    patch32(archive, dir + 24, quint32(archive.size() - dataOffset));
    const auto exact = readStoredZip(archive);
    ASSERT_TRUE(exact.isOk()) << exact.error().toString().toStdString();
    EXPECT_EQ(exact->at(0).offset + exact->at(0).size, archive.size());
    patch32(archive, dir + 20, quint32(archive.size() - dataOffset + 1));
    patch32(archive, dir + 24, quint32(archive.size() - dataOffset + 1));
    EXPECT_EQ(readStoredZip(archive).error().key, u"the audio pack cannot be read: a.mp3 runs past the end"_s);

    QByteArray badName = zipOf({{"ab.mp3", "d"}}, {}, &dir);
    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so the name does not
    // decode. The error kind is Format here, not BadPack.
    badName[dir + 46] = char(0xC3);
    badName[dir + 47] = char(0x28);
    const auto bad = readStoredZip(badName);
    ASSERT_FALSE(bad.isOk());
    EXPECT_EQ(bad.error().kind, ErrorKind::Format);
}

TEST(StoredZip, SurvivesRandomAndMangledBytes)
{
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    QRandomGenerator random(20260131);
    const QByteArray good = zipOf({{"a.mp3", QByteArray(300, 'a')}, {"b.mp3", QByteArray(200, 'b')}}, "note");
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes;
        if (round % 4 == 0) {
            bytes.resize(random.bounded(0, 600));
            for (char& c : bytes)
                c = char(random.bounded(256));
        } else {
            bytes = good;
            const int flips = random.bounded(1, 8);
            for (int i = 0; i < flips; ++i)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
            if (round % 3 == 0)
                bytes.truncate(random.bounded(int(bytes.size())));
        }
        const auto result = readStoredZip(bytes);
        // A flip inside clip data can leave a readable archive, so success is allowed, but the
        // members must then lie within the buffer that memberBytes views.
        if (result.isOk()) {
            for (const ZipMember& m : *result) {
                ASSERT_GE(m.offset, 0);
                ASSERT_LE(m.offset + m.size, bytes.size());
                (void)memberBytes(bytes, m);
            }
        }
    }
}

} // namespace
} // namespace qf
