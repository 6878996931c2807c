#pragma once
// Book names and aliases: turns a typed book name in any common form ("1 Sam", "1Sam", "I Samuel",
// "First Samuel", the edition's own names and English ones) into a book number for one open
// edition, lists the books whose names begin with what has been typed, gives the common short name
// shown beside long printed names (Polish and Hebrew), and decides which picked files the import
// dialogs accept.

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace qf {

class LangDb;

// Book key -> book number for one edition. Keys that two books claim are blocked: absent from
// `books` and remembered in `blocked` so that no later source adds them again.
struct AliasTable
{
    QHash<QString, int> books;
    QSet<QString> blocked;
};

// The normalised form of a book name: lower-cased, folded, ordinals and Roman numerals as digits,
// no white space or dots ("I Sam." and "First Sam" give "1sam"). May be empty.
QString bookKey(const QString& text);

// The alias table of an edition: its names, printed names and alternate names; the built-in
// aliases of its language; its abbreviations (never displacing a key); then, for editions other
// than English, English aliases that hide no start of a name in the edition's language.
// LangDb::aliasTable() keeps one per edition.
AliasTable buildAliasTable(LangDb& edition, const QString& lang);

// Book numbers, ascending, whose keys begin with the typed key (a key "1sam" also matches "sam");
// nothing when the typed text has an empty key.
std::optional<QList<int>> booksMatching(LangDb& edition, const QString& typed);

// The book whose key equals the typed key; nothing for an empty, unknown or ambiguous key.
std::optional<int> aliasBook(LangDb& edition, const QString& typed);

// The common name to show beside a long printed name; only for editions "pl" and "he", and only
// when it is at least 3 characters shorter and no mere shortening of the printed name.
std::optional<QString> commonBookName(LangDb& edition, int book);

// Whether `common` only shortens `printed` word by word ("Ew. Mat." of "Ewangelia Mateusza").
bool isContraction(const QString& common, const QString& printed);

// The printed name, followed by " (" + common name + ")" when there is one.
QString bookNameBoth(LangDb& edition, int book);

// Whether an import dialog accepts a picked file: no extension, or ".qfbackup", ".qftags", ".json".
bool importableName(const QString& name);

// Book -> common name from the optional column "common" of book_name, non-empty ones only;
// empty on any database error. LangDb::commonNames() keeps one per edition.
QHash<int, QString> readCommonNames(LangDb& edition);

} // namespace qf
