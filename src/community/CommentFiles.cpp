/*
 * Turns the site's comment JSON into plain structs through two separate parses, one for the index
 * and one for a single book. Each parse checks the shape from the outside in and returns a failure
 * at the first mismatch, so callers do not get a half-filled struct. Inside the checked containers
 * odd values become text instead of failures.
 */
#include "community/CommentFiles.h"

#include "platform/Json.h"

namespace qf {

namespace {

// A JSON value as text: a string as itself, null as empty, anything else as compact JSON.
QString asText(const Json& value)
{
    // Comes first because dumping a string as JSON would keep its quotes and escapes; the number 5
    // takes the last branch and becomes "5".
    if (value.is_string())
        return fromStd(value.get_ref<const std::string&>());
    if (value.is_null())
        return {};
    return dumpJsonText(value);
}

QString memberText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? QString() : asText(*it);
}

} // namespace

Result<CommentIndex> CommentIndex::parse(const QByteArray& utf8)
{
    const auto fail = [](const QString& detail) {
        return Result<CommentIndex>::failure(ErrorKind::Format, QStringLiteral("Not a comments index"), detail);
    };
    const std::optional<Json> json = parseJson(utf8);
    if (!json)
        return fail(QStringLiteral("not JSON"));
    if (!json->is_object())
        return fail(QStringLiteral("top is not an object"));
    const auto books = json->find("books");
    // The end test has to come first, as an absent member leaves nothing to dereference.
    if (books == json->end() || !books->is_object())
        return fail(QStringLiteral("books is not an object"));
    CommentIndex index;
    for (auto it = books->begin(); it != books->end(); ++it) {
        const QString at = it->is_object() ? memberText(*it, "at") : QString();
        index.books.append({fromStd(it.key()), at});
    }
    return index;
}

Result<BookComments> BookComments::parse(const QByteArray& utf8)
{
    const auto fail = [](const QString& detail) {
        return Result<BookComments>::failure(ErrorKind::Format, QStringLiteral("Not a comments file"), detail);
    };
    const std::optional<Json> json = parseJson(utf8);
    if (!json)
        return fail(QStringLiteral("not JSON"));
    if (!json->is_object())
        return fail(QStringLiteral("top is not an object"));
    const auto pkeys = json->find("pkeys");
    if (pkeys == json->end() || !pkeys->is_object())
        return fail(QStringLiteral("pkeys is not an object"));
    BookComments file;
    // These three do not decide success; CommentPull::pull overwrites them with the index's values
    // before storing the book.
    file.lang = memberText(*json, "lang");
    file.book = memberText(*json, "book");
    file.at = memberText(*json, "at");
    for (auto it = pkeys->begin(); it != pkeys->end(); ++it)
        file.pools.append({fromStd(it.key()), asText(*it)});
    return file;
}

} // namespace qf
