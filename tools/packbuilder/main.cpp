// Builds the carried data packs from Debian's public-domain SWORD modules: the King James Version
// and the Reina-Valera 1909 as language editions, and the shared core with the Strong's
// dictionaries and Nave's topics. Usage:
//   qf-packbuilder --sword DIR --work DIR --out DIR [--built-at YYYY-MM-DDTHH:MM:SSZ]
// Without --built-at the stamp comes from SOURCE_DATE_EPOCH, else a fixed date, so that two
// builds of the same sources give equal packs.
#include "Books.h"
#include "LexiconEntries.h"
#include "OsisVerse.h"
#include "PackFiles.h"
#include "PackWriter.h"
#include "SwordSource.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>

namespace qf {

namespace {

// The stamp of packs whose sources give no date of their own; move it when the pack layout changes.
const char* const kFixedBuiltAt = "2026-12-19T00:00:00Z";

const QString kKjv = QStringLiteral("engKJV2006eb");
const QString kRv = QStringLiteral("spaRV1909eb");
const QString kHebrew = QStringLiteral("StrongsHebrew");
const QString kGreek = QStringLiteral("StrongsGreek");
const QString kNave = QStringLiteral("Nave");

struct Options
{
    QString sword = QStringLiteral("/usr/share/sword");
    QString work;
    QString out;
    QString builtAt;
};

void say(const QString& line)
{
    std::fprintf(stderr, "qf-packbuilder: %s\n", line.toUtf8().constData());
}

bool isStamp(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    return form.match(text).hasMatch();
}

QString stampFromEnvironment()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (!ok || seconds < 0)
        return QString::fromLatin1(kFixedBuiltAt);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

std::optional<Options> parseArgs(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return std::nullopt;
        if (a == u"--sword")
            o.sword = args[++i];
        else if (a == u"--work")
            o.work = args[++i];
        else if (a == u"--out")
            o.out = args[++i];
        else if (a == u"--built-at")
            o.builtAt = args[++i];
        else
            return std::nullopt;
    }
    if (o.work.isEmpty() || o.out.isEmpty())
        return std::nullopt;
    if (o.builtAt.isEmpty())
        o.builtAt = stampFromEnvironment();
    if (!isStamp(o.builtAt))
        return std::nullopt;
    return o;
}

SourceCredit creditOf(const SwordSource& sword, const QString& module, const QString& kind)
{
    SourceCredit credit;
    credit.text = sword.config(module, QStringLiteral("Description")) + QStringLiteral(" (SWORD module ") + module +
                  u')';
    credit.url = sword.config(module, QStringLiteral("TextSource"));
    if (credit.url.isEmpty())
        credit.url = QStringLiteral("https://crosswire.org/sword/");
    else if (!credit.url.contains(QStringLiteral("://")))
        credit.url.prepend(QStringLiteral("http://"));
    credit.licence = sword.config(module, QStringLiteral("DistributionLicense"));
    credit.kind = kind;
    return credit;
}

std::vector<PackVerse> readBible(const SwordSource& sword, const QString& module)
{
    std::vector<PackVerse> verses;
    verses.reserve(31102);
    sword.forEachVerse(module, [&](int book, int chapter, int verse, int kchapter, int kverse, const QString& raw) {
        verses.push_back(PackVerse{book, chapter, verse, kchapter, kverse, renderOsisVerse(raw)});
    });
    return verses;
}

EditionInfo edition(const SwordSource& sword, const QString& module, const QString& lang, const QString& label,
                    const QString& version, const QString& name, bool kjvTags, const QString& builtAt)
{
    EditionInfo e;
    e.lang = lang;
    e.meta = {{QStringLiteral("label"), label},
              {QStringLiteral("version"), version},
              {QStringLiteral("edition_name"), name},
              {QStringLiteral("source"), module + QStringLiteral(" ") + sword.config(module, QStringLiteral("Version"))}};
    if (kjvTags)
        e.meta.append({QStringLiteral("edition"), QStringLiteral("kjv")});
    for (int book = 1; book <= 66; ++book) {
        const BookInfo& info = bookInfo(book);
        e.bookNames.append({book, QString::fromUtf8(lang == u"es" ? info.es : info.name)});
    }
    e.credits = {creditOf(sword, module, QStringLiteral("text"))};
    e.builtAt = builtAt;
    return e;
}

int run(const Options& o)
{
    QElapsedTimer timer;
    timer.start();
    SwordSource sword(o.sword);
    for (const QString& module : {kKjv, kRv, kHebrew, kGreek, kNave}) {
        if (!sword.has(module)) {
            say(QStringLiteral("SWORD module ") + module + QStringLiteral(" is missing under ") + o.sword);
            return 2;
        }
    }
    QDir().mkpath(o.work);
    QDir().mkpath(o.out);

    const std::vector<PackVerse> kjv = readBible(sword, kKjv);
    writeLangPack(o.work + QStringLiteral("/lang_en.sqlite"),
                  edition(sword, kKjv, QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("KJV"),
                          QStringLiteral("King James Version"), true, o.builtAt),
                  kjv);
    say(QStringLiteral("lang_en.sqlite done at %1 ms").arg(timer.elapsed()));
    const std::vector<PackVerse> rv = readBible(sword, kRv);
    writeLangPack(o.work + QStringLiteral("/lang_es.sqlite"),
                  edition(sword, kRv, QStringLiteral("es"), QStringLiteral("Español"), QStringLiteral("RV1909"),
                          QStringLiteral("Reina-Valera 1909"), false, o.builtAt),
                  rv);

    say(QStringLiteral("lang_es.sqlite done at %1 ms").arg(timer.elapsed()));
    CoreSources core;
    core.kjv = kjv;
    core.builtAt = o.builtAt;
    for (const auto& [module, letter] : {std::pair{kHebrew, QChar(u'H')}, std::pair{kGreek, QChar(u'G')}}) {
        sword.forEachEntry(module, [&, l = letter](const QString&, const QString& raw) {
            if (std::optional<LexiconEntry> entry = parseStrongsEntry(raw, l))
                core.lexicon << *entry;
        });
    }
    VerseCounts counts;
    for (const PackVerse& v : kjv)
        counts[v.book * 1000 + v.chapter] = std::max(counts.value(v.book * 1000 + v.chapter), v.verse);
    sword.forEachEntry(kNave, [&](const QString& key, const QString& raw) {
        QString name = topicName(raw);
        if (name.isEmpty())
            name = key.simplified();
        QList<TopicRange> ranges = topicRanges(raw, counts);
        if (!name.isEmpty() && !ranges.isEmpty())
            core.naveTopics.append({name, ranges});
    });
    core.credits = {creditOf(sword, kHebrew, QStringLiteral("lexicon")), creditOf(sword, kGreek, QStringLiteral("lexicon")),
                    creditOf(sword, kNave, QStringLiteral("topics"))};
    say(QStringLiteral("core sources read at %1 ms").arg(timer.elapsed()));
    writeCorePack(o.work + QStringLiteral("/core.sqlite"), core);
    say(QStringLiteral("core.sqlite done at %1 ms").arg(timer.elapsed()));

    QList<CarriedPack> packs;
    packs << CarriedPack{QStringLiteral("core.sqlite"), QStringLiteral("core"), {}, {}, {}, {}, o.builtAt,
                         QStringLiteral("Strong's dictionaries and Nave's Topical Bible, public domain")};
    packs << CarriedPack{QStringLiteral("lang_en.sqlite"), QStringLiteral("lang"), QStringLiteral("en"),
                         QStringLiteral("English"), QStringLiteral("KJV"), QStringLiteral("King James Version"),
                         o.builtAt, QStringLiteral("King James Version, public domain")};
    packs << CarriedPack{QStringLiteral("lang_es.sqlite"), QStringLiteral("lang"), QStringLiteral("es"),
                         QStringLiteral("Español"), QStringLiteral("RV1909"), QStringLiteral("Reina-Valera 1909"),
                         o.builtAt, QStringLiteral("Reina-Valera 1909, public domain")};
    writeCarriedPacks(o.work, o.out, packs);
    say(QStringLiteral("built %1 English and %2 Spanish verses, %3 lexicon entries, %4 topics in %5 ms")
            .arg(kjv.size())
            .arg(rv.size())
            .arg(core.lexicon.size())
            .arg(core.naveTopics.size())
            .arg(timer.elapsed()));
    return 0;
}

} // namespace

} // namespace qf

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<qf::Options> options = qf::parseArgs(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: qf-packbuilder --sword DIR --work DIR --out DIR [--built-at "
                             "YYYY-MM-DDTHH:MM:SSZ]\n");
        return 64;
    }
    try {
        return qf::run(*options);
    } catch (const qf::QfError& e) {
        qf::say(e.message());
    } catch (const std::exception& e) {
        qf::say(QString::fromUtf8(e.what()));
    }
    return 1;
}
