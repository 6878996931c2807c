/*
 * Finds a four-character example whose printed, traditional and simplified forms differ, and
 * decides whether the choice of forms is offered. sampleOf answers from a cache keyed by language
 * and calls search only for an edition object not seen in the current generation. search walks
 * fixed chapters in order, so earlier places win.
 */
#include "ui/settings/CharFormsSample.h"

#include <exception>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

struct Place
{
    int book;
    int chapter;
};

// John 1, John 3, Genesis 1, Psalm 23, Matthew 5, in the edition's own numbering.
constexpr Place kPlaces[] = {{43, 1}, {43, 3}, {1, 1}, {19, 23}, {40, 5}};
constexpr int kWindow = 4;

} // namespace

bool isChineseIdeograph(char32_t c)
{
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool chineseFormsShown(const QList<LangDb*>& open, const QStringList& closed)
{
    for (LangDb* db : open)
        if (db && db->hasCharForms())
            return true;
    // "zh", "zh_TW" and "zh-Hant" count, while a code such as "zha" does not.
    for (const QString& code : closed)
        if (code == u"zh"_s || code.startsWith(u"zh_"_s) || code.startsWith(u"zh-"_s))
            return true;
    return false;
}

std::optional<CharSample> CharFormsSamples::sampleOf(LangDb& db, int generation)
{
    if (!db.hasCharForms())
        return std::nullopt;
    if (generation != m_generation) {
        // Every edition of the old generation is closed: forget them all.
        m_kept.clear();
        m_generation = generation;
    }
    const auto found = m_kept.constFind(db.lang());
    // The address is compared too: another object with the same language code is searched, and its
    // entry replaces the old one.
    if (found != m_kept.constEnd() && found->db == &db)
        return found->sample;
    const std::optional<CharSample> sample = search(db);
    // A search that found nothing is stored as well, so it is not repeated.
    m_kept.insert(db.lang(), Kept{&db, sample});
    return sample;
}

std::optional<CharSample> CharFormsSamples::search(LangDb& db)
{
    ++m_searches;
    std::optional<CharSample> fallback;
    const QString joiner = db.wordJoin();
    for (const Place& place : kPlaces) {
        QList<Unit> units;
        try {
            units = db.chapter(place.book, place.chapter);
        } catch (const std::exception&) {
            continue; // a chapter that cannot be read gives no example
        }
        for (const Unit& unit : units) {
            // Code points rather than UTF-16 units make an ideograph above U+FFFF count as one of
            // the four.
            const QList<uint> points = plainJoined(unit.text, joiner).toUcs4();
            // The window moves one code point at a time: six points give starts 0, 1 and 2, and
            // fewer than four give none.
            for (qsizetype j = 0; j + kWindow <= points.size(); ++j) {
                bool ideographs = true;
                for (int k = 0; k < kWindow && ideographs; ++k)
                    ideographs = isChineseIdeograph(points[j + k]);
                if (!ideographs)
                    continue;
                const QString s = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + j), kWindow);
                const QString trad = db.forms(s, u"trad"_s);
                const QString simp = db.forms(s, u"simp"_s);
                if (s != trad && s != simp && trad != simp)
                    return CharSample{s, trad, simp};
                // Here two of the three forms are equal. The first such window that still changes
                // when simplified is kept, and it is returned only if no chapter has one with
                // three different forms.
                if (!fallback && s != simp)
                    fallback = CharSample{s, trad, simp};
            }
        }
    }
    return fallback;
}

} // namespace qf
