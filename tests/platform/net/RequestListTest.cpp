/*
 * Checks the bounded list of requests and the texts built from its lines. A call to sent adds a
 * line and returns what answered later needs to fill that line in, and the change count goes up
 * with both calls and with clear. The text functions work on a single RequestLine or a byte count,
 * so their tests build the input by hand and leave the list alone.
 */
#include "platform/net/RequestList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class RequestListTest : public ::testing::Test
{
protected:
    void SetUp() override { RequestList::instance().resetForTests(); }
    void TearDown() override { RequestList::instance().resetForTests(); }
};

TEST(SizeLabel, RoundsToBytesKilobytesAndMegabytes)
{
    // Units are steps of 1024 and are chosen before rounding, so 1048575 stays "1024 KB" and one
    // byte more becomes "1.0 MB". Kilobytes are rounded to whole numbers with halves going up:
    // 2559 is just under 2.5 and gives 2, while 2560 is exactly 2.5 and gives 3.
    const struct
    {
        qint64 bytes;
        const char* label;
    } cases[] = {
        {0, "0 B"},     {1023, "1023 B"},     {1024, "1 KB"},      {1536, "2 KB"},      {2559, "2 KB"},
        {2560, "3 KB"}, {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {1572864, "1.5 MB"}, {20971520, "20.0 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(sizeLabel(c.bytes), QString::fromUtf8(c.label));
    }
}

TEST_F(RequestListTest, KeepsTheNewest300AndCountsEveryChange)
{
    auto& list = RequestList::instance();
    for (int i = 1; i <= 300; ++i)
        (void)list.sent(u"GET"_s, u"http://127.0.0.1/%1"_s.arg(i));
    EXPECT_EQ(list.changeCount(), 300);
    auto first = list.lines().first();
    EXPECT_EQ(first.url, u"http://127.0.0.1/1"_s);

    auto pushed = list.sent(u"GET"_s, u"http://127.0.0.1/301"_s);
    EXPECT_EQ(list.changeCount(), 301);
    // The 301st line pushes out the oldest, so the list now starts at 2. The change count goes on
    // rising and does not tell how long the list is.
    ASSERT_EQ(list.lines().size(), 300);
    EXPECT_EQ(list.lines().first().url, u"http://127.0.0.1/2"_s);
    EXPECT_EQ(list.lines().last().url, u"http://127.0.0.1/301"_s);

    // A line that fell out can still be answered.
    auto early = list.lines().first();
    list.answered(pushed, 200, 12);
    EXPECT_EQ(list.changeCount(), 302);
    EXPECT_EQ(list.lines().last().status, 200);
    EXPECT_EQ(early.status, std::nullopt);

    list.clear();
    EXPECT_TRUE(list.lines().isEmpty());
    // 301 sends, one answer and one clear make 303.
    EXPECT_EQ(list.changeCount(), 303);
}

TEST_F(RequestListTest, TechLineShowsOutcomeSizeAndUtcTime)
{
    RequestLine line;
    line.method = u"GET"_s;
    line.url = u"https://example.invalid/appdata/v1/manifest.json"_s;
    // The 450 ms are there to show that the text cuts the time to whole seconds.
    line.time = QDateTime(QDate(2026, 1, 31), QTime(8, 15, 7, 450), Qt::UTC);
    const QString prefix = u"GET https://example.invalid/appdata/v1/manifest.json  "_s;
    const QString time = u"  2026-01-31 08:15:07Z"_s;

    EXPECT_EQ(requestTechLine(line), prefix + u"..."_s + time);
    line.status = 0;
    EXPECT_EQ(requestTechLine(line), prefix + u"no answer"_s + time);
    line.status = 200;
    line.contentLength = 1536;
    EXPECT_EQ(requestTechLine(line), prefix + u"200  2 KB"_s + time);
    RequestLine refused = line;
    refused.refused = true;
    // A refused line has neither status nor length. Without the flag it would read "..." like a
    // request that is still waiting.
    refused.status.reset();
    refused.contentLength.reset();
    EXPECT_EQ(requestTechLine(refused), prefix + u"refused"_s + time);
}

TEST(RequestSentence, NamesWhatEachRequestWas)
{
    // The refused flag wins over the address, so the same manifest address gives two different
    // keys. Exact files win over their folder: comments/index.json is the list, while another file
    // under comments gives its own name. Names are percent-decoded and lose some endings, so
    // en/John%203%3A16.json becomes "en/John 3:16" and lang_en.sqlite.gz loses its .gz, but
    // audio_set.zip stays whole.
    const struct
    {
        const char* method;
        const char* url;
        bool refused;
        const char* key;
        const char* name;
    } cases[] = {
        {"GET", "https://h.invalid/appdata/v1/manifest.json", true, "app.req_refused", ""},
        {"POST", "https://h.invalid/appdata/v1/comments/_c", false, "app.req_publish", ""},
        {"POST", "https://h.invalid/x/_fb", false, "app.req_message", ""},
        {"GET", "https://h.invalid/appdata/v1/comments/index.json", false, "app.req_comments_list", ""},
        {"GET", "https://h.invalid/appdata/v1/comments/en/John%203%3A16.json", false, "app.req_comments",
         "en/John 3:16"},
        {"GET", "https://h.invalid/appdata/v1/manifest.json", false, "app.req_list", ""},
        {"GET", "https://h.invalid/app/version.json", false, "app.req_version", ""},
        {"GET", "https://h.invalid/x/app_latest.json", false, "app.req_latest", ""},
        {"GET", "https://h.invalid/appdata/v1/lang_en.sqlite.gz", false, "app.req_download", "lang_en.sqlite"},
        {"GET", "https://h.invalid/appdata/v1/audio_set.zip", false, "app.req_download", "audio_set.zip"},
        {"GET", "https://h.invalid/assets/audio/words/g26.mp3", false, "app.req_sound", ""},
        {"GET", "https://h.invalid/assets/audio/words/index.json", false, "app.req_sound_list", ""},
        {"GET", "https://h.invalid/app/notes.txt", false, "app.req_app_file", "notes.txt"},
        {"GET", "https://h.invalid/other", false, "app.req_other", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        RequestLine line;
        line.method = QString::fromUtf8(c.method);
        line.url = QString::fromUtf8(c.url);
        line.refused = c.refused;
        const RequestSentence sentence = requestSentenceKey(line);
        EXPECT_EQ(sentence.key, QString::fromUtf8(c.key));
        EXPECT_EQ(sentence.name, QString::fromUtf8(c.name));
    }
}

} // namespace
} // namespace qf
