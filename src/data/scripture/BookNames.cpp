/*
 * Turns typed or printed book names into normalised keys and resolves those keys against a table
 * built for one edition. Both sides pass through the same key function, so a change to it shifts
 * stored aliases and typed text together. The table is filled from several sources in order of
 * trustworthiness, and that order decides which book keeps a disputed key. The remaining functions
 * choose the names to display, read the optional common names from the database and test file
 * names for the import dialogs.
 */
#include "data/scripture/BookNames.h"

#include <algorithm>

#include <QRegularExpression>

#include "data/records/BookAliases.h"
#include "data/records/Folding.h"
#include "data/scripture/LangDb.h"
#include "platform/Errors.h"

namespace qf {

namespace {

bool isRemovedMark(QChar ch)
{
    // Besides white space the marks are the full stop, hyphen, straight and curly apostrophe,
    // Hebrew geresh and gershayim, double quote, middle dot, katakana middle dot and comma. Other
    // punctuation stays in the key.
    if (ch.isSpace())
        return true;
    switch (ch.unicode()) {
    case 0x002E:
    case 0x002D:
    case 0x0027:
    case 0x2019:
    case 0x05F3:
    case 0x05F4:
    case 0x0022:
    case 0x00B7:
    case 0x30FB:
    case 0x002C:
        return true;
    default:
        return false;
    }
}

struct OrdinalPrefix
{
    const char* prefix;
    char digit;
};

const OrdinalPrefix kOrdinals[] = {
    {"iii", '3'},   {"ii", '2'},  {"i", '1'},   {"first", '1'}, {"second", '2'},
    {"third", '3'}, {"1st", '1'}, {"2nd", '2'}, {"3rd", '3'},
};

// Adds one spelling under its key. Two books claiming the same key make it ambiguous, so the key
// is taken out and blocked, and a third source cannot bring it back. With fillOnly the present
// owner keeps the key and nothing is blocked.
void addAlias(AliasTable& table, const QString& text, int book, bool fillOnly = false)
{
    const QString key = bookKey(text);
    if (key.isEmpty() || table.blocked.contains(key))
        return;
    const auto found = table.books.constFind(key);
    if (found == table.books.constEnd()) {
        table.books.insert(key, book);
        return;
    }
    if (found.value() == book || fillOnly)
        return;
    table.books.remove(key);
    table.blocked.insert(key);
}

QString printedName(LangDb& edition, int book)
{
    // A printed name made of white space alone counts as missing, and the plain name takes its
    // place.
    const QString printed = edition.editionNames().value(book);
    if (!printed.trimmed().isEmpty())
        return printed;
    return edition.names().value(book);
}

} // namespace

QString bookKey(const QString& text)
{
    QString key = foldAccentsLite(scriptFold(text.toLower())).trimmed();
    // These are the single-character Roman numerals one to three. Lower-casing has already turned
    // their capital forms into these, so both cases are covered.
    key.replace(QChar(0x2170), QLatin1Char('1'));
    key.replace(QChar(0x2171), QLatin1Char('2'));
    key.replace(QChar(0x2172), QLatin1Char('3'));
    for (const OrdinalPrefix& ordinal : kOrdinals) {
        const QLatin1String prefix(ordinal.prefix);
        if (!key.startsWith(prefix))
            continue;
        qsizetype end = prefix.size();
        while (end < key.size() && (key.at(end).isSpace() || key.at(end) == QLatin1Char('.')))
            ++end;
        // An ordinal counts only when a space or dot follows it; otherwise the "i" of "isaiah"
        // would become a 1. For "i sam." the end moves from 1 to 2 and the key becomes "1sam.",
        // whose dot is dropped below.
        if (end == prefix.size())
            continue;
        key = QLatin1Char(ordinal.digit) + key.mid(end);
        break;
    }
    QString result;
    result.reserve(key.size());
    for (QChar ch : key) {
        if (!isRemovedMark(ch))
            result.append(ch);
    }
    return result;
}

// The order of the sources matters: names and built-in aliases can block each other's keys,
// abbreviations only fill gaps, and English aliases come last with the strictest test.
AliasTable buildAliasTable(LangDb& edition, const QString& lang)
{
    AliasTable table;
    const QMap<int, QString>& names = edition.names();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const int book = it.key();
        addAlias(table, it.value(), book);
        addAlias(table, edition.editionNames().value(book), book);
        for (const QString& alternate : edition.altNames().value(book))
            addAlias(table, alternate, book);
    }
    const QList<QStringList>& builtIn = builtInAliases(lang);
    // Position 0 in the alias list is book 1. Books the edition does not contain are skipped, so
    // their aliases cannot block keys of books it has.
    for (int index = 0; index < builtIn.size(); ++index) {
        if (!names.contains(index + 1))
            continue;
        for (const QString& alias : builtIn.at(index))
            addAlias(table, alias, index + 1);
    }
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        addAlias(table, edition.abbrevs().value(it.key()), it.key(), true);
    // The English aliases were already added above as the built-in ones of the language.
    if (lang == QLatin1String("en"))
        return table;

    QHash<int, QString> nameKeys;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        nameKeys.insert(it.key(), bookKey(it.value()));
    const QList<QStringList>& english = builtInAliases(QStringLiteral("en"));
    for (int index = 0; index < english.size(); ++index) {
        const int book = index + 1;
        if (!names.contains(book))
            continue;
        for (const QString& alias : english.at(index)) {
            const QString key = bookKey(alias);
            // Among the English aliases the first book to claim a key keeps it; a later claim is
            // passed over without blocking.
            if (key.isEmpty() || table.books.contains(key) || table.blocked.contains(key))
                continue;
            bool hidesName = false;
            for (auto other = nameKeys.constBegin(); other != nameKeys.constEnd(); ++other) {
                // An alias that begins another book's own name would capture a reader halfway
                // through typing that name, so it is left out.
                if (other.key() != book && other.value().startsWith(key)) {
                    hidesName = true;
                    break;
                }
            }
            if (!hidesName)
                table.books.insert(key, book);
        }
    }
    return table;
}

// An empty key gives nothing, while a usable key that fits no book gives an empty list; callers
// can tell the two apart.
std::optional<QList<int>> booksMatching(LangDb& edition, const QString& typed)
{
    const QString typedKey = bookKey(typed);
    if (typedKey.isEmpty())
        return std::nullopt;
    QSet<int> books;
    const AliasTable& table = edition.aliasTable();
    for (auto it = table.books.constBegin(); it != table.books.constEnd(); ++it) {
        const QString& key = it.key();
        // The leading digit may be left out: "sam" finds "1sam" and "2sam" through the second
        // test. At least one character must follow the digit.
        const bool numbered = key.size() >= 2 && (key.at(0) == QLatin1Char('1') || key.at(0) == QLatin1Char('2') ||
                                                  key.at(0) == QLatin1Char('3'));
        if (key.startsWith(typedKey) || (numbered && QStringView(key).mid(1).startsWith(typedKey)))
            books.insert(it.value());
    }
    // Several keys can lead to one book, so a set collects them; it has no order of its own, hence
    // the sort.
    QList<int> sorted(books.begin(), books.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::optional<int> aliasBook(LangDb& edition, const QString& typed)
{
    const QString key = bookKey(typed);
    if (key.isEmpty())
        return std::nullopt;
    const AliasTable& table = edition.aliasTable();
    const auto found = table.books.constFind(key);
    if (found == table.books.constEnd())
        return std::nullopt;
    return found.value();
}

std::optional<QString> commonBookName(LangDb& edition, int book)
{
    const QString& lang = edition.lang();
    const bool polish = lang == QLatin1String("pl");
    const bool hebrew = lang == QLatin1String("he");
    if (!polish && !hebrew)
        return std::nullopt;
    const QString printed = printedName(edition, book);
    QString candidate = edition.commonNames().value(book).trimmed();
    // Without a stored common name, Hebrew takes it from the built-in list and Polish from the
    // edition's plain names.
    if (candidate.isEmpty())
        candidate = hebrew ? hebrewCommonName(book) : edition.names().value(book).trimmed();
    // The gap of 3 is inclusive: a common name of 7 characters needs a printed name of at least
    // 10.
    if (candidate.isEmpty() || printed.isEmpty() || printed.size() < candidate.size() + 3 ||
        isContraction(candidate, printed))
        return std::nullopt;
    return candidate;
}

bool isContraction(const QString& common, const QString& printed)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList commonWords = common.toLower().split(space, Qt::SkipEmptyParts);
    const QStringList printedWords = printed.toLower().split(space, Qt::SkipEmptyParts);
    // Words are compared pair by pair, so a different word count settles it: "Mateusz" is no
    // contraction of "Ewangelia Mateusza", while "Ew. Mat." is, since "ew" and "mat" begin its two
    // words.
    if (commonWords.size() != printedWords.size())
        return false;
    for (qsizetype i = 0; i < commonWords.size(); ++i) {
        QString word = commonWords.at(i);
        word.remove(QLatin1Char('.'));
        if (!printedWords.at(i).startsWith(word))
            return false;
    }
    return true;
}

QString bookNameBoth(LangDb& edition, int book)
{
    const QString printed = printedName(edition, book);
    const std::optional<QString> common = commonBookName(edition, book);
    return common ? printed + QStringLiteral(" (") + *common + QLatin1Char(')') : printed;
}

bool importableName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return true;
    // Only the part after the last dot counts, in any letter case: "a.b.JSON" is accepted, and
    // "name." is refused for its empty extension.
    const QString extension = name.mid(dot + 1).toLower();
    return extension == QLatin1String("qfbackup") || extension == QLatin1String("qftags") ||
           extension == QLatin1String("json");
}

QHash<int, QString> readCommonNames(LangDb& edition)
{
    QHash<int, QString> names;
    try {
        // The column is optional, so it is looked for first; naming it in the query when it is
        // absent would be an SQL error.
        if (!edition.db().columns(QStringLiteral("book_name")).contains(QLatin1String("common")))
            return names;
        SqlStatement rows = edition.db().prepare(QStringLiteral("SELECT book, common FROM book_name"));
        while (rows.next()) {
            const QString common = rows.textOr(1);
            const std::optional<qint64> book = rows.maybeInteger(0);
            if (book && !common.isEmpty())
                names.insert(static_cast<int>(*book), common);
        }
    } catch (const QfError&) {
        // Names read before the failure are dropped too, so the result is complete or empty.
        return {};
    }
    return names;
}

} // namespace qf
