#pragma once
// Turns the site's HTML of a comment pool into Comment records, and cuts the pools out of the
// site's HTML page of a place. The HTML is untrusted: what does not match is skipped, absent
// attributes are empty, nothing fails. Texts come out as plain text, never to be shown as HTML.

#include <optional>
#include <utility>

#include <QList>
#include <QString>

namespace qf {

// A piece of a comment's text; a verse link also names its place in King James numbering.
struct CommentPart
{
    QString text;
    std::optional<QString> book; // book slug; all three are empty for plain text
    std::optional<int> chapter;
    std::optional<int> verse;

    bool operator==(const CommentPart&) const = default;
};

struct Comment
{
    QString hash; // the site's 16-hex hash of the entry
    QString author;
    QString lang;
    QString keyFp; // fingerprint of the signer
    QString who;   // the site's identifier of the person
    QString nid;   // note id
    QString orig;  // the text as submitted
    QString at;    // date-and-time text
    QString chip;  // translated text; empty without a translation button
    QList<CommentPart> parts;

    bool translated() const { return !chip.isEmpty(); }
    bool operator==(const Comment&) const = default;
};

// The entries of a pool's HTML, in document order. A lone surrogate in the HTML reads as U+FFFD.
QList<Comment> parseBody(const QString& html);

// The pools of a place's HTML page: pool key to inner HTML, in document order; a later block
// with the same key wins. Keys not beginning with "Bible/" are left out.
QList<std::pair<QString, QString>> poolsOfPage(const QString& html);

// One pass over &amp; &lt; &gt; &quot; &apos; and numeric references up to U+10FFFF; everything
// else is left as it is.
QString unescapeHtml(const QString& text);

} // namespace qf
