/*
 * Checks a word-audio pack given as a zip and swaps it in as a folder on disk. readPack sorts the
 * members into clips, extras and index without touching the disk; writePack puts them into a side
 * folder, writes the index last and renames the folders. install runs writePack on a worker thread
 * and installNow on the caller's. Both take the root from audioRoot, whose first call repairs a
 * swap that was cut short. The lookups count a pack as installed only while its index.json exists.
 */
#include "data/audio/words/IoAudioStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <unistd.h>

#include "platform/StrictUtf8.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kIndex = u"index.json"_s;
const QString kReaderIndex = u"reader_index.json"_s;
const QString kFormsIndex = u"forms_index.json"_s;
const QString kPartSuffix = u".part"_s;
// A pack moved aside while its successor moves in.
const QString kAsideSuffix = u".old"_s;

bool matches(const QString& pattern, const QString& text)
{
    // Anchored so that the whole text must match: "H12" is a clip id, "H12.ogg" is not.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

bool isAudioClipId(const QString& id)
{
    static const QString pattern = u"[HG][0-9]+[A-Za-z]?"_s;
    return matches(pattern, id);
}

bool isReaderFormClipId(const QString& id)
{
    static const QString pattern = u"[HG][0-9]+[A-Za-z]?_[0-9]{1,4}"_s;
    return matches(pattern, id);
}

// The value as an error message shows it: a string without quotes, anything else as JSON, a
// missing key as null.
QString printed(const Json& index, const char* key)
{
    if (!index.contains(key))
        return u"null"_s;
    const Json& value = index[key];
    return value.is_string() ? fromStd(value.get<std::string>()) : QString::fromUtf8(dumpJson(value));
}

Status fileError(const QString& what, const QString& path)
{
    return Status::failure(ErrorKind::Io, u"the audio pack could not be installed"_s, what + u": "_s + path);
}

Status writeMember(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        return fileError(u"cannot write"_s, path);
    file.close();
    return Status::ok();
}

// Makes everything written into the folder durable before the index that marks it whole.
Status syncFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return fileError(u"cannot open"_s, folder);
#ifdef Q_OS_LINUX
    // syncfs flushes the whole file system holding the folder, so one call covers every file
    // written there.
    const int synced = ::syncfs(fd);
#else
    ::sync();
    // sync returns no result, so here only a folder that does not open is reported as a failure.
    const int synced = 0;
#endif
    ::close(fd);
    return synced == 0 ? Status::ok() : fileError(u"cannot sync"_s, folder);
}

bool removeFolder(const QString& path)
{
    QDir dir(path);
    return !dir.exists() || dir.removeRecursively();
}

// All that writePack needs, held by value so that a worker thread uses nothing of the store. The
// members in contents are read out of archive through memberBytes, so the two must stay together.
struct WriteJob
{
    QString root;
    QString set;
    QByteArray archive;
    PackContents contents;
    IoAudioStore::RenameFolder rename;
};

Status writePack(const WriteJob& job, const AudioStore::Progress& onProgress)
{
    if (job.root.isEmpty() || !QDir().mkpath(job.root))
        return fileError(u"cannot make"_s, job.root);
    const QString target = job.root + u'/' + job.set;
    const QString side = target + kPartSuffix;
    const QString aside = target + kAsideSuffix;
    // A side folder left by a failed install is emptied first, or its clips would end up in the
    // new pack.
    if (!removeFolder(side) || !QDir().mkpath(side))
        return fileError(u"cannot make"_s, side);

    const qsizetype count = job.contents.clips.size();
    for (qsizetype i = 0; i < count; ++i) {
        const ZipMember& member = job.contents.clips[i];
        if (Status written = writeMember(side + u'/' + member.name, memberBytes(job.archive, member)); !written)
            return written;
        // With 600 clips the reports are 0, about 0.42 and about 0.83; 1.0 comes only once the
        // pack is in place.
        if (i % IoAudioStore::kProgressEvery == 0 && onProgress)
            onProgress(double(i) / double(count));
    }
    for (const ZipMember& member : job.contents.extras) {
        if (Status written = writeMember(side + u'/' + member.name, memberBytes(job.archive, member)); !written)
            return written;
    }
    if (Status synced = syncFolder(side); !synced)
        return synced;

    // QSaveFile puts the file under its name only on commit, so a half-written index.json never
    // appears. As it follows the sync, its presence means the clips were flushed.
    QSaveFile index(side + u'/' + kIndex);
    const QByteArray text = dumpJson(job.contents.index);
    if (!index.open(QIODevice::WriteOnly) || index.write(text) != text.size() || !index.commit())
        return fileError(u"cannot write"_s, index.fileName());

    // Old pack aside, new one in, and only then the old one away: a failure in between leaves the
    // old pack in place (or puts it back).
    const bool hadPack = QFileInfo::exists(target);
    if (hadPack) {
        // A leftover aside folder would stand in the way of the rename, so it has to go first.
        if (!removeFolder(aside) || !job.rename(target, aside))
            return fileError(u"cannot move aside"_s, target);
    }
    if (!job.rename(side, target)) {
        // Should this rename fail as well, the old pack stays aside until settleSwap of a later
        // store puts it back.
        if (hadPack)
            job.rename(aside, target);
        return fileError(u"cannot move in"_s, side);
    }
    if (hadPack)
        removeFolder(aside); // a leftover is deleted by the next install or remove
    if (onProgress)
        onProgress(1.0);
    return Status::ok();
}

} // namespace

bool isPackSet(const QString& set)
{
    return set == u"strongs"_s || set == u"modern"_s || set == u"reader"_s;
}

bool isClipIdOf(const QString& set, const QString& id)
{
    // "H12_3" is a clip id in the reader set only; "H12" is one in any set.
    return isAudioClipId(id) || (set == u"reader"_s && isReaderFormClipId(id));
}

QString readerFormClipName(const QString& id, int n)
{
    // Entry H430 with n = 2 gives "H430_2". isReaderFormClipId takes at most four digits, so n
    // must lie between 0 and 9999.
    return id + u'_' + QString::number(n);
}

std::optional<QString> packBuiltAt(const QByteArray& indexText)
{
    const std::optional<Json> index = parseJson(indexText);
    if (!index || !index->is_object())
        return std::nullopt;
    const std::optional<QString> builtAt = jsonMaybeString(*index, "built_at");
    // An empty stamp counts as none.
    if (!builtAt || builtAt->isEmpty())
        return std::nullopt;
    return builtAt;
}

Result<PackContents> readPack(QByteArrayView archive, const QString& set, const QString& format)
{
    if (!isPackSet(set))
        return badPackError(u"unknown set "_s + set);
    Result<QList<ZipMember>> members = readStoredZip(archive);
    if (!members)
        return members.error();

    PackContents contents;
    std::optional<ZipMember> indexMember;
    for (const ZipMember& member : members.value()) {
        if (member.name == kIndex) {
            indexMember = member;
            continue;
        }
        // In another set these two names go on to the clip test below, which refuses them and with
        // them the whole archive.
        if (set == u"reader"_s && (member.name == kReaderIndex || member.name == kFormsIndex)) {
            contents.extras.append(member);
            continue;
        }
        // "H12.ogg" splits into "H12" and "ogg"; a name without a dot gets an empty base, which is
        // no clip id. Clip ids contain no slash, so clips land directly in the pack's folder.
        const qsizetype dot = member.name.lastIndexOf(u'.');
        const QString base = dot < 0 ? QString() : member.name.left(dot);
        const QString extension = dot < 0 ? QString() : member.name.mid(dot + 1);
        if (!isClipIdOf(set, base) || extension != format)
            return badPackError(member.name + u" is not a "_s + format + u" clip"_s);
        contents.clips.append(member);
    }
    if (!indexMember)
        return badPackError(u"no index.json"_s);

    const QByteArrayView indexBytes = memberBytes(archive, *indexMember);
    const std::optional<QString> indexText = strictUtf8(indexBytes);
    const std::optional<Json> index = indexText ? parseJson(*indexText) : std::nullopt;
    if (!index || !index->is_object())
        return badPackError(u"index.json does not read"_s);
    // A missing or non-string value compares unequal as well, so the index must name both the set
    // and the format asked for.
    if (jsonMaybeString(*index, "set") != set || jsonMaybeString(*index, "format") != format)
        return badPackError(u"index.json says "_s + printed(*index, "set") + u' ' + printed(*index, "format"));
    contents.index = *index;
    return contents;
}

bool AudioStore::hasRoomFor(qint64) const
{
    return true;
}

IoAudioStore::IoAudioStore(QString dataRoot, RenameFolder rename)
    : m_dataRoot(std::move(dataRoot)), m_rename(std::move(rename))
{
    if (!m_rename)
        m_rename = [](const QString& from, const QString& to) { return QDir().rename(from, to); };
}

QString IoAudioStore::audioRoot()
{
    if (m_dataRoot.isEmpty())
        return {}; // no data root yet: nothing is installed and nothing can be
    const QString root = m_dataRoot + u"/audio"_s;
    // Runs once per store, at the first need of a path. That is before this store's own installs,
    // whose aside folder settleSwap could otherwise take for a leftover.
    if (!m_settled) {
        m_settled = true;
        for (const QString& set : {u"strongs"_s, u"modern"_s, u"reader"_s})
            settleSwap(set);
    }
    return root;
}

void IoAudioStore::settleSwap(const QString& set)
{
    const QString target = m_dataRoot + u"/audio/"_s + set;
    const QString aside = target + kAsideSuffix;
    if (!QFileInfo::exists(aside))
        return;
    // Only the aside copy has an index: the swap stopped between its two renames, so the old pack
    // goes back. In any other case the aside copy is deleted, as the pack in place is whole or the
    // copy itself is not.
    if (!QFileInfo::exists(target + u'/' + kIndex) && QFileInfo::exists(aside + u'/' + kIndex)) {
        removeFolder(target);
        m_rename(aside, target);
    } else {
        removeFolder(aside);
    }
}

QString IoAudioStore::packDir(const QString& set)
{
    const QString root = audioRoot();
    return root.isEmpty() ? QString() : root + u'/' + set;
}

bool IoAudioStore::isInstalled(const QString& set)
{
    return isPackSet(set) && !packDir(set).isEmpty() && QFileInfo::exists(packDir(set) + u'/' + kIndex);
}

std::optional<QString> IoAudioStore::builtAt(const QString& set)
{
    if (!isInstalled(set))
        return std::nullopt;
    QFile index(packDir(set) + u'/' + kIndex);
    if (!index.open(QIODevice::ReadOnly))
        return std::nullopt;
    return packBuiltAt(index.readAll());
}

Status IoAudioStore::installNow(const QString& set, const QString& format, const QByteArray& archive,
                                const Progress& onProgress)
{
    Result<PackContents> contents = readPack(archive, set, format);
    if (!contents)
        return contents.status();
    // The build stamp alone would not show the change if the new pack has the same stamp or none.
    m_sizeCache.remove(set);
    return writePack(WriteJob{audioRoot(), set, archive, std::move(contents).value(), m_rename}, onProgress);
}

void IoAudioStore::install(const QString& set, const QString& format, const QByteArray& archive, QObject* context,
                           Progress onProgress, std::function<void(Status)> done)
{
    Result<PackContents> contents = readPack(archive, set, format);
    if (!contents) {
        // Queued, so that done is not called before install has returned, just as when the worker
        // runs.
        QMetaObject::invokeMethod(
            context, [done, status = contents.status()] { done(status); }, Qt::QueuedConnection);
        return;
    }
    m_sizeCache.remove(set);
    // audioRoot is called here and not on the worker, because it may change m_settled and move
    // folders.
    WriteJob job{audioRoot(), set, archive, std::move(contents).value(), m_rename};
    QPointer<QObject> receiver(context);
    // writePack calls this on the worker thread; the queued call carries the fraction over to the
    // thread of context.
    auto report = [receiver, onProgress](double fraction) {
        if (receiver && onProgress)
            QMetaObject::invokeMethod(
                receiver, [onProgress, fraction] { onProgress(fraction); }, Qt::QueuedConnection);
    };
    // As a child of context the watcher goes away with it, and done is then not called. The worker
    // still runs to its end, so the pack may be installed all the same.
    auto* watcher = new QFutureWatcher<Status>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    // Set after the connection, so that a job which finishes quickly is not missed.
    watcher->setFuture(QtConcurrent::run([job = std::move(job), report] { return writePack(job, report); }));
}

void IoAudioStore::remove(const QString& set)
{
    if (!isPackSet(set))
        return;
    m_sizeCache.remove(set);
    const QString target = packDir(set);
    // With an empty path the suffixed names below would point into the current folder.
    if (target.isEmpty())
        return;
    removeFolder(target);
    removeFolder(target + kPartSuffix);
    // An aside copy with an index would be put back by settleSwap in a later run, so removing the
    // pack includes it.
    removeFolder(target + kAsideSuffix);
}

std::optional<qint64> IoAudioStore::bytesOnDevice(const QString& set)
{
    if (!isInstalled(set))
        return std::nullopt;
    // A pack without a stamp is cached under an empty one; installs and removals drop the entry
    // themselves.
    const QString stamp = builtAt(set).value_or(QString());
    const auto cached = m_sizeCache.constFind(set);
    if (cached != m_sizeCache.constEnd() && cached->first == stamp)
        return cached->second;
    qint64 sum = 0;
    // Subfolders are not entered. The sum covers the clips, the extras and the index, and leaves
    // out symbolic links.
    QDirIterator entries(packDir(set), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QFileInfo info = entries.nextFileInfo();
        if (info.isFile() && !info.isSymLink())
            sum += info.size();
    }
    m_sizeCache.insert(set, {stamp, sum});
    return sum;
}

std::optional<QString> IoAudioStore::packText(const QString& set, const QString& name)
{
    // Only these two names are accepted, so name cannot lead to another file.
    if ((name != kReaderIndex && name != kFormsIndex) || !isInstalled(set))
        return std::nullopt;
    QFile file(packDir(set) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Bytes that are not UTF-8 become replacement characters here instead of failing the read.
    return QString::fromUtf8(file.readAll());
}

std::optional<LocalClip> IoAudioStore::localClip(const QString& set, const QString& id, const QString& format)
{
    // The id is checked before it becomes part of a path. A pack installed as "ogg" gives nothing
    // when asked for "m4a", since no file has that name.
    if (!isPackSet(set) || !isClipIdOf(set, id) || (format != u"ogg"_s && format != u"m4a"_s) || !isInstalled(set))
        return std::nullopt;
    const QString path = packDir(set) + u'/' + id + u'.' + format;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return LocalClip{path};
}

std::unique_ptr<IoAudioStore> createAudioStore(const QString& dataRoot)
{
    return std::make_unique<IoAudioStore>(dataRoot);
}

} // namespace qf
