#pragma once
// The two JSON documents of the site's comment files: the index of every language and book with
// its version text, and one language's comments of one book, pool key to pool HTML. Both come
// from the network: a document of the wrong shape is a format failure, never a crash.

#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/Result.h"

namespace qf {

struct CommentIndex
{
    // Member name (language, "/", book slug) to the version text, in document order; a value
    // that is not an object or has no "at" gives the empty text.
    QList<std::pair<QString, QString>> books;

    // Fails (Format, "Not a comments index") on text that is not JSON, bad UTF-8, a top that is
    // not an object, or "books" that is not an object.
    static Result<CommentIndex> parse(const QByteArray& utf8);

    bool operator==(const CommentIndex&) const = default;
};

struct BookComments
{
    QString lang;
    QString book;
    QString at;
    QList<std::pair<QString, QString>> pools; // pool key to HTML, in document order

    // Fails (Format, "Not a comments file") on text that is not JSON, bad UTF-8, a top that is
    // not an object, or "pkeys" that is not an object. Absent lang, book or at are empty; other
    // values are written as text.
    static Result<BookComments> parse(const QByteArray& utf8);

    bool operator==(const BookComments&) const = default;
};

} // namespace qf
