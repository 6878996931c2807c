/*
 * Holds the choices of the first-run pages until start() turns them into a single answer, and
 * converts answers and retry counts to and from setting text. The offer begins with the built-in
 * codes and is rebuilt by listCame(), which also repairs the choice and the ticked extras so that
 * both stay within the offer. The static functions use none of this state: pendingFor() turns an
 * answer into codes, recordOf() writes them, and pendingOf() reads them back.
 */
#include "state/packs/FirstRun.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>

#include "platform/diagnostics/ProblemRecord.h"
#include "state/packs/PackInstaller.h"
#include "state/texts/FirstRunTexts.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QRegularExpression& codeForm()
{
    static const QRegularExpression re(u"^[a-z]{2,3}$"_s);
    return re;
}

std::optional<QString> codeOfFile(const QString& name)
{
    // The capture takes whatever stands between prefix and suffix, so "lang_de.sqlite" gives "de";
    // the form of the code is not checked here.
    static const QRegularExpression re(u"^lang_(.+)\\.sqlite$"_s);
    const auto match = re.match(name);
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
}

} // namespace

FirstRun::FirstRun(bool hasBase, const QStringList& deviceLanguages, QObject* parent)
    : QObject(parent), m_deviceLangs(deviceCodes(deviceLanguages)), m_hasBase(hasBase)
{
    // ordered() reads m_deviceLangs, which the initialiser list has already filled. This offer
    // stands until a website list replaces it.
    m_order = ordered(firstRunCodes());
    m_chosen = m_order.value(0);
}

QStringList FirstRun::deviceCodes(const QStringList& uiLanguages)
{
    QStringList codes;
    for (const QString& language : uiLanguages) {
        // Cuts at either separator, so "pt-BR" and "pt_BR" both give "pt". Repeats are looked for
        // after the old codes are mapped: "iw-IL" followed by "he" leaves one "he".
        QString code = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (code == u"iw"_s)
            code = u"he"_s;
        else if (code == u"in"_s)
            code = u"id"_s;
        else if (code == u"ji"_s)
            code = u"yi"_s;
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

QStringList FirstRun::systemLanguages()
{
    return QLocale::system().uiLanguages();
}

// Moves just one code to the front: the first device language in the list, else "en", else the
// list's own first. The others keep their order. With device languages pt, fr and the list de, en,
// fr the result is fr, de, en. An empty list stays empty.
QStringList FirstRun::ordered(const QStringList& list) const
{
    QString first;
    for (const QString& code : m_deviceLangs)
        if (list.contains(code)) {
            first = code;
            break;
        }
    if (first.isEmpty())
        first = list.contains(u"en"_s) ? u"en"_s : list.value(0);
    QStringList out;
    if (!first.isEmpty())
        out << first;
    for (const QString& code : list)
        if (code != first)
            out << code;
    return out;
}

QString FirstRun::text(const QString& key, const QList<QPair<QString, QString>>& args) const
{
    return firstRunText(m_chosen, key, args);
}

QString FirstRun::nameOf(const QString& code) const
{
    // The built-in name counts only for codes of the built-in table; after that comes a non-empty
    // website label, and last the code in capitals.
    if (const auto own = firstRunOwn(code, u"name"_s); own && firstRunCodes().contains(code))
        return *own;
    if (m_websiteList)
        for (const DatasetInfo& entry : *m_websiteList)
            if (entry.name == u"lang_"_s + code + u".sqlite"_s && entry.label && !entry.label->isEmpty())
                return *entry.label;
    return code.toUpper();
}

std::optional<qint64> FirstRun::sizeOf(const QString& code) const
{
    if (!m_websiteList)
        return std::nullopt;
    for (const DatasetInfo& entry : *m_websiteList)
        if (entry.name == u"lang_"_s + code + u".sqlite"_s)
            return packSize(entry);
    return std::nullopt;
}

QStringList FirstRun::others() const
{
    QStringList out;
    for (const QString& code : m_order)
        if (code != m_chosen && !(m_hasBase && code == u"en"_s))
            out << code;
    return out;
}

// True when the chosen language needs a download whose list could not be fetched. A list that
// comes later ends the wait, although m_listFailed stays set.
bool FirstRun::waitsForConnection() const
{
    return m_hasBase && !m_websiteList && m_listFailed && m_chosen != u"en"_s;
}

void FirstRun::choose(const QString& code)
{
    if (!m_order.contains(code))
        return;
    // From here on listCame() keeps this choice as long as the website offers it.
    m_choseByHand = true;
    m_notOffered.reset();
    m_chosen = code;
    // The chosen language must not be among the extras as well, or it would be ticked twice.
    m_extras.remove(code);
    Q_EMIT changed();
}

void FirstRun::next()
{
    m_page = 2;
    m_extras.remove(m_chosen);
    Q_EMIT changed();
}

void FirstRun::back()
{
    m_page = 1;
    Q_EMIT changed();
}

void FirstRun::toggle(const QString& code)
{
    if (code == m_chosen)
        return;
    if (!m_extras.remove(code))
        m_extras.insert(code);
    Q_EMIT changed();
}

void FirstRun::start()
{
    if (m_answer)
        return;
    FirstRunChoice choice;
    choice.chosen = m_chosen;
    // m_extras is an unordered set, so walking others() gives the extras a stable order and leaves
    // out "en" when the build carries it.
    for (const QString& code : others())
        if (m_extras.contains(code))
            choice.extras << code;
    // Stored before the signal, so a slot that calls start() again is stopped by the check above.
    m_answer = choice;
    Q_EMIT answered(choice);
}

void FirstRun::listCame(const QList<DatasetInfo>& list)
{
    m_websiteList = list;
    QStringList site;
    for (const DatasetInfo& entry : list)
        if (entry.kind == DatasetKind::Lang)
            if (const auto code = codeOfFile(entry.name); code && !site.contains(*code))
                site << *code;
    // A list without language packs is still kept for names and sizes, but leaves the offer and
    // the choice as they were.
    if (!site.isEmpty()) {
        QStringList table;
        for (const QString& code : firstRunCodes())
            if (site.contains(code))
                table << code;
        QStringList offered;
        // One code known to the built-in table is enough to have the whole offer sorted by code;
        // with none, the website's order is kept.
        if (!table.isEmpty()) {
            offered = table;
            for (const QString& code : site)
                if (!offered.contains(code))
                    offered << code;
            std::sort(offered.begin(), offered.end());
        } else {
            offered = site;
        }
        m_order = ordered(offered);
        // If "de" was chosen by hand and the website has only en and fr, m_notOffered becomes "de"
        // and the choice moves to the new first code. A choice not made by hand follows the new
        // first code even when the old one is still offered.
        const bool missing = !m_order.contains(m_chosen);
        if (m_choseByHand && missing)
            m_notOffered = m_chosen;
        if (missing || !m_choseByHand)
            m_chosen = m_order.value(0);
        // Runs after the choice is settled, since the new choice may itself have been ticked.
        // erase() returns the next valid iterator, so the loop must not advance again.
        for (auto it = m_extras.begin(); it != m_extras.end();)
            it = (!m_order.contains(*it) || *it == m_chosen) ? m_extras.erase(it) : std::next(it);
    }
    Q_EMIT changed();
}

void FirstRun::listFailedNow()
{
    m_listFailed = true;
    Q_EMIT changed();
}

bool FirstRun::wanted(const QStringList& datasetFiles, const QStringList& installedRecordNames, qint64 highestHistoryId,
                      const std::optional<QString>& lastLoc, const std::optional<QString>& primary)
{
    // Tests the prefix alone, so packs that are not languages do not keep the pages away.
    auto anyLang = [](const QStringList& names) {
        return std::any_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith(u"lang_"_s); });
    };
    return !primary && !anyLang(datasetFiles) && !anyLang(installedRecordNames) && highestHistoryId == 0 && !lastLoc;
}

QStringList FirstRun::pendingFor(const FirstRunChoice& choice, bool hasBase)
{
    QStringList codes;
    // With the base present, chosen "en" and extras de, fr give de, fr; without it they give en,
    // de, fr.
    if (!(choice.chosen == u"en"_s && hasBase))
        codes << choice.chosen;
    for (const QString& code : choice.extras)
        if (!codes.contains(code))
            codes << code;
    return codes;
}

QString FirstRun::recordOf(const QStringList& codes)
{
    return codes.isEmpty() ? u"done"_s : u"pending:"_s + codes.join(u',');
}

QStringList FirstRun::pendingOf(const QString& record)
{
    QStringList codes;
    // Records such as "done" give an empty list, the same as nothing pending. The 8 below is the
    // length of "pending:". From "pending:de,EN,fr" come de and fr.
    if (!record.startsWith(u"pending:"_s))
        return codes;
    for (const QString& item : record.mid(8).split(u','))
        if (codeForm().match(item).hasMatch())
            codes << item;
    return codes;
}

QList<QPair<QString, int>> FirstRun::triesOf(const QString& text)
{
    static const QRegularExpression re(u"^([a-z]{2,3}):(\\d+)$"_s);
    QList<QPair<QString, int>> tries;
    for (const QString& item : text.split(u',')) {
        const auto match = re.match(item);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int count = match.captured(2).toInt(&ok);
        // toInt() fails on a number too large for int, and that item is skipped like a malformed
        // one.
        if (ok)
            tries.append({match.captured(1), count});
    }
    return tries;
}

QString FirstRun::triesRecord(const QList<QPair<QString, int>>& tries)
{
    QStringList items;
    for (const auto& [code, count] : tries)
        items << code + u':' + QString::number(count);
    return items.join(u',');
}

// Decides in two steps: data faults are refused by kind, then an HTTP status is looked for in the
// error's text.
bool FirstRun::connectionFailure(const Error& error)
{
    if (failureKind(error.kind) == ReportKind::Data)
        return false;
    // Relies on the error text having the status followed by " for ", as in "404 for ". If that
    // wording changes, 4xx answers would count as connection failures.
    static const QRegularExpression status(u"\\b([45]\\d\\d) for "_s);
    const auto match = status.match(error.toString());
    if (match.hasMatch()) {
        const int code = match.captured(1).toInt();
        // 404 gives false, while 408, 429 and 503 give true. An error without a status, such as a
        // refused connection, also ends as true.
        if (code < 500 && code != 408 && code != 429)
            return false;
    }
    return true;
}

} // namespace qf
