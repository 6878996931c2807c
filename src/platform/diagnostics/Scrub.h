#pragma once
// Pure text functions that every diagnostic passes through before it is kept: they remove what could
// identify the user or their data (addresses' queries, home folders, identifiers, e-mail and network
// addresses, quoted texts, SQL and note bodies) and bound every piece's length. They keep no state
// and never fail; lengths are UTF-16 code units.

#include <optional>

#include <QString>

namespace qf {

// The text cut to its first 1000 characters when longer.
QString cutLine(const QString& text);

// The common rules: cut to 1000, address queries and fragments, browser identification, Windows and
// Unix home folders to "~", identifiers to "#id", e-mail to "#email", IPv4 to "#.#.#.#", IPv6 to "#:#".
QString scrubCommon(const QString& text);

// The first line of an error's text form, without SQL, sources, bodies or queries, scrubbed, quoted
// runs elided, at most 300 characters (299 and "…" when longer).
QString scrubMessage(const QString& text);

// scrubMessage cut to its first 120 characters (no ellipsis).
QString scrubWhere(const QString& text);

// At most 8 scrubbed frames (the first three and then our own), at most 800 characters; "" for nothing.
QString scrubStack(const std::optional<QString>& stack);

// The first non-empty line of a scrubbed stack without its "#n " prefix; "" when there is none.
QString firstFrame(const QString& stack);

} // namespace qf
