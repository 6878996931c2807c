#pragma once
// The texts of the credits page that need no pixels: its title, a credit text looked up in the
// packs and the built-in tables, two credits joined without saying a sentence twice, the names of
// the core's topical indexes and the rights notices of the carried fonts.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

class DatabaseKeeper;
class StateServices;
struct PackCredits;

// "app.credits_sources" when it is English or translated; otherwise the primary pack's own
// "app.credits" when it has one, else "app.credits_sources" after all.
QString creditsTitle(const StateServices& texts, const DatabaseKeeper& databases);

// The first non-empty text of `key` from: the `lang` pack's strings, the built-in table of `lang`,
// the "en" pack's strings, the built-in English table; nothing when none has one. The wiki marks of
// bold and italic ("'''", "''") are removed.
std::optional<QString> sourceLine(const QString& key, const QString& lang, const QList<PackCredits>& packs);

// `a` followed by those sentences of `b` that `a` does not already say: a sentence equal to one of
// `a`, or one whose words are at least four fifths among the words of one sentence of `a`, is left
// out. Either text empty gives the other; equal texts give `a`.
QString mergeCreditPair(const QString& a, const QString& b);
// The sentences of a text: cut after ".", "!" or "?" followed by white space and more text, and
// after every "。"; trimmed, empty ones dropped.
QStringList creditSentences(const QString& text);

// The heading (else the name) of every topical index of the open core, by id; none without an open
// core or when its table cannot be read.
QStringList coreTopicSources(const DatabaseKeeper& databases);

// The rights notices at the head of the carried fonts' licence file (the part before the licence
// text itself), trimmed; "" when the file cannot be read.
QString fontNotices(const QString& assetsDir);

} // namespace qf
