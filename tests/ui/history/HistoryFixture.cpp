/*
 * Writes three small editions, the core database and a user store into a temporary data root, then
 * starts an AppState on them and waits until it is ready. start() has to run before the widget
 * builders, which dereference m_state. The entry builders are static and need no state. They all
 * stamp the same moment, 09:30 UTC on the day the fixture's clock shows 16:00, so a line's age is
 * fixed unless a test moves the clock.
 */
#include "HistoryFixture.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StartSequence.h"
#include "support/CoreFixtures.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "ui/history/choices/HeatCountActions.h"
#include "ui/history/choices/HistoryKeepChoice.h"
#include "ui/history/choices/TimeShownChoice.h"

using namespace Qt::StringLiterals;

namespace qf::test {

namespace {

// Holds the cases the history lines need. John 3:16 is split over units 9 and 10, so its full text
// has to be joined from both. Psalm 10 has only a title at verse 0, while John 3 has a title and
// verses. Words such as "loved{G25}" carry their number in braces inside the text.
QString englishSql()
{
    QString sql = QString::fromUtf8(kRequiredEditionTables);
    // The closing SELECT writes each unit's chapter and verse twice, so both sides of a cov row
    // agree: John 1:1 gives 43, 1, 1, 1, 1. It reads unit, so it must follow those inserts.
    sql += u"INSERT INTO meta VALUES ('label', 'English'), ('version', 'TEV'), ('built_at', '2026-01-01T00:00:00Z');\n"
           u"INSERT INTO book_name VALUES (1, 'Genesis', 'Genesis'), (19, 'Psalms', 'Psalms'),"
           u" (43, 'John', 'John'), (44, 'Acts', 'Acts'), (62, '1 John', '1 John');\n"
           u"INSERT INTO unit VALUES"
           u" (1, 1, 1, 1, 'v', NULL, 'In the beginning{H7225} God{H430} created{H1254}', NULL, NULL, NULL),"
           u" (1, 1, 2, 2, 'v', NULL, 'And the earth was without form', NULL, NULL, NULL),"
           u" (19, 10, 0, 3, 'title', NULL, 'A heading only', NULL, NULL, NULL),"
           u" (43, 1, 1, 4, 'v', NULL, 'In the beginning was the Word', NULL, NULL, NULL),"
           u" (43, 1, 2, 5, 'v', NULL, 'The same was in the beginning', NULL, NULL, NULL),"
           u" (43, 2, 3, 6, 'v', NULL, 'They wanted wine', NULL, NULL, NULL),"
           u" (43, 3, 0, 7, 'title', NULL, 'Nicodemus', NULL, NULL, NULL),"
           u" (43, 3, 2, 8, 'v', NULL, 'The same came to Jesus by night', NULL, NULL, NULL),"
           u" (43, 3, 16, 9, 'v', NULL, 'For God so loved{G25} the world,', NULL, NULL, NULL),"
           u" (43, 3, 16, 10, 'v', NULL, 'that he gave his only Son', NULL, NULL, NULL),"
           u" (43, 3, 17, 11, 'v', NULL, 'For God sent not his Son', NULL, NULL, NULL),"
           u" (44, 1, 1, 12, 'v', NULL, 'The former treatise', NULL, NULL, NULL);\n"
           u"INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;\n"_s;
    return sql;
}

// Only two verses exist here, so other places have no Spanish text. The two lexicon words differ
// on purpose in what they offer: G25 has a definition with stray spaces and a line break but no
// gloss, and G26 has an empty definition but the gloss "amor". The lex table is created here,
// while gloss comes with the required tables.
QString spanishSql()
{
    QString sql = QString::fromUtf8(kRequiredEditionTables);
    sql += u"INSERT INTO meta VALUES ('label', 'Español'), ('version', 'RVT');\n"
           u"INSERT INTO book_name VALUES (1, 'Génesis', 'Génesis'), (43, 'Juan', 'Juan');\n"
           u"INSERT INTO unit VALUES (43, 3, 16, 1, 'v', NULL, 'Porque de tal manera amó{G25} Dios al mundo', NULL,"
           u" NULL, NULL), (1, 1, 1, 2, 'v', NULL, 'En el principio', NULL, NULL, NULL);\n"
           u"INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;\n"
           u"CREATE TABLE lex (id TEXT, derivation TEXT, definition TEXT);\n"
           u"INSERT INTO lex VALUES ('G25', 'de agan', '  amar,\n   querer  '), ('G26', 'de G25', '');\n"
           u"INSERT INTO gloss VALUES ('G26', 'amor');\n"_s;
    return sql;
}

} // namespace

void HistoryFixture::TearDown()
{
    // The state goes while the temporary directory it was started on still exists.
    m_state.reset();
}

AppState& HistoryFixture::start(const QList<std::pair<QString, QString>>& settings)
{
    // The gate is one instance for the whole process, so what an earlier test left in it would
    // carry over.
    NetGate::instance().resetForTests();
    // mkpath also creates the root above the datasets folder, which user.sqlite needs below.
    QDir().mkpath(datasets());
    buildEdition(datasets(), u"en"_s, englishSql());
    buildEdition(datasets(), u"es"_s, spanishSql());
    buildHebrewEdition(datasets());
    buildCoreDb(datasets());
    {
        // The block ends the store's life before the AppState is made on the same root. The
        // caller's settings are written after "parallel", so a test can give its own value for
        // that key.
        UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
        store.setSetting(u"parallel"_s, u"es,he"_s);
        for (const auto& [key, value] : settings)
            store.setSetting(key, value);
    }
    AppState::Options options;
    // The member is read at each call, so a test can move the clock after the start by changing
    // now.
    options.clock = [this] { return now; };
    options.fontRegistrar = [](const QByteArray&) { return true; };
    // A zero timer runs the step on a later pass of the event loop, and Qt drops it if the context
    // object is destroyed first.
    options.lull = [](QObject* context, std::function<void()> then) {
        QTimer::singleShot(0, context, std::move(then));
    };
    m_state =
        std::make_unique<AppState>(std::make_unique<FakePlatform>(root()), m_dir.path(u"assets"_s), std::move(options));
    bool done = false;
    m_state->start().init(false, false, [&done] { done = true; });
    // Waiting runs the event loop, which the zero timers above depend on. The callback writes to a
    // local, so start() must not return before it has fired.
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
    EXPECT_FALSE(m_state->startError()) << m_state->startError().value_or(QString()).toStdString();
    return *m_state;
}

HeatCountActions* HistoryFixture::heatCountActions(QWidget* parent)
{
    AppState& state = *m_state;
    // The time comes from the state, not from the fixture's member, so the widget and the state
    // share one clock.
    return new HeatCountActions(
        state.history(), state.reading(), state, [&state] { return state.now(); }, parent);
}

TimeShownChoice* HistoryFixture::timeShownChoice(QWidget* parent)
{
    return new TimeShownChoice(m_state->settings(), *m_state, m_state->fields(), parent);
}

HistoryKeepChoice* HistoryFixture::historyKeepChoice(QWidget* parent)
{
    AppState& state = *m_state;
    return new HistoryKeepChoice(state.history(), state.settings(), state.reading(), state, state.fields(), parent);
}

HistoryEntry HistoryFixture::read(qint64 id, const QString& lang, const Ref& native, const Ref& kjv,
                                  const QString& extra)
{
    HistoryEntry entry;
    entry.id = id;
    entry.time = QDateTime::fromString(u"2026-07-15T09:30:00Z"_s, Qt::ISODate);
    entry.kind = HistoryKind::Read;
    entry.lang = lang;
    entry.native = native;
    entry.kjv = kjv;
    entry.extra = extra;
    return entry;
}

// Leaves both references unset, for lines that stand for no verse.
HistoryEntry HistoryFixture::other(qint64 id, HistoryKind kind, const QString& lang, const QString& extra,
                                   const QString& scope)
{
    HistoryEntry entry;
    entry.id = id;
    entry.time = QDateTime::fromString(u"2026-07-15T09:30:00Z"_s, Qt::ISODate);
    entry.kind = kind;
    entry.lang = lang;
    entry.extra = extra;
    entry.scope = scope;
    return entry;
}

// Built on other(), so the time is the same. An empty native stays empty, which gives a word line
// with no place.
HistoryEntry HistoryFixture::word(qint64 id, const QString& lang, const std::optional<Ref>& native,
                                  const QString& extra)
{
    HistoryEntry entry = other(id, HistoryKind::Strongs, lang, extra);
    entry.native = native;
    return entry;
}

HistoryEntry HistoryFixture::span(qint64 row, const QString& lang, const Ref& from, const Ref& to, qint64 secs)
{
    HistoryEntry entry;
    // Spans get negative ids, row 5 becoming -5, so they cannot collide with the positive ids of
    // other lines.
    entry.id = -row;
    entry.time = QDateTime::fromString(u"2026-07-15T09:30:00Z"_s, Qt::ISODate);
    entry.kind = HistoryKind::Trail;
    entry.lang = lang;
    entry.native = from;
    entry.nativeTo = to;
    // Both numberings get the same ends, so a span suits only verses numbered alike in each.
    entry.kjv = from;
    entry.kjvTo = to;
    entry.secs = secs;
    return entry;
}

} // namespace qf::test
