/*
 * Decides which comments of other readers appear, and records what the user hides. Three settings
 * feed the decision: a switch for others' notes, a list of comment hashes and a list of people.
 * The hide methods append to the lists, hidden() gathers all three into one snapshot, and
 * isHidden() tests a comment against it. shownComments() and commentCount() filter the store
 * through that test. The switch is cached in m_showOthers, while the lists are read from the
 * settings at each use.
 */
#include "community/Hiding.h"

#include "community/Community.h"
#include "community/CommunityProtocol.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/Json.h"

namespace qf {

Hiding::Hiding(UserStore& user, CommunityStore& store, Community& community, BookSlug bookSlug)
    : m_user(user), m_store(store), m_community(community), m_bookSlug(std::move(bookSlug))
{
}

bool Hiding::showOthers()
{
    // An empty optional means the setting was not read yet, which differs from a cached false. A
    // missing setting compares unequal to "off" and so counts as on.
    if (!m_showOthers)
        m_showOthers = m_user.setting(Setting::ShowOthersNotes) != QStringLiteral("off");
    return *m_showOthers;
}

void Hiding::setShowOthers(bool on)
{
    m_user.setSetting(Setting::ShowOthersNotes, on ? QStringLiteral("on") : QStringLiteral("off"));
    m_showOthers = on;
}

QStringList Hiding::readList(UserStore& user, const QString& key)
{
    const QString text = user.setting(key).value_or(QString());
    QStringList items;
    const std::optional<Json> parsed = text.isEmpty() ? std::nullopt : parseJson(text);
    if (!parsed || !parsed->is_array())
        return items;
    for (const Json& item : *parsed) {
        // Duplicates are dropped after the conversion to text, so ["a", 5, "5"] reads as a and 5.
        const QString value = item.is_string() ? fromStd(item.get<std::string>()) : QString::fromUtf8(dumpJson(item));
        if (!items.contains(value))
            items.append(value);
    }
    return items;
}

void Hiding::writeList(UserStore& user, const QString& key, const QStringList& items)
{
    Json array = Json::array();
    for (const QString& item : items)
        array.push_back(toStd(item));
    user.setSetting(key, QString::fromUtf8(dumpJson(array)));
}

// Counts list entries, not the marks inside them: two hashes and one person stored as fingerprint
// plus mark give 3.
int Hiding::hiddenCount()
{
    return static_cast<int>(readList(m_user, settingKey(Setting::HiddenComments)).size() +
                            readList(m_user, settingKey(Setting::HiddenPeople)).size());
}

// Empties both lists but leaves the switch for others' notes as it is.
void Hiding::showHiddenAgain()
{
    m_user.setSetting(Setting::HiddenComments, QStringLiteral("[]"));
    m_user.setSetting(Setting::HiddenPeople, QStringLiteral("[]"));
}

void Hiding::hideCommentHere(const Comment& comment)
{
    QStringList hashes = readList(m_user, settingKey(Setting::HiddenComments));
    if (hashes.contains(comment.hash))
        return;
    hashes.append(comment.hash);
    writeList(m_user, settingKey(Setting::HiddenComments), hashes);
}

void Hiding::hidePersonHere(const Comment& comment)
{
    const QString name = comment.who.isEmpty() ? comment.keyFp : comment.who;
    if (name.isEmpty() || isHiddenPerson(comment))
        return;
    QString entry;
    // With both marks known they go into one entry: fingerprint ab12 and mark x9 become "ab12+x9".
    // peopleOf() splits it again, so later comments that carry just one of the two still match.
    if (!comment.keyFp.isEmpty() && !comment.who.isEmpty())
        entry = comment.keyFp + u'+' + comment.who;
    else
        entry = comment.keyFp.isEmpty() ? comment.who : comment.keyFp;
    QStringList people = readList(m_user, settingKey(Setting::HiddenPeople));
    people.append(entry);
    writeList(m_user, settingKey(Setting::HiddenPeople), people);
}

namespace {

QSet<QString> peopleOf(const QStringList& entries)
{
    QSet<QString> parts;
    for (const QString& entry : entries) {
        for (const QString& part : entry.split(u'+'))
            parts.insert(part);
    }
    return parts;
}

// Empty marks are skipped because splitting an entry such as "ab12+" puts an empty text into the
// set, which would otherwise match comments that lack a mark.
bool personIn(const Comment& comment, const QSet<QString>& people)
{
    return (!comment.who.isEmpty() && people.contains(comment.who)) ||
           (!comment.keyFp.isEmpty() && people.contains(comment.keyFp));
}

} // namespace

bool Hiding::isHiddenPerson(const Comment& comment)
{
    return personIn(comment, peopleOf(readList(m_user, settingKey(Setting::HiddenPeople))));
}

Hiding::Hidden Hiding::hidden()
{
    const QStringList hashes = readList(m_user, settingKey(Setting::HiddenComments));
    return Hidden{showOthers(), QSet<QString>(hashes.begin(), hashes.end()),
                  peopleOf(readList(m_user, settingKey(Setting::HiddenPeople)))};
}

bool Hiding::isHidden(const Comment& comment, const QString& poolKey)
{
    return isHidden(comment, poolKey, hidden());
}

bool Hiding::isHidden(const Comment& comment, const QString& poolKey, const Hidden& hidden)
{
    // The switch spares the user's own comments; the hash and people lists below apply to those as
    // well.
    if (!hidden.showOthers && !m_community.isMine(comment, poolKey))
        return true;
    if (hidden.hashes.contains(comment.hash))
        return true;
    return personIn(comment, hidden.people);
}

QList<PooledComment> Hiding::shownComments(const QStringList& prefer)
{
    // One snapshot serves the whole loop, so the lists are not parsed again for each comment.
    const Hidden now = hidden();
    QList<PooledComment> shown;
    for (const PooledComment& pooled : m_store.allComments(prefer)) {
        if (!isHidden(pooled.comment, pooled.poolKey, now))
            shown.append(pooled);
    }
    return shown;
}

QList<Pool> Hiding::poolsOfUnit(const Unit& unit, const QList<Ref>& covered)
{
    // An empty m_bookSlug function is tested first because calling it would throw. Without a slug
    // no page can be named, so the unit has no pools and its count is 0.
    const std::optional<QString> slug = m_bookSlug ? m_bookSlug(unit.ref.book) : std::nullopt;
    if (!slug || slug->isEmpty())
        return {};
    const QStringList pages = pagesOfCov(*slug, covered);
    QList<Pool> pools;
    // Pairs each section with each page, section by section: two sections over three pages give
    // six pools.
    for (const Section& section : sectionsFor(QStringLiteral("verse"))) {
        for (const QString& page : pages)
            pools.append(Pool{page, section.name});
    }
    return pools;
}

int Hiding::commentCount(const Unit& unit, const QString& lang, const QList<Ref>& covered)
{
    int count = 0;
    for (const Pool& pool : poolsOfUnit(unit, covered)) {
        const QString key = pool.key();
        for (const Comment& comment : m_store.comments(lang, key)) {
            if (!isHidden(comment, key))
                ++count;
        }
    }
    return count;
}

} // namespace qf
