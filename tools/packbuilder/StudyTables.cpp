/*
 * Works out answers from a pack's finished tables and stores them in the same pack. Each step
 * reads through a second, read-only connection, holds its results in memory, closes that reader
 * and then writes in one transaction. For an edition the renderings must be committed before the
 * related numbers are worked out, because the second reader looks them up. For the core, the
 * topics touching the commoner ids are counted first and then stored against numbered topic
 * entries.
 */
#include "StudyTables.h"

#include <QHash>
#include <QStringList>

#include "data/original/WordStudy.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/search/WordFamilies.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

// Gives every distinct id once, sorted. This one list drives the later passes, so its order must
// not change between them.
QStringList taggedIds(SqlDatabase& db)
{
    QStringList ids;
    SqlStatement rows = db.prepare(QStringLiteral("SELECT DISTINCT strongs FROM tag ORDER BY strongs"));
    while (rows.next())
        ids.append(rows.text(0));
    return ids;
}

// Stores one table's rows under an id and a cap. The rank `ord` starts at 0 and follows the order
// of the table.
void writeRenderings(SqlStatement& insert, const QString& id, int cap, const RenderingTable& table)
{
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        insert.reset();
        insert.bind(1, id);
        insert.bind(2, cap);
        insert.bind(3, int(i));
        insert.bind(4, table.rows[i].first);
        // value() gives an empty default where the list of forms is shorter than the rows.
        insert.bind(5, table.forms.value(i));
        insert.bind(6, table.rows[i].second);
        insert.runToEnd();
    }
}

} // namespace

void writeEditionStudyTables(SqlDatabase& db, const QString& path, const QString& lang)
{
    // Each reader is closed before the writer commits, so the commit never waits on its reads.
    QStringList ids;
    QHash<QString, RenderingTable> full;
    QHash<QString, RenderingTable> sampled;
    {
        // The inner scope closes this connection before the transaction below begins.
        LangDb edition(lang, SqlDatabase::openReadOnly(path));
        ids = taggedIds(edition.db());
        for (const QString& id : std::as_const(ids)) {
            full.insert(id, edition.lexicon().countRenderings(id, kRenderingCap));
            // Only where the smaller cap leaves units out does its table differ.
            if (edition.lexicon().occurrenceCount(id) > kRelatedRenderingCap)
                sampled.insert(id, edition.lexicon().countRenderings(id, kRelatedRenderingCap));
        }
    }
    SqlTransaction::run(db, [&] {
        SqlStatement insert = db.prepare(
            QStringLiteral("INSERT INTO rendering(strongs, cap, ord, word, form, n) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
        for (const QString& id : std::as_const(ids)) {
            // An id at or under the smaller cap gets rows under the larger one alone, since both
            // counts would come out the same.
            writeRenderings(insert, id, kRenderingCap, full.value(id));
            if (sampled.contains(id))
                writeRenderings(insert, id, kRelatedRenderingCap, sampled.value(id));
        }
    });

    // A fresh reader takes the renderings just stored, which the related numbers read many times.
    QList<QList<WordFamily>> related;
    {
        LangDb edition(lang, SqlDatabase::openReadOnly(path));
        // Remembers the families of each word, since different ids may share a rendering and would
        // otherwise have it looked up again.
        QHash<QString, QList<WordFamily>> familiesByWord;
        const FamiliesOf familiesOf = [&](const QString& word) {
            auto found = familiesByWord.constFind(word);
            if (found == familiesByWord.constEnd())
                found = familiesByWord.insert(word, wordFamilies(edition, word));
            // Returned by value: a later insert may rehash the table, and a reference into it
            // would then dangle.
            return *found;
        };
        for (const QString& id : std::as_const(ids))
            related.append(relatedNumbers(edition, id, full.value(id), familiesOf));
    }
    SqlTransaction::run(db, [&] {
        SqlStatement insert = db.prepare(
            QStringLiteral("INSERT INTO related(strongs, ord, id, hits, total, forms) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
        for (qsizetype k = 0; k < ids.size(); ++k) {
            const QList<WordFamily>& families = related[k];
            for (qsizetype i = 0; i < families.size(); ++i) {
                insert.reset();
                insert.bind(1, ids[k]);
                insert.bind(2, int(i));
                insert.bind(3, families[i].id);
                insert.bind(4, families[i].sampleHits);
                insert.bind(5, families[i].total);
                // The forms share one column, joined by single spaces.
                insert.bind(6, families[i].forms.join(QLatin1Char(' ')));
                insert.runToEnd();
            }
        }
    });
}

// Counts first, while the reader is open, and writes afterwards. The counts hold topics by source
// and name, because their entry numbers do not exist until the transaction fills topic_entry.
void writeCoreStudyTables(SqlDatabase& db, const QString& path, int minVerses)
{
    QList<std::pair<QString, QList<TopicCount>>> stored;
    {
        CoreDb core(SqlDatabase::openReadOnly(path));
        // An id qualifies by its rows in strongs_occ: with minVerses at 300, one with 300 rows is
        // taken and one with 299 is not.
        SqlStatement ids = core.db().prepare(
            QStringLiteral("SELECT strongs FROM strongs_occ GROUP BY strongs HAVING COUNT(*) >= ? ORDER BY strongs"),
            minVerses);
        while (ids.next()) {
            const QString id = ids.text(0);
            stored.append({id, core.countTopicsTouching(id)});
        }
    }
    SqlTransaction::run(db, [&] {
        // Must run before the map below is read, which picks up the numbers given here. Sorting
        // makes the insertion order independent of how topic_ref is laid out.
        db.exec(QStringLiteral("INSERT INTO topic_entry(source, topic) SELECT DISTINCT source, topic FROM topic_ref "
                               "ORDER BY source, topic"));
        QHash<std::pair<QString, QString>, qint64> entries;
        SqlStatement read = db.prepare(QStringLiteral("SELECT id, source, topic FROM topic_entry"));
        while (read.next())
            entries.insert({read.text(1), read.text(2)}, read.integer(0));
        SqlStatement insert =
            db.prepare(QStringLiteral("INSERT INTO strongs_topic(strongs, ord, entry, n) VALUES(?1, ?2, ?3, ?4)"));
        for (const auto& [id, topics] : stored) {
            for (qsizetype i = 0; i < topics.size(); ++i) {
                insert.reset();
                insert.bind(1, id);
                insert.bind(2, int(i));
                // Looks the number up by source and name together, as two sources may use the same
                // topic name. A pair missing from the map would be stored as 0.
                insert.bind(3, entries.value({topics[i].topic.source, topics[i].topic.topic}));
                insert.bind(4, topics[i].count);
                insert.runToEnd();
            }
        }
    });
}

} // namespace qf
