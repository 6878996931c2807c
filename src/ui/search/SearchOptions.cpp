/*
 * Turns the search's fields and results into plain chips and words, with no state kept between
 * calls. Mode, filters and sort order are read from the fields, while the width, the Bibles
 * searched and whether this is a pattern search come from the results. The option lines and the
 * summary share the same wording helpers and text keys, so the folded and unfolded panel name a
 * choice alike.
 */
#include "ui/search/SearchOptions.h"

#include <algorithm>
#include <cmath>

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// Only the three fixed widths have a short text of their own; a book, chapter or picked set falls
// back to the long words the caller passes in.
QString widthShort(Width width, const QString& longText, const OptionTexts& t)
{
    switch (width) {
    case Width::All:
        return t.text(u"app.search_btn_whole"_s);
    case Width::Ot:
        return t.text(u"app.search_btn_ot"_s);
    case Width::Nt:
        return t.text(u"app.search_btn_nt"_s);
    default:
        return longText;
    }
}

// Sorting by book number makes the words independent of the order in which the books were picked.
// A book without a name shows its number, so with no name lookup 40 and 1 read "1, 40".
QString pickedWords(const SearchFields& fields, const OptionTexts& t)
{
    QList<int> books(fields.pickedBooks.cbegin(), fields.pickedBooks.cend());
    std::sort(books.begin(), books.end());
    QStringList names;
    for (const int book : books) {
        const QString name = t.bookName ? t.bookName(book) : QString();
        names << (name.isEmpty() ? QString::number(book) : name);
    }
    return names.join(u", "_s);
}

QString widthWords(Width width, const SearchFields& fields, const SearchResults& r, const OptionTexts& t)
{
    switch (width) {
    case Width::All:
        return t.text(u"app.scope_all"_s);
    case Width::Ot:
        return t.text(u"app.scope_ot"_s);
    case Width::Nt:
        return t.text(u"app.scope_nt"_s);
    case Width::Book:
        return r.bookName;
    // Either half may be missing. "John" and 3 give "John 3"; without a chapter number the trim
    // removes the space left behind, and without a book name the general word for a chapter stands
    // in.
    case Width::Chapter: {
        const QString name = t.bookName ? t.bookName(r.scopeBook) : QString();
        return ((name.isEmpty() ? t.text(u"app.scope_chapter"_s) : name) + u' ' +
                (r.scopeChapter ? QString::number(*r.scopeChapter) : QString()))
            .trimmed();
    }
    case Width::Picked:
        return pickedWords(fields, t);
    }
    // Reached only by a width that has no case above.
    return {};
}

bool onlyPrimary(const SearchResults& r, const QString& primary)
{
    return r.searched.size() == 1 && r.searched.front() == primary;
}

} // namespace

// Finds the fewest rows of eight, then spreads the chips evenly over them, both divisions rounding
// up. Nine chips give (9 + 7) / 8 = 2 rows and (9 + 1) / 2 = 5 columns, so rows of 5 and 4 rather
// than 8 and 1. The early return also prevents a division by zero rows.
std::pair<int, int> bibleGrid(int count)
{
    if (count <= 0)
        return {0, 0};
    const int rows = (count + 7) / 8;
    return {rows, (count + rows - 1) / rows};
}

// The two levels of optional mean different things: an empty outer one refuses the toggle, an
// empty inner one accepts it and stands for the primary alone. With A and B searched and A
// primary, toggling B gives the empty inner value, while toggling A gives the set of B.
std::optional<std::optional<QSet<QString>>> toggledBibles(const QStringList& searched, const QString& code,
                                                          const QString& primary)
{
    QSet<QString> set(searched.cbegin(), searched.cend());
    if (set.contains(code)) {
        if (set.size() == 1)
            return std::nullopt;
        set.remove(code);
    } else {
        set.insert(code);
    }
    // The type is spelled out so that the outer optional holds a value; a bare std::nullopt here
    // would read as a refusal.
    if (set.size() == 1 && set.contains(primary))
        return std::optional<QSet<QString>>();
    return std::optional<QSet<QString>>(set);
}

// The lines come in display order, and two depend on the results: Bibles appear only when several
// are readable, sorting only outside pattern searches. Chip keys are what the panel reports when
// pressed, so whoever handles the press relies on their prefixes.
QList<OptionLine> optionLines(const SearchFields& fields, const SearchResults& r, const OptionTexts& t)
{
    QList<OptionLine> lines;

    OptionLine words{u"line-type"_s, t.text(u"app.search_label_words"_s), {}, {}, false};
    for (const MatchMode mode : {MatchMode::All, MatchMode::Any, MatchMode::Pattern}) {
        // One name makes the chip's key and both text keys, so a new mode needs a text under each
        // prefix.
        const QString name = matchModeName(mode);
        words.chips.append({u"mode-"_s + name, t.text(u"app.search_btn_"_s + name), t.text(u"app.mode_"_s + name),
                            fields.mode == mode});
    }
    lines.append(words);

    OptionLine where{u"line-where"_s, t.text(u"app.search_label_where"_s), {}, {}, false};
    // Run once with the full book name and once with the short one. Only the book and chapter
    // chips change their text; the keys stay equal, which lets the panel update both versions of a
    // chip together.
    auto whereChips = [&](const QString& bookText) {
        QList<OptionChip> chips;
        for (const Width width : {Width::All, Width::Ot, Width::Nt}) {
            const QString longText = widthWords(width, fields, r, t);
            chips.append({u"scope-"_s + widthName(width), widthShort(width, longText, t), longText, r.width == width});
        }
        chips.append({u"scope-book"_s, bookText, r.bookName, r.width == Width::Book});
        // Without a chapter in the results there is no chapter chip. With the short name "Jn", the
        // name "John" and chapter 3, the chip says "Jn 3" and its tooltip is filled in with "John
        // 3"; an unnamed book leaves just "3".
        if (r.scopeChapter) {
            const QString name = t.bookName ? t.bookName(r.scopeBook) : QString();
            const QString place = (name + u' ' + QString::number(*r.scopeChapter)).trimmed();
            chips.append({u"scope-chapter"_s, bookText + u' ' + QString::number(*r.scopeChapter),
                          t.text(u"app.search_in"_s).replace(u"{place}"_s, place), r.width == Width::Chapter});
        }
        // Shown only while picked books are the width in force, hence selected from the start.
        if (r.width == Width::Picked) {
            const QString picked = pickedWords(fields, t);
            chips.append({u"scope-picked"_s, picked, picked, true});
        }
        return chips;
    };
    where.chips = whereChips(r.bookName);
    // A short name equal to the full one would give identical chips, so the compact list stays
    // empty.
    if (r.bookShort != r.bookName)
        where.compact = whereChips(r.bookShort);
    lines.append(where);

    OptionLine filter{u"line-narrow"_s, t.text(u"app.search_label_filter"_s), {}, {}, false};
    filter.chips = {
        {u"opt-red"_s, t.text(u"app.search_btn_red"_s), t.text(u"app.red_only"_s), fields.redOnly},
        {u"opt-favorites"_s, t.text(u"app.search_btn_favorites"_s), t.text(u"app.search_tip_favorites"_s),
         fields.favoritesOnly},
        {u"opt-tagged"_s, t.text(u"app.search_btn_tagged"_s), t.text(u"app.search_tip_tagged"_s), fields.taggedOnly},
        {u"opt-case"_s, t.text(u"app.search_btn_case"_s), t.text(u"app.match_case"_s), fields.matchCase},
    };
    lines.append(filter);

    if (r.severalReadable) {
        OptionLine bibles{u"line-bible"_s, t.text(u"app.search_label_bible"_s), {}, {}, true};
        // Every candidate gets a chip, and those actually searched are selected. A missing label
        // or name lookup falls back to the edition's code.
        for (const QString& code : r.candidates) {
            const QString label = r.chipLabels.value(code, code);
            bibles.chips.append(
                {u"bible-"_s + code, label, t.langWords ? t.langWords(code) : code, r.searched.contains(code)});
        }
        lines.append(bibles);
    }
    if (!r.patternMode) {
        OptionLine sort{u"line-sort"_s, t.text(u"app.search_label_sort"_s), {}, {}, false};
        sort.chips = {
            {u"sort-bible"_s, t.text(u"app.sort_short_bible"_s), t.text(u"app.order_bible"_s), !fields.bestFirst},
            {u"sort-best"_s, t.text(u"app.sort_short_best"_s), t.text(u"app.order_best"_s), fields.bestFirst},
        };
        lines.append(sort);
    }
    return lines;
}

// Lists the items in a fixed order: Bibles, width, mode, active filters, sort. Bibles are left out
// when the primary is the only one searched.
QStringList summaryOf(const SearchFields& fields, const SearchResults& r, const OptionTexts& t, bool shortForm,
                      const QString& primary)
{
    QStringList items;
    if (r.severalReadable && !onlyPrimary(r, primary)) {
        QStringList names;
        for (const QString& code : r.searched)
            names << (shortForm ? r.chipLabels.value(code, code) : (t.langWords ? t.langWords(code) : code));
        items << names.join(shortForm ? u" + "_s : u", "_s);
    }
    const QString widthLong = widthWords(r.width, fields, r, t);
    items << (shortForm ? widthShort(r.width, widthLong, t) : widthLong);
    const QString mode = matchModeName(fields.mode);
    items << t.text((shortForm ? u"app.search_btn_"_s : u"app.mode_"_s) + mode);
    if (fields.redOnly)
        items << t.text(shortForm ? u"app.search_btn_red"_s : u"app.red_only"_s);
    if (fields.favoritesOnly)
        items << t.text(shortForm ? u"app.search_btn_favorites"_s : u"app.search_tip_favorites"_s);
    if (fields.taggedOnly)
        items << t.text(shortForm ? u"app.search_btn_tagged"_s : u"app.search_tip_tagged"_s);
    if (fields.matchCase)
        items << t.text(shortForm ? u"app.search_btn_case"_s : u"app.match_case"_s);
    // The sort order has the same words in both forms, unlike the other items, and is left out for
    // patterns just as its line is.
    if (!r.patternMode)
        items << t.text(fields.bestFirst ? u"app.order_best"_s : u"app.order_bible"_s);
    return items;
}

} // namespace qf
