/*
 * Reads the 66 books on a small pool of threads, each book into a slot of its own, then joins the
 * slots in book order on the calling thread and gives every word its transliteration and gloss.
 * Books 1 to 39 go through the Hebrew reader, the others through the Greek one. A separate step
 * takes a finished word list and completes the lexicon from it. The space-separated ids in a
 * word's strongs field link the words to both the glosses and the lexicon.
 */
#include "OriginalSources.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include <QFile>

#include "Books.h"
#include "GreekSource.h"
#include "HebrewSource.h"
#include "SourceFiles.h"
#include "Transliteration.h"
#include "platform/Errors.h"

namespace qf {

namespace {

const QString kHebrewFolder = QStringLiteral("oshb-wlc");
const QString kGreekFolder = QStringLiteral("byzantine-rp2018");

// The Greek source's file name of books 40 to 66.
const char* const kGreekFiles[] = {"MAT", "MAR", "LUK", "JOH", "ACT", "ROM", "1CO", "2CO", "GAL",
                                   "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI", "TIT", "PHM",
                                   "HEB", "JAM", "1PE", "2PE", "1JO", "2JO", "3JO", "JUD", "REV"};

QString creditLine(const QString& path)
{
    return QString::fromUtf8(readSourceFile(path)).trimmed();
}

OriginalBook readBook(const QString& folder, int book, const HebrewVerseMap& map, const QSet<QString>& lexiconIds)
{
    if (book <= 39) {
        const QString path =
            folder + u'/' + kHebrewFolder + u'/' + QString::fromLatin1(bookInfo(book).osis) + QStringLiteral(".xml.gz");
        try {
            return readHebrewBook(readSourceFile(path), book, map, lexiconIds);
        } catch (const QfError& e) {
            // The kind is kept and the path put in front, so the message tells which book's file
            // failed.
            throw QfError(e.kind(), path + QStringLiteral(": ") + e.message());
        }
    }
    // The table starts at book 40, so 40 takes index 0 and 66 takes index 26, the last.
    const QString name = QString::fromLatin1(kGreekFiles[book - 40]) + QStringLiteral(".csv.gz");
    const QString accented = folder + u'/' + kGreekFolder + QStringLiteral("/accented/") + name;
    const QString parsed = folder + u'/' + kGreekFolder + QStringLiteral("/strongs-parsed/") + name;
    try {
        return readGreekBook(readSourceFile(accented), readSourceFile(parsed), book);
    } catch (const QfError& e) {
        throw QfError(e.kind(), parsed + QStringLiteral(": ") + e.message());
    }
}

// Repeats are dropped by gloss text and not by id, so two ids that share one gloss show it once.
// An unknown id and one with a blank gloss both look up as empty and are skipped.
QString glossOfIds(const QString& ids, const QHash<QString, QString>& glosses)
{
    QStringList parts;
    for (const QStringView id : QStringView(ids).split(u' ', Qt::SkipEmptyParts)) {
        const QString gloss = glosses.value(id.toString());
        if (!gloss.isEmpty() && !parts.contains(gloss))
            parts << gloss;
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

OriginalSources readOriginalSources(const QString& folder, const QHash<QString, QString>& glosses)
{
    OriginalSources out;
    out.credits = {
        SourceCredit{creditLine(folder + u'/' + kHebrewFolder + QStringLiteral("/CREDIT")),
                     QStringLiteral("https://github.com/openscriptures/morphhb"),
                     QStringLiteral("Text public domain; lemma and morphology CC BY 4.0"), QStringLiteral("original"),
                     QStringLiteral("https://creativecommons.org/licenses/by/4.0/")},
        SourceCredit{creditLine(folder + u'/' + kGreekFolder + QStringLiteral("/CREDIT")),
                     {},
                     QStringLiteral("Public Domain"),
                     QStringLiteral("original"),
                     {}},
    };
    // The verse map and the id set are complete before any thread starts and are only read
    // afterwards, so the threads share them without a lock.
    const HebrewVerseMap map =
        parseVerseMap(readSourceFile(folder + u'/' + kHebrewFolder + QStringLiteral("/VerseMap.xml.gz")));
    QSet<QString> lexiconIds;
    for (auto it = glosses.cbegin(); it != glosses.cend(); ++it)
        lexiconIds.insert(it.key());

    // Books are independent; the largest (the Psalms, Jeremiah) come first so no thread waits
    // alone at the end.
    std::vector<OriginalBook> books(66);
    // A slot is written only by the thread that drew its index, and neither vector changes size
    // while threads run.
    std::vector<std::exception_ptr> failures(66);
    std::atomic<int> next{0};
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound turns that
    // into two threads.
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t) {
        threads.emplace_back([&] {
            // The atomic increment gives each index to exactly one thread; a thread stops once it
            // draws 66 or more.
            for (int i = next++; i < 66; i = next++) {
                try {
                    books[static_cast<size_t>(i)] = readBook(folder, i + 1, map, lexiconIds);
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // parked here and the thread goes on to its next book.
                    failures[static_cast<size_t>(i)] = std::current_exception();
                }
            }
        });
    }
    // Joining has to come before the failures are looked at: the threads use this function's
    // locals, and destroying a thread that is still joinable terminates the program.
    for (std::thread& t : threads)
        t.join();
    // With several failures the lowest book's is thrown, whichever happened first in time.
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }

    size_t total = 0;
    for (const OriginalBook& b : books)
        total += b.words.size();
    out.words.reserve(total);
    for (OriginalBook& b : books) {
        for (OriginalWord& w : b.words) {
            // Both fields are filled from the word's own text and ids before the word is moved
            // away.
            w.translit = w.book <= 39 ? hebrewTranslit(w.text) : greekTranslit(w.text);
            w.gloss = glossOfIds(w.strongs, glosses);
            out.words.push_back(std::move(w));
        }
        out.verses.insert(out.verses.end(), b.verses.begin(), b.verses.end());
        out.unaligned += b.unaligned;
    }
    return out;
}

void fillLexiconGaps(QList<LexiconEntry>& lexicon, const std::vector<OriginalWord>& words)
{
    // Forms per id in order of first appearance, with their counts.
    struct Forms
    {
        // Place of each form in the list; the list keeps the order of first appearance, which a
        // hash does not.
        QHash<QString, qsizetype> index;
        std::vector<std::pair<QString, int>> list;
    };
    // The ordered map sets the order of the entries added at the end. Ids compare as strings, so
    // "G10" comes before "G9".
    std::map<QString, Forms> forms;
    for (const OriginalWord& w : words) {
        for (const QStringView id : QStringView(w.strongs).split(u' ', Qt::SkipEmptyParts)) {
            Forms& f = forms[id.toString()];
            const auto it = f.index.constFind(w.text);
            if (it == f.index.cend()) {
                f.index.insert(w.text, static_cast<qsizetype>(f.list.size()));
                f.list.emplace_back(w.text, 1);
            } else {
                ++f.list[static_cast<size_t>(*it)].second;
            }
        }
    }
    auto commonest = [&](const QString& id) -> QString {
        const auto found = forms.find(id);
        if (found == forms.end())
            return {};
        const auto& list = found->second.list;
        // max_element returns the first of equal maxima, so with counts 3, 5, 5 the second form
        // wins. The list cannot be empty, since an id enters the map together with its first form.
        const auto best = std::max_element(list.begin(), list.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        return best->first;
    };
    auto translitOf = [](const QString& id, const QString& form) {
        return id.startsWith(u'H') ? hebrewTranslit(form) : greekTranslit(form);
    };
    QSet<QString> known;
    for (LexiconEntry& e : lexicon) {
        // Complete entries must be noted too, before the skip below, or the last loop would add
        // them a second time.
        known.insert(e.id);
        if (!e.lemma.isEmpty() && !e.translit.isEmpty())
            continue;
        const QString form = commonest(e.id);
        // No word carries this id, so the entry stays as it is.
        if (form.isEmpty())
            continue;
        if (e.lemma.isEmpty())
            e.lemma = form;
        // This runs after the lemma is filled, so the transliteration matches the lemma the entry
        // ends up with, its own or the borrowed one.
        if (e.translit.isEmpty())
            e.translit = translitOf(e.id, e.lemma);
    }
    for (const auto& [id, unused] : forms) {
        if (known.contains(id))
            continue;
        LexiconEntry e;
        e.id = id;
        e.lemma = commonest(id);
        e.translit = translitOf(id, e.lemma);
        lexicon << e;
    }
}

} // namespace qf
