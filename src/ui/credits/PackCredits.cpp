/*
 * Collects, for each installed language, the source and credit texts its pack carries, as plain
 * values that no longer depend on a connection. gatherPackCredits walks the readable codes and
 * hands either the connection already open or a short-lived one to readPackCredits, which reads
 * the meta, credit and string tables in turn. A failing credit or string query empties just that
 * part. A failing meta query or opening gives an entry that carries an error, so one bad pack does
 * not stop the others.
 */
#include "ui/credits/PackCredits.h"

#include <QRegularExpression>

#include "data/scripture/LangDb.h"
#include "platform/Errors.h"
#include "platform/SqlPlatform.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/texts/EditionLabels.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Rows that differ only in their place (one per book, say) are one line, placed by the earliest
// kind, book and order among them.
const QString kCreditQuery = u"SELECT text, url, licence, licence_url, "
                             u"MIN(CASE kind WHEN 'verse' THEN 0 WHEN 'chapter' THEN 1 WHEN 'strongs' THEN 2 "
                             u"ELSE 3 END) AS rank, MIN(book) AS first_book, MIN(ord) AS first_ord "
                             u"FROM credit GROUP BY text, url, licence, licence_url "
                             u"ORDER BY rank, first_book, first_ord, text"_s;

// A failure midway through the rows also drops the lines already collected, so the result is the
// full list or an empty one.
QList<CreditLine> readLines(SqlDatabase& db)
{
    QList<CreditLine> lines;
    try {
        SqlStatement rows = db.prepare(kCreditQuery);
        while (rows.next())
            lines.append(CreditLine{rows.textOr(0), rows.maybeText(1), rows.maybeText(2), rows.maybeText(3)});
    } catch (const QfError&) {
        // A pack without the table has no credit lines; nothing is said.
        lines.clear();
    }
    return lines;
}

QMap<QString, QString> readStrings(SqlDatabase& db)
{
    QMap<QString, QString> strings;
    try {
        const QStringList& keys = creditStringKeys();
        QStringList marks;
        // The marks count from 1 in the order of the keys, because the loop below binds by the
        // same index: twelve keys give ?1 to ?12.
        for (qsizetype i = 0; i < keys.size(); ++i)
            marks << u"?"_s + QString::number(i + 1);
        SqlStatement rows =
            db.prepare(u"SELECT key, value FROM string WHERE key IN ("_s + marks.join(u", "_s) + u")"_s);
        for (qsizetype i = 0; i < keys.size(); ++i)
            rows.bind(static_cast<int>(i + 1), keys[i]);
        // A key the pack lacks has no entry in the map, while a key whose value is NULL is put in
        // through textOr.
        while (rows.next())
            if (const std::optional<QString> key = rows.maybeText(0))
                strings.insert(*key, rows.textOr(1));
    } catch (const QfError&) {
        strings.clear();
    }
    return strings;
}

// Guards the name of the file to open: "en" and "grc" pass, "EN" and "../x" do not.
bool isLanguageCode(const QString& code)
{
    static const QRegularExpression pattern(u"^[a-z]{2,3}$"_s);
    return pattern.match(code).hasMatch();
}

PackCredits unreadable(const EditionLabels& labels, const QString& code, const QString& why)
{
    PackCredits credits;
    credits.code = code;
    credits.meta.insert(u"label"_s, labels.langLabel(code));
    credits.error = why.isEmpty() ? u"unreadable"_s : why;
    return credits;
}

} // namespace

QString PackCredits::edition() const
{
    if (const QString name = meta.value(u"edition_name"_s); !name.isEmpty())
        return name;
    if (meta.contains(u"version"_s))
        return meta.value(u"version"_s);
    return code.toUpper();
}

const QStringList& creditStringKeys()
{
    static const QStringList keys{
        u"glossary.source"_s,
        u"_edition.source"_s,
        u"app.audio_src_ours_he"_s,
        u"app.audio_src_ours_el"_s,
        u"strongs.sources_strong"_s,
        u"strongs.sources_os"_s,
        u"xrefs.source"_s,
        u"js.audio_verse_credit_el"_s,
        u"js.audio_credit_reader"_s,
        u"js.audio_verse_credit_he"_s,
        u"js.audio_credit_reader_he"_s,
        u"js.audio_credit_machine"_s,
    };
    return keys;
}

PackCredits readPackCredits(const QString& code, SqlDatabase& db)
{
    PackCredits credits;
    credits.code = code;
    // Stands outside any try here: without its meta table a pack counts as unreadable, and the
    // exception goes to the caller before the other two tables are tried.
    SqlStatement meta = db.prepare(u"SELECT key, value FROM meta"_s);
    while (meta.next())
        if (const std::optional<QString> key = meta.maybeText(0))
            credits.meta.insert(*key, meta.textOr(1));
    credits.lines = readLines(db);
    credits.strings = readStrings(db);
    return credits;
}

QList<PackCredits> gatherPackCredits(const DatabaseKeeper& keeper, const EditionLabels& labels, SqlPlatform& platform)
{
    QList<PackCredits> all;
    for (const QString& code : keeper.readableLangs()) {
        try {
            if (LangDb* open = keeper.lang(code)) {
                all.append(readPackCredits(code, open->db()));
                continue;
            }
            // Checked after the open packs, because just a closed one has its code built into a
            // file name: "en" opens lang_en.sqlite.
            if (!isLanguageCode(code)) {
                all.append(unreadable(labels, code, u"not a language code"_s));
                continue;
            }
            SqlDatabase db = platform.openDataset(u"lang_"_s + code + u".sqlite"_s);
            PackCredits credits = readPackCredits(code, db);
            // Has its own try because the outer handlers would otherwise replace a complete
            // reading with an error entry.
            try {
                db.close();
            } catch (const QfError&) {
                // What was read stands; the connection goes with `db` either way.
            }
            // Appended last, so a throw further up leaves nothing behind and the handler adds the
            // one entry for this code.
            all.append(std::move(credits));
        } catch (const QfError& error) {
            all.append(unreadable(labels, code, error.message()));
        } catch (const std::exception& error) {
            all.append(unreadable(labels, code, QString::fromUtf8(error.what())));
        }
    }
    return all;
}

} // namespace qf
