/*
 * Cleans names that pass between readers and turns received tag sets into JSON and back.
 * UserStore::cleanName works on whole code points, because the marks it drops and the scripts it
 * tests are defined by them; TagSet::clean adds trimming and the length limit. readAll and saveAll
 * move the whole list through one setting, with fromJson and toJson handling a single set, so a
 * change to one set means reading the list, editing it and saving it all again.
 */
#include "data/user/TagSet.h"

#include <QRegularExpression>

#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"

namespace qf {

namespace {

// U+200C and U+200D are not in this list: cleanName judges those two by their neighbours.
bool isHiddenMark(char32_t c)
{
    return c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
           c == 0xFEFF;
}

bool isJoiner(char32_t c)
{
    return c == 0x200C || c == 0x200D;
}

bool inJoiningScript(char32_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x10EC0 && c <= 0x10EFF) ||
           (c >= 0x0900 && c <= 0x0DFF);
}

bool isVirama(char32_t c)
{
    switch (c) {
    case 2381:
    case 2509:
    case 2637:
    case 2765:
    case 2893:
    case 3021:
    case 3149:
    case 3277:
    case 3405:
    case 3530:
        return true;
    default:
        return false;
    }
}

// Code points of the text; a lone surrogate stays as its own unit, so nothing is lost.
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.append(QChar::surrogateToUcs4(unit, text[i + 1]));
            ++i;
        } else {
            points.append(unit.unicode());
        }
    }
    return points;
}

void appendPoint(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar::highSurrogate(c));
        out.append(QChar::lowSurrogate(c));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

} // namespace

QString UserStore::cleanName(const QString& text)
{
    QList<char32_t> points = codePoints(text);
    // Hidden marks go first, so that the neighbours a joiner is judged by are characters that stay
    // in the name.
    points.removeIf(isHiddenMark);
    QString out;
    out.reserve(text.size());
    std::optional<char32_t> previous;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (!isJoiner(c)) {
            appendPoint(out, c);
            previous = c;
            continue;
        }
        std::optional<char32_t> next;
        for (qsizetype j = i + 1; j < points.size(); ++j)
            if (!isJoiner(points[j])) {
                next = points[j];
                break;
            }
        const bool betweenJoining = previous && next && inJoiningScript(*previous) && inJoiningScript(*next);
        // U+200D after a virama affects how the letter is shaped even at the end of a name, so no
        // following character is asked for.
        const bool afterVirama = c == 0x200D && previous && isVirama(*previous);
        // A kept joiner becomes the previous point, which is neither in a joining script nor a
        // virama, so a run of joiners leaves one at most. Between Latin letters none stays.
        if (betweenJoining || afterVirama) {
            appendPoint(out, c);
            previous = c;
        }
    }
    return out.trimmed();
}

QString TagSet::clean(const QString& text)
{
    QString cleaned = UserStore::cleanName(text.trimmed());
    if (cleaned.size() > 60) {
        qsizetype keep = 60;
        // With a surrogate pair at indexes 59 and 60, the cut moves back to 59 units; the second
        // trim removes a blank that the cut left at the end.
        if (cleaned[keep - 1].isHighSurrogate() && cleaned[keep].isLowSurrogate())
            --keep;
        cleaned = cleaned.left(keep).trimmed();
    }
    return cleaned;
}

Json TagSet::toJson() const
{
    Json map = Json::object();
    // JSON member names are text, so id 7 is written as "7"; fromJson turns it back into a number.
    for (const auto& [id, source] : tags)
        map[std::to_string(id)] = toStd(source);
    Json object = Json::object();
    object["name"] = toStd(name);
    object["by"] = toStd(by);
    object["ts"] = ts;
    object["tags"] = std::move(map);
    return object;
}

std::optional<TagSet> TagSet::fromJson(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto name = jsonMaybeString(value, "name");
    const auto tagsIt = value.find("tags");
    if (!name || tagsIt == value.end() || !tagsIt->is_object())
        return std::nullopt;
    // Eighteen digits fit in qint64, so toLongLong below cannot overflow; a name such as "+5" or
    // "12a" is skipped.
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]{1,18}")));
    TagSet set;
    set.name = *name;
    set.by = jsonString(value, "by");
    set.ts = jsonMaybeInteger(value, "ts").value_or(0);
    for (auto it = tagsIt->begin(); it != tagsIt->end(); ++it) {
        const QString key = fromStd(it.key());
        if (!it.value().is_string() || !decimal.match(key).hasMatch())
            continue;
        set.tags.append({key.toLongLong(), fromStd(it.value().get_ref<const std::string&>())});
    }
    return set;
}

QList<TagSet> TagSet::readAll(UserStore& store)
{
    try {
        const auto value = parseJson(store.setting(Setting::TagSets).value_or(QStringLiteral("[]")));
        QList<TagSet> sets;
        if (!value || !value->is_array())
            return sets;
        // A damaged item is left out alone, and the other sets stay.
        for (const Json& item : *value)
            if (auto set = fromJson(item))
                sets.append(std::move(*set));
        return sets;
    } catch (const std::exception&) {
        return {};
    }
}

void TagSet::saveAll(UserStore& store, const QList<TagSet>& sets)
{
    Json list = Json::array();
    for (const TagSet& set : sets)
        list.push_back(set.toJson());
    store.setSetting(Setting::TagSets, dumpJsonText(list));
}

} // namespace qf
