/*
 * Turns verses and chapters into page paths, label lines, pools and draft keys, working on its
 * arguments alone. Targets and label needs are decided by comparing page strings, so two verses on
 * one page count once, whereas note places are compared as whole references. Results keep the
 * order in which entries are first met, except the chapter list, which is sorted before it is used
 * to build chapter pools.
 */
#include "ui/notes/NotePlaces.h"

#include <algorithm>

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString pageOf(const QString& slug, const Ref& ref)
{
    return versePage(slug, ref.chapter, ref.verse);
}

} // namespace

QString placePagePath(const QString& lang, const QString& slug, std::optional<int> chapter, std::optional<int> verse)
{
    // "en", "john", 3, 16 gives "john/3/16"; with "fr" it is "fr/john/3/16".
    QString path = lang == u"en"_s ? QString() : lang + u'/';
    path += slug;
    if (chapter)
        path += u'/' + QString::number(*chapter);
    // A verse given without a chapter is left out, as the path could not place it.
    if (chapter && verse)
        path += u'/' + QString::number(*verse);
    return path;
}

QString kjvLine(const TextLookup& t, const QString& bookName, const Ref& ref)
{
    const QString place =
        bookName + u' ' + QString::number(ref.chapter) + u':' + QString::number(ref.verse == 0 ? 1 : ref.verse);
    return t(u"app.kjv_number"_s, {{u"ref"_s, place}});
}

QList<Ref> unitTargets(const std::optional<QString>& slug, const QList<Ref>& unitKjv, const QList<Ref>& poolVerses)
{
    if (!slug || slug->isEmpty())
        return {};
    QSet<QString> met;
    QList<Ref> targets;
    for (const Ref& pooled : poolVerses) {
        const QString page = pageOf(*slug, pooled);
        if (met.contains(page))
            continue;
        met.insert(page);
        // The unit's own verse wins over the pooled one on the same page, so the new note is
        // stored under a verse the unit really holds.
        const auto own =
            std::find_if(unitKjv.begin(), unitKjv.end(), [&](const Ref& ref) { return pageOf(*slug, ref) == page; });
        targets.append(own != unitKjv.end() ? *own : pooled);
    }
    // A single target leaves nothing to choose, so it is returned as an empty list.
    return targets.size() >= 2 ? targets : QList<Ref>();
}

QList<Ref> unitNotePlaces(const QList<Ref>& unitKjv, const QList<Ref>& poolVerses)
{
    QList<Ref> places;
    auto add = [&places](const Ref& ref) {
        if (!places.contains(ref))
            places.append(ref);
    };
    for (const Ref& ref : unitKjv)
        add(ref);
    // Only pool verses bring in their 0 or 1 partner: unit verse 3:1 with pool verses 3:1 and 3:2
    // gives 3:1, 3:0, 3:2.
    for (const Ref& ref : poolVerses) {
        add(ref);
        if (ref.verse == 1)
            add(Ref{ref.book, ref.chapter, 0});
        else if (ref.verse == 0)
            add(Ref{ref.book, ref.chapter, 1});
    }
    return places;
}

bool poolsNeedLabels(const QList<Pool>& pools)
{
    QSet<QString> pages;
    for (const Pool& pool : pools)
        pages.insert(pool.page);
    return pages.size() >= 2;
}

QString poolLine(const TextLookup& t, const QString& bookName, const Pool& pool)
{
    // "psalms/3/1" gives 3:1 and "psalms/3" gives just 3; value() returns an empty string for a
    // missing part instead of failing.
    const QStringList parts = pool.page.split(u'/');
    QString place = bookName + u' ' + parts.value(1);
    if (parts.size() > 2)
        place += u':' + parts.value(2);
    return t(u"app.kjv_number"_s, {{u"ref"_s, place}});
}

QList<int> kjvChaptersOf(const QList<QList<Ref>>& unitsKjv, int chapter)
{
    QList<int> chapters;
    // Units starting in chapters 4, 3 and 4 give 3, 4; a unit that runs on into another chapter
    // does not add that one.
    for (const QList<Ref>& kjv : unitsKjv) {
        if (!kjv.isEmpty() && !chapters.contains(kjv.first().chapter))
            chapters.append(kjv.first().chapter);
    }
    std::sort(chapters.begin(), chapters.end());
    if (chapters.isEmpty())
        chapters.append(chapter);
    return chapters;
}

QList<Pool> chapterPools(const QString& slug, const QList<int>& kjvChapters)
{
    QList<Pool> pools;
    // Sections are the outer loop, so one section's pools stay together: sections A and B over
    // chapters 3 and 4 give A3, A4, B3, B4.
    for (const Section& section : sectionsFor(u"chapter"_s)) {
        for (const int chapter : kjvChapters)
            pools.append(Pool{chapterPage(slug, chapter), section.name});
    }
    return pools;
}

QList<Pool> bookPools(const QString& slug)
{
    QList<Pool> pools;
    for (const Section& section : sectionsFor(u"book"_s))
        pools.append(Pool{slug, section.name});
    return pools;
}

QString noteDraftKey(const QString& lang, const QString& level, const Ref& place)
{
    // The separators keep chapter 1 verse 11 apart from chapter 11 verse 1.
    return lang + u'|' + level + u'|' + QString::number(place.book) + u'.' + QString::number(place.chapter) + u'.' +
           QString::number(place.verse);
}

int codePoints(const QString& text)
{
    // QString::size() counts UTF-16 units, so an emoji outside the basic plane is 2 there but 1
    // here.
    return int(text.toUcs4().size());
}

} // namespace qf
