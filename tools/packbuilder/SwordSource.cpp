/*
 * Opens the SWORD modules of one folder and hands out their verses, chapter openings and
 * dictionary entries as raw markup. The walks and the chapter lookup move the position held by the
 * module itself, although the methods are const. A callback must therefore not read the same
 * module through this class, or the walk would go on from another place.
 */
#include "SwordSource.h"

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include "platform/Errors.h"

namespace qf {

// The last argument is SWORD's augmentHome; false keeps modules in the user's home folder from
// being added.
SwordSource::SwordSource(const QString& folder)
    : m_mgr(std::make_unique<sword::SWMgr>(folder.toUtf8().constData(), true, nullptr, false, false))
{
}

// Defined here because destroying the unique_ptr needs the full SWMgr type, which the header only
// declares.
SwordSource::~SwordSource() = default;

sword::SWModule* SwordSource::module(const QString& name) const
{
    // Null when there is no such module, which the callers check. The manager keeps ownership, so
    // the pointer must not be deleted.
    return m_mgr->getModule(name.toUtf8().constData());
}

bool SwordSource::has(const QString& name) const
{
    return module(name) != nullptr;
}

QString SwordSource::config(const QString& name, const QString& key) const
{
    sword::SWModule* m = module(name);
    if (!m)
        return {};
    const char* value = m->getConfigEntry(key.toUtf8().constData());
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

void SwordSource::forEachVerse(const QString& name,
                               const std::function<void(int, int, int, int, int, const QString&)>& verse) const
{
    sword::SWModule* m = module(name);
    if (!m)
        throw QfError(ErrorKind::NotFound, QStringLiteral("no SWORD module ") + name);
    sword::VerseKey kjv;
    kjv.setVersificationSystem("KJV");
    const bool sameSystem = [&] {
        const auto* key = dynamic_cast<const sword::VerseKey*>(m->getKey());
        return key && QLatin1String(key->getVersificationSystem()) == QLatin1String("KJV");
    }();
    // Stepping past the last entry sets the module's error, and popError() both reads and clears
    // it.
    for (m->setPosition(sword::TOP); !m->popError(); m->increment()) {
        const auto* key = dynamic_cast<const sword::VerseKey*>(m->getKey());
        // Chapter 0 and verse 0 are the places of introductions, not verses.
        if (!key || key->getChapter() <= 0 || key->getVerse() <= 0)
            continue;
        const QString raw = QString::fromUtf8(m->getRawEntry());
        if (raw.trimmed().isEmpty())
            continue;
        // SWORD counts books afresh in each testament, so Matthew, book 1 of testament 2, becomes
        // 40.
        const int book = key->getTestament() == 2 ? 39 + key->getBook() : key->getBook();
        int kchapter = key->getChapter();
        int kverse = key->getVerse();
        if (!sameSystem) {
            // Maps the place into King James numbering. Chapter and verse are taken from the
            // result, while the book stays the module's own.
            kjv.positionFrom(*key);
            kchapter = kjv.getChapter();
            kverse = kjv.getVerse();
        }
        verse(book, key->getChapter(), key->getVerse(), kchapter, kverse, raw);
    }
}

QString SwordSource::chapterIntro(const QString& name, int book, int chapter) const
{
    sword::SWModule* m = module(name);
    if (!m)
        return {};
    const auto* moduleKey = dynamic_cast<const sword::VerseKey*>(m->getKey());
    if (!moduleKey)
        return {};
    // Copying the module's key keeps its versification. Introductions must be switched on before
    // verse 0 is set, or the key would move to a real verse.
    sword::VerseKey key(*moduleKey);
    key.setIntros(true);
    key.setTestament(static_cast<char>(book > 39 ? 2 : 1));
    key.setBook(static_cast<char>(book > 39 ? book - 39 : book));
    key.setChapter(chapter);
    key.setVerse(0);
    m->setKey(key);
    const QString raw = QString::fromUtf8(m->getRawEntry());
    // Clears an error left by a place that does not exist, so that a later reader does not meet
    // it.
    m->popError();
    return raw;
}

void SwordSource::forEachEntry(const QString& name,
                               const std::function<void(const QString&, const QString&)>& entry) const
{
    sword::SWModule* m = module(name);
    if (!m)
        throw QfError(ErrorKind::NotFound, QStringLiteral("no SWORD module ") + name);
    for (m->setPosition(sword::TOP); !m->popError(); m->increment()) {
        // The raw entry first: reading it settles the key text of a dictionary.
        const QString raw = QString::fromUtf8(m->getRawEntry());
        entry(QString::fromUtf8(m->getKeyText()), raw);
    }
}

} // namespace qf
