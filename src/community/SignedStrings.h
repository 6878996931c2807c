#pragma once
// The exact texts that community signatures cover, and the cleaning that note texts and author
// names get before they are signed and sent. Every function is pure and works on UTF-16 code
// units, so that the site, which reads the same texts as ECMAScript strings, computes them alike.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qf {

// A JSON string literal, quotes included, written as ECMAScript's JSON.stringify writes it:
// \b \t \n \f \r \" \\ escaped, other controls and lone surrogates as \u with 4 lower-case hex
// digits, everything else (the solidus, U+007F, proper surrogate pairs) raw.
QString jsString(const QString& text);

// "[" + the items as jsString joined by "," + "]".
QString jsStringArray(const QStringList& items);

// Every lone surrogate replaced by U+FFFD.
QString wellFormed(const QString& text);

// wellFormed, CR LF to LF, runs of LF to one, then trimmed of White_Space and U+FEFF.
QString cleanText(const QString& text);

// wellFormed, trimmed as cleanText, cut to its first 40 code points.
QString cleanAuthor(const QString& name);

// The time in UTC as "YYYY-MM-DDTHH:MM:SSZ", without fractions.
QString stamp(const QDateTime& time);

// The SHA-256 of the text's UTF-8 bytes as 64 lower-case hex digits.
QString sha256Hex(const QString& text);

// The signed string of a note operation from already cleaned parts; text is hashed here. The op
// and prev items are added when op is not empty, "nid:" + nid when nid is not empty.
QString signatureBase(const QString& anchor, const QString& author, const QString& lang, const QString& nid,
                      const QString& op, const QString& prev, const QString& text, const QString& ts,
                      const QString& page);

} // namespace qf
