// Builds the carried data packs from Debian's public-domain SWORD modules: the King James Version
// and the Reina-Valera 1909 as language editions, and the shared core with the Strong's
// dictionaries and Nave's topics, and with the original words of the sources under --originals.
// Usage:
//   qf-packbuilder --sword DIR --work DIR --out DIR [--originals DIR] [--built-at YYYY-MM-DDTHH:MM:SSZ]
// Without --built-at the stamp comes from SOURCE_DATE_EPOCH, else a fixed date, so that two
// builds of the same sources give equal packs.
#include <cstdio>
#include <future>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <sqlite3.h>

#include "Books.h"
#include "LexiconEntries.h"
#include "OriginalSources.h"
#include "OsisVerse.h"
#include "PackFiles.h"
#include "PackWriter.h"
#include "ReviewedCovers.h"
#include "StrongsGloss.h"
#include "SwordSource.h"
#include "VerseAlignment.h"
#include "data/records/TaggedText.h"
#include "platform/Errors.h"

namespace qf {

namespace {

// The stamp of packs whose sources give no date of their own; move it when the pack layout changes.
const char* const kFixedBuiltAt = "2026-12-19T13:00:00Z";

const QString kKjv = QStringLiteral("engKJV2006eb");
const QString kRv = QStringLiteral("spaRV1909eb");
const QString kHebrew = QStringLiteral("StrongsHebrew");
const QString kGreek = QStringLiteral("StrongsGreek");
const QString kNave = QStringLiteral("Nave");

// The command line after parseArgs; `work` and `out` are filled and `builtAt` has the stamp's form
// whenever it returns a value.
struct Options
{
    QString sword = QStringLiteral("/usr/share/sword");
    QString work;
    QString out;
    QString originals; // empty: the core pack gets no original words
    QString builtAt;
};

// Writes each line with one fprintf call, because the worker threads report through here as well
// as the main one.
void say(const QString& line)
{
    std::fprintf(stderr, "qf-packbuilder: %s\n", line.toUtf8().constData());
}

// Checks the shape alone, digits and separators, not whether such a date exists.
bool isStamp(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    return form.match(text).hasMatch();
}

// An unset, non-numeric or negative value falls back to the fixed stamp. The time is taken as UTC,
// so the text ends in "Z" as isStamp requires: 0 gives 1970-01-01T00:00:00Z.
QString stampFromEnvironment()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (!ok || seconds < 0)
        return QString::fromLatin1(kFixedBuiltAt);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// Gives no value for an unknown option, an option without its value, a missing --work or --out, or
// a malformed stamp; main then prints the usage. A repeated option keeps its last value.
std::optional<Options> parseArgs(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Every option takes a value, so a lone last argument is an error whatever it says; the
        // check also keeps args[++i] below within the list.
        if (i + 1 >= args.size())
            return std::nullopt;
        if (a == u"--sword")
            o.sword = args[++i];
        else if (a == u"--work")
            o.work = args[++i];
        else if (a == u"--out")
            o.out = args[++i];
        else if (a == u"--originals")
            o.originals = args[++i];
        else if (a == u"--built-at")
            o.builtAt = args[++i];
        else
            return std::nullopt;
    }
    if (o.work.isEmpty() || o.out.isEmpty())
        return std::nullopt;
    if (o.builtAt.isEmpty())
        o.builtAt = stampFromEnvironment();
    // The stamp from the environment goes through the same check, since a very large number of
    // seconds gives a year that doesn't fit four digits.
    if (!isStamp(o.builtAt))
        return std::nullopt;
    return o;
}

SourceCredit creditOf(const SwordSource& sword, const QString& module, const QString& kind)
{
    SourceCredit credit;
    credit.text =
        sword.config(module, QStringLiteral("Description")) + QStringLiteral(" (SWORD module ") + module + u')';
    credit.url = sword.config(module, QStringLiteral("TextSource"));
    // The module's configuration may name no source or give one without a scheme. The first case
    // gets a general page, the second an http scheme in front, so the credit has a full link.
    if (credit.url.isEmpty())
        credit.url = QStringLiteral("https://crosswire.org/sword/");
    else if (!credit.url.contains(QStringLiteral("://")))
        credit.url.prepend(QStringLiteral("http://"));
    credit.licence = sword.config(module, QStringLiteral("DistributionLicense"));
    credit.kind = kind;
    return credit;
}

// One verse as the module gives it, markup unrendered; holding these lets the later threads work
// without touching SWORD.
struct RawVerse
{
    int book = 0;
    int chapter = 0;
    int verse = 0;
    // The numbering that render puts in the verse's list of King James places; for the Spanish
    // text alignToKjv replaces it.
    int kchapter = 0;
    int kverse = 0;
    QString raw;
    QString intro; // what stands before verse 1 of the chapter; only on verse 1
};

// SWORD is not safe to share between threads, so the modules are read up front.
std::vector<RawVerse> readBible(const SwordSource& sword, const QString& module)
{
    std::vector<RawVerse> verses;
    // Only a starting capacity; the list still grows if a module has more verses.
    verses.reserve(31102);
    sword.forEachVerse(module, [&](int book, int chapter, int verse, int kchapter, int kverse, const QString& raw) {
        verses.push_back(RawVerse{book, chapter, verse, kchapter, kverse, raw, {}});
    });
    // The introductions are fetched in a second pass, after the walk over the verses has ended.
    for (RawVerse& v : verses) {
        if (v.verse == 1)
            v.intro = sword.chapterIntro(module, v.book, v.chapter);
    }
    return verses;
}

// Entries come in module order. Keys are appended alongside, so keys[i] belongs to entry i only if
// the caller passes an empty list.
QList<QString> readEntries(const SwordSource& sword, const QString& module, QStringList* keys = nullptr)
{
    QList<QString> entries;
    sword.forEachEntry(module, [&](const QString& key, const QString& raw) {
        entries << raw;
        if (keys)
            *keys << key;
    });
    return entries;
}

// Gives one PackVerse per raw verse in the same order, including verses without words; alignToKjv
// takes those out for the Spanish text.
std::vector<PackVerse> render(const std::vector<RawVerse>& raw)
{
    std::vector<PackVerse> verses;
    verses.reserve(raw.size());
    for (const RawVerse& v : raw) {
        PackVerse verse{v.book, v.chapter, v.verse, {{v.kchapter, v.kverse}}, renderOsisVerse(v.raw)};
        // A chapter's heading and opening marks stand before its first verse; its text, if any,
        // is no verse's.
        if (!v.intro.isEmpty()) {
            // Only the marks of the rendered introduction are used. They move to word -1, ahead of
            // the verse's first word at 0, whatever position they had in the introduction's own
            // text.
            QList<ParaMark> marks = renderOsisVerse(v.intro).marks;
            for (ParaMark& mark : marks)
                mark.word = -1;
            // The introduction's marks stay in front, and a mark the verse already carries at the
            // same place is not added twice.
            for (const ParaMark& mark : std::as_const(verse.body.marks)) {
                if (!marks.contains(mark))
                    marks << mark;
            }
            verse.body.marks = marks;
        }
        verses.push_back(verse);
    }
    return verses;
}

// Collects the tags of the verse's text and of its `sup` part, the parenthesised ones included.
// Repeats may stay in, because the alignment reduces each verse to a set.
QStringList tagsOf(const OsisVerse& body)
{
    QStringList ids;
    QList<Word> words = parseTagged(body.text);
    if (!body.sup.isEmpty())
        words += parseTagged(body.sup);
    for (const Word& w : words)
        ids += w.tags + w.parenTags;
    return ids;
}

// Takes the verses from `from` up to but not including `to`, so covers[0] of the alignment answers
// to verses[from].
std::vector<TaggedVerse> taggedBook(const std::vector<PackVerse>& verses, size_t from, size_t to)
{
    std::vector<TaggedVerse> book;
    for (size_t i = from; i < to; ++i)
        book.push_back({{verses[i].chapter, verses[i].verse}, tagsOf(verses[i].body)});
    return book;
}

// An edition that claims King James numbering may still number some chapters its own way: each
// verse gets the King James verses it renders, found from the Strong's tags, with the reviewed
// exceptions over them. A verse without words is a place the edition left empty, not a verse.
std::vector<PackVerse> alignToKjv(std::vector<PackVerse> verses, const std::vector<PackVerse>& kjv,
                                  const QList<ReviewedCover>& reviewed)
{
    // This must come before the book ranges are worked out, since erasing shifts the indexes. A
    // verse whose only words are in `sup` is kept.
    const size_t empty =
        std::erase_if(verses, [](const PackVerse& v) { return v.body.wordCount == 0 && v.body.sup.isEmpty(); });
    int moved = 0;
    size_t k = 0;
    // Walks both texts book by book in step. `k` only moves forward, so both lists must be in
    // ascending book order; a book missing from the King James list gives an empty range and
    // leaves `k` at the next book.
    for (size_t e = 0; e < verses.size();) {
        const int book = verses[e].book;
        size_t end = e;
        while (end < verses.size() && verses[end].book == book)
            ++end;
        while (k < kjv.size() && kjv[k].book < book)
            ++k;
        size_t kEnd = k;
        while (kEnd < kjv.size() && kjv[kEnd].book == book)
            ++kEnd;
        const std::vector<QList<VersePlace>> covers = alignBook(taggedBook(verses, e, end), taggedBook(kjv, k, kEnd));
        for (size_t i = e; i < end; ++i) {
            PackVerse& v = verses[i];
            v.kjv = covers[i - e];
            // A reviewed entry replaces the computed list as a whole rather than adding to it; if
            // two name the same verse, the later one stands.
            for (const ReviewedCover& r : reviewed) {
                if (r.book == v.book && r.place == VersePlace{v.chapter, v.verse})
                    v.kjv = r.kjv;
            }
            // Counts each verse whose list is anything but its own number: 3:16 covering 3:16 and
            // 3:17 counts, 3:16 covering just itself does not.
            if (v.kjv != QList<VersePlace>{{v.chapter, v.verse}})
                ++moved;
        }
        e = end;
        k = kEnd;
    }
    say(QStringLiteral("%1 empty places left out; %2 verses cover King James verses of other numbers")
            .arg(empty)
            .arg(moved));
    return verses;
}

// Gathers what writeLangPack needs besides the verses. It reads the module's configuration, so it
// has to run while SWORD is still used by one thread.
EditionInfo edition(const SwordSource& sword, const QString& module, const QString& lang, const QString& label,
                    const QString& version, const QString& name, bool kjvTags, const QString& builtAt)
{
    EditionInfo e;
    e.lang = lang;
    e.meta = {
        {QStringLiteral("label"), label},
        {QStringLiteral("version"), version},
        {QStringLiteral("edition_name"), name},
        {QStringLiteral("source"), module + QStringLiteral(" ") + sword.config(module, QStringLiteral("Version"))}};
    // Set for the English edition only; the Spanish one is built without this entry.
    if (kjvTags)
        e.meta.append({QStringLiteral("edition"), QStringLiteral("kjv")});
    for (int book = 1; book <= 66; ++book) {
        const BookInfo& info = bookInfo(book);
        e.bookNames.append({book, QString::fromUtf8(lang == u"es" ? info.es : info.name)});
        e.bookAbbrs.insert(book, bookAbbreviation(book, lang));
    }
    e.credits = {creditOf(sword, module, QStringLiteral("text"))};
    e.builtAt = builtAt;
    return e;
}

// The King James verses without original words, as "book.chapter.verse" texts.
QStringList versesWithoutWords(const CoreSources& core)
{
    // Book, chapter and verse are packed into one number, three digits each for the last two: 40,
    // 5, 3 becomes 40005003. Both loops must use the same formula, and chapters and verses must
    // stay below 1000 to keep the keys distinct.
    QSet<qint64> filled;
    for (const OriginalWord& w : core.originalWords)
        filled.insert((static_cast<qint64>(w.book) * 1000 + w.chapter) * 1000 + w.verse);
    QStringList missing;
    for (const PackVerse& v : core.kjv) {
        if (!filled.contains((static_cast<qint64>(v.book) * 1000 + v.chapter) * 1000 + v.verse))
            missing << QString::fromLatin1(bookInfo(v.book).osis) + u'.' + QString::number(v.chapter) + u'.' +
                           QString::number(v.verse);
    }
    return missing;
}

void takeOriginals(OriginalSources originals, CoreSources& core)
{
    // Has to come before the words are moved out on the next line, or it would be given an emptied
    // list.
    fillLexiconGaps(core.lexicon, originals.words);
    core.originalWords = std::move(originals.words);
    core.originalVerses = std::move(originals.verses);
    core.credits += originals.credits;
    const QStringList missing = versesWithoutWords(core);
    say(QStringLiteral("%1 original words in %2 verses; %3 Greek verses matched by alignment; "
                       "King James verses without original words: %4")
            .arg(core.originalWords.size())
            .arg(core.originalVerses.size())
            .arg(originals.unaligned)
            .arg(missing.isEmpty() ? QStringLiteral("none") : missing.join(QStringLiteral(", "))));
}

// Builds all packs in phases: check the modules, read everything from SWORD on this thread, then
// render and write on worker threads, and write the core and manifest here at the end. Returns 2
// if a module is missing and 0 on success; other failures leave as exceptions, those of the
// workers through get().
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

    const std::vector<RawVerse> rawKjv = readBible(sword, kKjv);
    const std::vector<RawVerse> rawRv = readBible(sword, kRv);
    const QList<QString> hebrew = readEntries(sword, kHebrew);
    const QList<QString> greek = readEntries(sword, kGreek);
    QStringList naveKeys;
    const QList<QString> nave = readEntries(sword, kNave, &naveKeys);
    // The editions and credits also query SWORD, so they are made here, before the first thread
    // starts.
    const EditionInfo en = edition(sword, kKjv, QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("KJV"),
                                   QStringLiteral("King James Version"), true, o.builtAt);
    const EditionInfo es = edition(sword, kRv, QStringLiteral("es"), QStringLiteral("Español"),
                                   QStringLiteral("RV1909"), QStringLiteral("Reina-Valera 1909"), false, o.builtAt);
    // Shared without a lock, which works because each member has one writer at a time: the lexicon
    // thread fills `lexicon`, `naveTopics` and `naveOutlines`, this thread fills `kjv`, and the
    // rest is touched only after the lexicon thread has ended.
    CoreSources core;
    core.builtAt = o.builtAt;
    core.credits = {creditOf(sword, kHebrew, QStringLiteral("lexicon")),
                    creditOf(sword, kGreek, QStringLiteral("lexicon")),
                    creditOf(sword, kNave, QStringLiteral("topics"))};
    say(QStringLiteral("modules read in %1 ms").arg(timer.elapsed()));

    // Stays invalid without --originals, which is how the later step knows to skip them. The
    // threads capture locals by reference; those are declared before the futures, and a future
    // from std::async waits in its destructor, so the locals outlive the threads even when an
    // exception leaves run.
    std::future<OriginalSources> originalsFuture;
    if (!o.originals.isEmpty()) {
        originalsFuture = std::async(std::launch::async, [&] {
            QHash<QString, QString> glosses = strongsGlosses(hebrew, u'H');
            // Joins both languages in one table; if a key were in both, the Greek gloss would
            // replace the Hebrew one.
            glosses.insert(strongsGlosses(greek, u'G'));
            OriginalSources originals = readOriginalSources(o.originals, glosses);
            say(QStringLiteral("original words read at %1 ms").arg(timer.elapsed()));
            return originals;
        });
    }

    // The three packs are independent: each is rendered, written and packed on its own thread.
    const CarriedPack enPack{QStringLiteral("lang_en.sqlite"),
                             QStringLiteral("lang"),
                             QStringLiteral("en"),
                             QStringLiteral("English"),
                             QStringLiteral("KJV"),
                             QStringLiteral("King James Version"),
                             o.builtAt,
                             QStringLiteral("King James Version, public domain")};
    const CarriedPack esPack{QStringLiteral("lang_es.sqlite"),
                             QStringLiteral("lang"),
                             QStringLiteral("es"),
                             QStringLiteral("Español"),
                             QStringLiteral("RV1909"),
                             QStringLiteral("Reina-Valera 1909"),
                             o.builtAt,
                             QStringLiteral("Reina-Valera 1909, public domain")};
    const CarriedPack corePack{QStringLiteral("core.sqlite"),
                               QStringLiteral("core"),
                               {},
                               {},
                               {},
                               {},
                               o.builtAt,
                               QStringLiteral("Strong's dictionaries and Nave's Topical Bible, public domain")};

    // Shared because two places need the result: the Spanish thread aligns against it, and this
    // thread copies it into the core.
    std::shared_future<std::vector<PackVerse>> kjvFuture =
        std::async(std::launch::async, [&] { return render(rawKjv); }).share();
    // Renders its own verses first and only then waits for the King James ones, so the two
    // renderings overlap.
    std::future<Json> esFuture = std::async(std::launch::async, [&] {
        std::vector<PackVerse> verses = render(rawRv);
        writeLangPack(o.work + u'/' + esPack.name, es,
                      alignToKjv(std::move(verses), kjvFuture.get(), reina1909ReviewedCovers()));
        return packCarried(o.work, o.out, esPack);
    });
    // Adds the Hebrew entries before the Greek, each in module order; an entry that doesn't parse
    // is left out.
    std::future<void> lexiconFuture = std::async(std::launch::async, [&] {
        for (const QString& raw : hebrew) {
            if (std::optional<LexiconEntry> entry = parseStrongsEntry(raw, u'H'))
                core.lexicon << *entry;
        }
        for (const QString& raw : greek) {
            if (std::optional<LexiconEntry> entry = parseStrongsEntry(raw, u'G'))
                core.lexicon << *entry;
        }
        // Maps each chapter to its highest verse number, keyed book * 1000 + chapter, so chapter
        // 119 of book 19 is under 19119. It must be complete before topicRanges is given it below.
        VerseCounts counts;
        for (const RawVerse& v : rawKjv)
            counts[v.book * 1000 + v.chapter] = std::max(counts.value(v.book * 1000 + v.chapter), v.verse);
        for (qsizetype i = 0; i < nave.size(); ++i) {
            // The name comes from the entry's text, with the module key, its whitespace tidied,
            // standing in when there is none.
            QString name = topicName(nave[i]);
            if (name.isEmpty())
                name = naveKeys[i].simplified();
            QList<TopicRange> ranges = topicRanges(nave[i], counts);
            // A topic needs at least one range to be listed, while its outline is kept for any
            // named entry, so naveOutlines can hold names that naveTopics lacks.
            if (!name.isEmpty() && !ranges.isEmpty())
                core.naveTopics.append({name, ranges});
            if (!name.isEmpty())
                core.naveOutlines.append({name, naveOutline(nave[i])});
        }
    });
    // Must be filled before the English thread starts, because that thread reads core.kjv by
    // reference; nothing may change it from here on.
    core.kjv = kjvFuture.get();
    std::future<Json> enFuture = std::async(std::launch::async, [&] {
        writeLangPack(o.work + u'/' + enPack.name, en, core.kjv);
        return packCarried(o.work, o.out, enPack);
    });
    // Waits until the lexicon is complete: takeOriginals passes it to fillLexiconGaps, and the
    // core pack is written from it.
    lexiconFuture.get();
    if (originalsFuture.valid())
        takeOriginals(originalsFuture.get(), core);
    say(QStringLiteral("writing the core at %1 ms").arg(timer.elapsed()));
    writeCorePack(o.work + u'/' + corePack.name, core);
    const Json coreEntry = packCarried(o.work, o.out, corePack);
    // Waits for both language packs, so the manifest is written only when all three packs are
    // done; a failure in either thread is rethrown here and no manifest is written.
    writeManifest(o.out, {coreEntry, enFuture.get(), esFuture.get()});
    say(QStringLiteral("built %1 English and %2 Spanish verses, %3 lexicon entries, %4 topics in %5 ms")
            .arg(core.kjv.size())
            .arg(rawRv.size())
            .arg(core.lexicon.size())
            .arg(core.naveTopics.size())
            .arg(timer.elapsed()));
    return 0;
}

} // namespace

} // namespace qf

// Exit codes: 0 when the packs are built, 2 for a missing module, 64 for a wrong command line, 1
// for an error thrown while building.
int main(int argc, char** argv)
{
    // Each connection stays on its own thread, so SQLite's per-call locks and its global
    // allocation counter would only make the pack threads wait for each other.
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    // SQLite accepts these settings only before it is initialised, so both calls must stay ahead
    // of anything that opens a database.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QCoreApplication app(argc, argv);
    const std::optional<qf::Options> options = qf::parseArgs(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: qf-packbuilder --sword DIR --work DIR --out DIR [--originals DIR] "
                             "[--built-at YYYY-MM-DDTHH:MM:SSZ]\n");
        return 64;
    }
    // Errors from the worker threads arrive here too, since get() rethrows them on the main
    // thread.
    try {
        return qf::run(*options);
    } catch (const qf::QfError& e) {
        qf::say(e.message());
    } catch (const std::exception& e) {
        qf::say(QString::fromUtf8(e.what()));
    }
    return 1;
}
