/*
 * Checks how site requests are put together, without sending anything. The fixed builders are
 * compared by method, path, headers and body. Builders that take a page, language or book name
 * return either a request or an error, so a bad name never turns into a path. Those refusals are
 * driven by tables of good and bad names.
 */
#include "community/SiteRequest.h"

#include <gtest/gtest.h>

#include "community/CommunityProtocol.h"
#include "community/DeviceKey.h"

using namespace qf;

TEST(SiteRequest, BuildsTheFixedRequests)
{
    const SiteRequest index = commentsIndexRequest();
    EXPECT_EQ(index.method, QStringLiteral("GET"));
    EXPECT_EQ(index.path, QStringLiteral("/appdata/v1/comments/index.json"));

    const auto book = bookCommentsRequest(QStringLiteral("pt-br"), QStringLiteral("1_Corinthians"));
    // The result holds a request only on success, so it has to be checked before it is
    // dereferenced.
    ASSERT_TRUE(book.isOk());
    EXPECT_EQ(book->path, QStringLiteral("/appdata/v1/comments/pt-br/1_Corinthians.json"));
    const auto page = placePageRequest(QStringLiteral("John/3/16"));
    ASSERT_TRUE(page.isOk());
    // The page path gains a slash at both ends.
    EXPECT_EQ(page->path, QStringLiteral("/John/3/16/"));

    // A new key and the current time vary from run to run, so the body is compared with the
    // request's own text further down, not with a literal.
    const DeviceKey key = DeviceKey::generate();
    const Request request =
        buildRequest(key, QStringLiteral("A"), QStringLiteral("en"), {}, QDateTime::currentDateTimeUtc(),
                     Pool{QStringLiteral("John"), QStringLiteral("Overview")}, QStringLiteral("hi"));
    // The site address appears only in the Referer, with /app added; the path stays relative.
    const SiteRequest post = noteRequest(request, QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(post.method, QStringLiteral("POST"));
    EXPECT_EQ(post.path, QStringLiteral("/_c"));
    const QList<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", "application/json"}, {"Referer", "http://127.0.0.1:1/app"}, {"User-Agent", "Quillfold-app"}};
    // List equality also compares the order of the headers.
    EXPECT_EQ(post.headers, headers);
    EXPECT_EQ(post.body, request.jsonText().toUtf8());
}

TEST(SiteRequest, ChecksPathsFromSiteDataBeforeUse)
{
    // An accepted page is a name with up to two numeric parts after it: John/3/16 passes, but
    // John/3a and the four-part John/3/16/1 don't. Dots are fine inside a name but not at its
    // start. The trailing newline has its own case because in many regex dialects a closing $
    // would let it through.
    const struct
    {
        const char* page;
        bool ok;
    } pages[] = {
        {"John", true},
        {"John/3", true},
        {"Song_of_Solomon/2/1", true},
        {"1-John.x/5/7", true},
        {"", false},
        {"..", false},
        {"../admin", false},
        {"John/../../x", false},
        {"John/3/16/1", false},
        {"John/3a", false},
        {"John//3", false},
        {"/John", false},
        {"John?x=1", false},
        {"John#x", false},
        {"John%2F..", false},
        {"Jo hn", false},
        {"John/3/16\n", false},
        {"Jöhn", false},
        {"http://evil/John", false},
        {".hidden", false},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.page);
        // Read as UTF-8 so that the case with ö arrives as a real non-ASCII letter.
        const auto request = placePageRequest(QString::fromUtf8(c.page));
        EXPECT_EQ(request.isOk(), c.ok);
        if (!request.isOk()) {
            EXPECT_EQ(request.error().kind, ErrorKind::Argument);
            EXPECT_EQ(request.error().key, QStringLiteral("community.bad_path"));
        }
    }
    // Language codes must be lower case and longer than one letter. A book name may not be empty
    // or contain a slash or question mark.
    const struct
    {
        const char* lang;
        const char* book;
        bool ok;
    } books[] = {
        {"en", "John", true},       {"zh-hant", "John", true}, {"EN", "John", false},
        {"en/../x", "John", false}, {"en", "../index", false}, {"en", "a/b", false},
        {"e", "John", false},       {"en", "", false},         {"en", "John.json?", false},
    };
    for (const auto& c : books) {
        // The std::string comes first because two char pointers can't be joined with +.
        SCOPED_TRACE(std::string(c.lang) + " " + c.book);
        EXPECT_EQ(bookCommentsRequest(QString::fromUtf8(c.lang), QString::fromUtf8(c.book)).isOk(), c.ok);
    }
}
