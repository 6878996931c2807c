#pragma once
// What each installed language pack says about its own sources: its meta table, its credit lines
// grouped and ordered, and the few credit texts of its string table. Closed packs are opened
// read-only for their turn only and closed again, so at most one extra connection is open.

#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class SqlDatabase;
class SqlPlatform;

struct CreditLine
{
    QString text;
    std::optional<QString> url;
    std::optional<QString> licence;
    std::optional<QString> licenceUrl;

    friend bool operator==(const CreditLine&, const CreditLine&) = default;
};

struct PackCredits
{
    QString code;
    QMap<QString, QString> meta;    // every meta row; a NULL value as ""
    QList<CreditLine> lines;        // one per distinct text, address, licence and licence address
    QMap<QString, QString> strings; // the pack's texts of creditStringKeys()
    std::optional<QString> error;   // why the pack could not be read; none when it was

    // meta "edition_name" when not empty, else meta "version" when present, else the code in capitals.
    QString edition() const;

    friend bool operator==(const PackCredits&, const PackCredits&) = default;
};

// The twelve string-table keys a pack may carry credit texts under.
const QStringList& creditStringKeys();

// Reads one open pack. A pack without a credit or a string table has no lines or no strings; a
// missing meta table (or a damaged file) throws SqlError.
PackCredits readPackCredits(const QString& code, SqlDatabase& db);

// One entry per readable language, in that (sorted) order: the open ones read through their own
// connection, the closed ones opened read-only for the reading. A pack that cannot be opened or
// read gives an entry with the language's label, no lines and the failure as its error; a code
// that is not a language code is not turned into a file name at all.
QList<PackCredits> gatherPackCredits(const DatabaseKeeper& databases, const EditionLabels& labels,
                                     SqlPlatform& platform);

} // namespace qf
