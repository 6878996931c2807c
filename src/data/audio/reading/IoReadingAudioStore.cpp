/*
 * Keeps recordings on disk as a timing file and an mp3 per chapter, and downloads the chapters a
 * book still lacks. The chapter's .json file marks it as finished: reading and counting rely on
 * it, and a download writes it last, once the mp3 has passed its length and checksum. A download
 * handles one chapter at a time: timing file, recording into a .part file, check on a worker, then
 * the move to the final names. A .part file left by a break or a cancel is resumed by the next
 * download.
 */
#include "data/audio/reading/IoReadingAudioStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include "data/audio/lighting/ChapterTiming.h"
#include "platform/Json.h"
#include "platform/net/SiteAddresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kTimingWaitMs = 30000;
constexpr int kRecordingHeadMs = 30000;
constexpr int kRecordingGapMs = 60000;
constexpr int kMessageWaitMs = 60000;

// Set and book names become parts of paths and addresses; the patterns keep separators and dots
// out of them.
bool validSet(const QString& set)
{
    static const QRegularExpression pattern(u"^(el|he|kjv)$"_s);
    return pattern.match(set).hasMatch();
}

bool validBook(const QString& book)
{
    static const QRegularExpression pattern(u"^[0-9a-z]{3}$"_s);
    return pattern.match(book).hasMatch();
}

bool validChapter(const QString& set, const QString& book, int chapter)
{
    return validSet(set) && validBook(book) && chapter > 0;
}

// The common stem of a chapter's files, such as root/he/gen_4; callers add .json, .mp3 or
// .mp3.part.
QString chapterBase(const QString& root, const QString& set, const QString& book, int chapter)
{
    return root + u'/' + set + u'/' + book + u'_' + QString::number(chapter);
}

// A file that does not exist counts as 0 bytes, so a download treats it like an empty partial one
// and starts at the beginning.
qint64 fileLength(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// A digest as the timing file names it: 64 hexadecimal digits, either case.
bool validDigest(const QString& digest)
{
    static const QRegularExpression pattern(u"^[0-9a-fA-F]{64}$"_s);
    return pattern.match(digest).hasMatch();
}

// The digits come out in lower case, while a given digest may use either case, so comparisons must
// ignore case.
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Streams the file; empty when it cannot be read.
QString sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty result can never equal a valid digest, so a file that cannot be read fails the
    // check like a wrong one.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// Replaces `target` with `from`; false when the move failed (both are then left as they were).
bool moveOver(const QString& from, const QString& target)
{
    // QFile::rename refuses an existing target, so the old file has to go first.
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    return QFile::rename(from, target);
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The flush counts as well: buffered bytes may fail only when they are handed to the system.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

QString decodeBody(const HttpResponse& response)
{
    static const QRegularExpression charset(u"charset\\s*=\\s*\"?([A-Za-z0-9_.:-]+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(QString::fromLatin1(response.head.header("Content-Type")));
    // A body without a charset, or with one Qt does not know, is read as UTF-8.
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(response.body);
    }
    return QString::fromUtf8(response.body);
}

Error damaged(const QString& message)
{
    // The error carries the message twice: wrapped in the failure's name, and bare.
    const QString text = u"ReadingDownloadDamaged("_s + message + u')';
    return Error{ErrorKind::DamagedDownload, text, message};
}

Error httpStatus(int status, const QString& address)
{
    return Error{ErrorKind::Network, u"HTTP "_s + QString::number(status), address};
}

// One book's download: chapter after chapter, each step waiting on the network or a worker.
class BookDownload : public std::enable_shared_from_this<BookDownload>
{
public:
    // The hook is shared with the store through a pointer to the function, so a hook set while a
    // download runs is called from its next chapter on.
    BookDownload(QString root, IoReadingAudioStore::MessageOf messageOf,
                 std::shared_ptr<std::function<void(int)>> chapterHook, BookDownloadRequest request,
                 std::function<void(Result<BookDownloadEnd>)> done)
        : m_root(std::move(root)), m_messageOf(std::move(messageOf)), m_chapterHook(std::move(chapterHook)),
          m_request(std::move(request)), m_done(std::move(done)), m_context(std::make_unique<QObject>())
    {
    }

    // The object must already be held by a shared_ptr, because even an early failure goes through
    // finish, which calls shared_from_this.
    void start();

private:
    // The state of the chapter in work; nextChapter replaces it as a whole, so nothing carries
    // over from the one before.
    struct Chapter
    {
        int number = 0;
        // The length from the request's sizes, which both the timing file and the finished
        // recording must match.
        qint64 expected = 0;
        QString timingBody;
        QString digest;
        QString mp3;
        // Bytes that came in during this run, without those a partial file already held.
        qint64 received = 0;
        // Set only while a recording is arriving; null before the head and after closing.
        std::unique_ptr<QFile> part;
    };

    QString base(int chapter) const { return chapterBase(m_root, m_request.set, m_request.book, chapter); }
    bool cancelled() const { return m_request.cancelled && m_request.cancelled(); }
    // `received` belongs to the current chapter alone and is added to the chapters finished in
    // this run.
    void progress(qint64 received)
    {
        if (m_request.progress)
            m_request.progress(m_doneBytes + received, m_total);
    }

    void fetchMessage();
    void nextChapter();
    void onTiming(Result<HttpResponse> answer);
    void fetchRecording(qint64 have);
    void checkRecording();
    void placeChapter();
    void finish(Result<BookDownloadEnd> result);
    void fail(Error error) { finish(Result<BookDownloadEnd>(std::move(error))); }

    QString m_root;
    IoReadingAudioStore::MessageOf m_messageOf;
    std::shared_ptr<std::function<void(int)>> m_chapterHook;
    BookDownloadRequest m_request;
    std::function<void(Result<BookDownloadEnd>)> m_done;
    std::unique_ptr<QObject> m_context; // receives workers' answers; dies with the download
    // Stays null until a chapter is known to be missing, so finish has to allow for that.
    std::unique_ptr<HttpClient> m_client;
    // Chapter numbers still to be fetched, in ascending order, taken from the front.
    QList<int> m_missing;
    qint64 m_total = 0;
    qint64 m_doneBytes = 0;
    Chapter m_chapter;
    // Set once by finish. Every answer that can arrive later checks it before touching the
    // download.
    bool m_over = false;
};

void BookDownload::start()
{
    if (!validSet(m_request.set) || !validBook(m_request.book)) {
        fail(Error{ErrorKind::Argument, m_request.set + u'/' + m_request.book, {}});
        return;
    }
    if (!QDir().mkpath(m_root + u'/' + m_request.set)) {
        fail(Error{ErrorKind::Io, u"the reading folder cannot be made"_s, m_root});
        return;
    }
    // The total is what is left to fetch. With sizes 1000 and 2000, chapter 1 partly there with
    // 400 bytes and chapter 2 finished, it is 600.
    for (int c = 1; c <= m_request.sizes.size(); ++c) {
        if (QFile::exists(base(c) + u".json"_s))
            continue;
        m_missing.append(c);
        m_total += m_request.sizes[c - 1] - fileLength(base(c) + u".mp3.part"_s);
    }
    progress(0);
    // Tested before the site address, so a book that is already complete succeeds without one.
    if (m_missing.isEmpty()) {
        finish(BookDownloadEnd::Complete);
        return;
    }
    if (m_request.site.isEmpty()) {
        fail(noAudioSiteError());
        return;
    }
    m_client = netClient(m_request.client);
    fetchMessage();
}

void BookDownload::fetchMessage()
{
    const std::optional<PublisherMessage> message = m_messageOf(m_request.set);
    if (!message) {
        nextChapter();
        return;
    }
    const QString file = m_root + u'/' + m_request.set + u'/' + message->fileName();
    // The length alone decides whether the message is already there. The second test matters for
    // an expected length of 0, which a file that does not exist would otherwise match.
    if (fileLength(file) == message->bytes && QFileInfo(file).isFile()) {
        nextChapter();
        return;
    }
    HttpRequest request;
    request.url = QUrl(m_request.site + message->path);
    request.headTimeoutMs = kMessageWaitMs;
    request.chunkTimeoutMs = kMessageWaitMs;
    const QString address = request.url.toString();
    // The captured pointer keeps the download alive while the request is open, as downloadBook
    // does not hold on to it.
    auto self = shared_from_this();
    m_client->fetch(request, {}, [self, message = *message, file, address](Result<HttpResponse> answer) {
        if (self->m_over)
            return;
        if (!answer) {
            self->fail(answer.error());
            return;
        }
        const HttpResponse& response = answer.value();
        if (response.head.status != 200) {
            self->fail(httpStatus(response.head.status, address));
            return;
        }
        // A message whose digest is not pinned is proved by its exact length alone.
        const bool digestFits =
            message.sha256.isEmpty() || sha256Of(response.body).compare(message.sha256, Qt::CaseInsensitive) == 0;
        if (response.body.size() != message.bytes || !digestFits) {
            self->fail(damaged(self->m_request.set + u'/' + message.fileName() + u": "_s +
                               QString::number(response.body.size()) + u" bytes or the checksum does not match"_s));
            return;
        }
        // Written under another name first, so that a write broken off halfway does not leave a
        // short file under the final one.
        if (!writeWhole(file + u".part"_s, response.body) || !moveOver(file + u".part"_s, file)) {
            self->fail(Error{ErrorKind::Io, u"the recording cannot be stored"_s, file});
            return;
        }
        self->nextChapter();
    });
}

void BookDownload::nextChapter()
{
    // Tested before the cancel, so a cancel that comes after the last chapter was placed still
    // ends as Complete.
    if (m_missing.isEmpty()) {
        finish(BookDownloadEnd::Complete);
        return;
    }
    if (cancelled()) {
        finish(BookDownloadEnd::Cancelled);
        return;
    }
    const int c = m_missing.takeFirst();
    m_chapter = Chapter{};
    m_chapter.number = c;
    // Chapters count from 1, the list of sizes from 0.
    m_chapter.expected = m_request.sizes[c - 1];
    if (m_chapterHook && *m_chapterHook)
        (*m_chapterHook)(c);

    HttpRequest request;
    request.url = QUrl(verseTimingUrl(m_request.site, m_request.set, m_request.book, c));
    request.headTimeoutMs = kTimingWaitMs;
    request.chunkTimeoutMs = kTimingWaitMs;
    auto self = shared_from_this();
    m_client->fetch(request, {}, [self, address = request.url.toString()](Result<HttpResponse> answer) {
        if (self->m_over)
            return;
        // Only a wrong status is handled here; a request that failed altogether is passed on and
        // reported by onTiming.
        if (answer && answer.value().head.status != 200) {
            self->fail(httpStatus(answer.value().head.status, address));
            return;
        }
        self->onTiming(std::move(answer));
    });
}

void BookDownload::onTiming(Result<HttpResponse> answer)
{
    if (!answer) {
        fail(answer.error());
        return;
    }
    const QString text = decodeBody(answer.value());
    const std::optional<Json> json = parseJson(text);
    if (!json || !json->is_object()) {
        fail(Error{ErrorKind::Format, u"the timing file is not a JSON object"_s,
                   m_request.set + u'/' + m_request.book + u'_' + QString::number(m_chapter.number)});
        return;
    }
    const QString name = m_request.set + u'/' + m_request.book + u'_' + QString::number(m_chapter.number);
    const std::optional<ChapterTiming> timing = ChapterTiming::parse(text);
    // The length in the timing file must agree with the one the request gave, or the recording
    // would be another than the app counts on. This is found out before any of the recording is
    // loaded.
    if (!timing || timing->bytes != m_chapter.expected) {
        fail(damaged(name + u" timing file ("_s + (timing ? QString::number(timing->bytes) : u"null"_s) +
                     u" bytes, the app expects "_s + QString::number(m_chapter.expected) + u')'));
        return;
    }
    // Without a digest a whole but wrong recording could not be told from a good one.
    const QString digest = jsonString(*json, "sha256");
    if (!validDigest(digest)) {
        fail(damaged(name + u": the timing file names no valid checksum"_s));
        return;
    }
    // Held in memory until the recording has been checked, because the .json file on disk would
    // declare the chapter finished.
    m_chapter.timingBody = text;
    m_chapter.digest = digest;
    m_chapter.mp3 = timing->mp3;

    const QString part = base(m_chapter.number) + u".mp3.part"_s;
    qint64 have = fileLength(part);
    // With 1000 bytes expected, a partial file of 400 is continued at byte 400, one of 1000 goes
    // straight to the check, and one of 1200 cannot be a beginning of this recording, so it is
    // deleted and loaded from 0.
    if (have > m_chapter.expected) {
        QFile::remove(part);
        have = 0;
    }
    if (have < m_chapter.expected)
        fetchRecording(have);
    else
        checkRecording();
}

void BookDownload::fetchRecording(qint64 have)
{
    HttpRequest request;
    request.url = QUrl(m_request.site + m_chapter.mp3);
    if (have > 0)
        request.rangeFrom = have;
    request.headTimeoutMs = kRecordingHeadMs;
    request.chunkTimeoutMs = kRecordingGapMs;
    const QString address = request.url.toString();
    const QString part = base(m_chapter.number) + u".mp3.part"_s;

    auto self = shared_from_this();
    // Has to run before the file is measured or hashed, since bytes still in the buffer would be
    // missing on disk.
    auto closePart = [self] {
        if (self->m_chapter.part) {
            self->m_chapter.part->flush();
            self->m_chapter.part->close();
            self->m_chapter.part.reset();
        }
    };
    HttpClient::Handlers handlers;
    handlers.head = [self, have, part, address](const HttpHead& head) {
        if (self->m_over)
            return;
        QIODevice::OpenMode mode;
        // A 206 is taken only if a range was asked for. A 200 brings the file from its first byte,
        // even after a range request, so the partial file is emptied; appending would double its
        // beginning.
        if (head.status == 206 && have > 0)
            mode = QIODevice::WriteOnly | QIODevice::Append;
        else if (head.status == 200)
            mode = QIODevice::WriteOnly | QIODevice::Truncate;
        else {
            self->fail(httpStatus(head.status, address));
            return;
        }
        self->m_chapter.part = std::make_unique<QFile>(part);
        if (!self->m_chapter.part->open(mode))
            self->fail(Error{ErrorKind::Io, u"the recording cannot be stored"_s, part});
    };
    handlers.chunk = [self, closePart, part](const QByteArray& bytes) {
        if (self->m_over || !self->m_chapter.part)
            return;
        // A short write, for instance on a full disk, ends the download at once instead of leaving
        // a gap in the file.
        if (self->m_chapter.part->write(bytes) != bytes.size()) {
            closePart();
            self->fail(Error{ErrorKind::Io, u"the recording cannot be stored"_s, part});
            return;
        }
        self->m_chapter.received += bytes.size();
        self->progress(self->m_chapter.received);
        // Asked after the chunk is on its way to the file, so a cancelled download keeps it for
        // the next run.
        if (self->cancelled()) {
            closePart();
            self->finish(BookDownloadEnd::Cancelled);
        }
    };
    handlers.done = [self, closePart](Status status) {
        if (self->m_over)
            return;
        // Closed before the status is looked at, so a broken connection also leaves a partial file
        // that can be continued.
        closePart();
        if (!status) {
            self->fail(status.error());
            return;
        }
        self->checkRecording();
    };
    m_client->send(request, std::move(handlers));
}

void BookDownload::checkRecording()
{
    const QString part = base(m_chapter.number) + u".mp3.part"_s;
    const qint64 length = fileLength(part);
    const QString name = m_request.set + u'/' + m_request.book + u'_' + QString::number(m_chapter.number);
    // A file that is too short stays, because the next download can continue it; one that is too
    // long is deleted.
    if (length != m_chapter.expected) {
        if (length > m_chapter.expected)
            QFile::remove(part);
        fail(damaged(name + u": "_s + QString::number(length) + u" bytes, the timing file says "_s +
                     QString::number(m_chapter.expected)));
        return;
    }
    // Hashing a whole chapter takes tens of milliseconds: off the interface thread.
    auto* watcher = new QFutureWatcher<QString>(m_context.get());
    auto self = shared_from_this();
    // The context object is the receiver, so the answer arrives on its thread and is dropped once
    // that object is gone.
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, m_context.get(), [self, watcher, part, name] {
        const QString digest = watcher->result();
        watcher->deleteLater();
        if (self->m_over)
            return;
        if (digest.compare(self->m_chapter.digest, Qt::CaseInsensitive) != 0) {
            // The file has its full length, so if it stayed, each later download would skip the
            // loading and fail here again.
            QFile::remove(part);
            self->fail(damaged(name + u": the checksum does not match"_s));
            return;
        }
        self->placeChapter();
    });
    // The worker gets a copy of the path and touches nothing of the download itself.
    watcher->setFuture(QtConcurrent::run([part] { return sha256OfFile(part); }));
}

void BookDownload::placeChapter()
{
    const QString chapter = base(m_chapter.number);
    // The order matters: the recording moves first and the .json file comes last. If it stops in
    // between, the chapter still counts as missing and is loaded again, and no .json file stands
    // without its recording.
    if (!moveOver(chapter + u".mp3.part"_s, chapter + u".mp3"_s) ||
        !writeWhole(chapter + u".json.part"_s, m_chapter.timingBody.toUtf8()) ||
        !moveOver(chapter + u".json.part"_s, chapter + u".json"_s)) {
        fail(Error{ErrorKind::Io, u"the recording cannot be stored"_s, chapter});
        return;
    }
    // Only this run's bytes are added, as the total left out what the partial file held: a chapter
    // of 1000 continued at 400 adds 600.
    m_doneBytes += m_chapter.received;
    // Zero, because the chapter's bytes are now part of the finished sum.
    progress(0);
    nextChapter();
}

void BookDownload::finish(Result<BookDownloadEnd> result)
{
    if (m_over)
        return;
    m_over = true;
    // Closing the client drops its handlers, which may hold the last reference to this download.
    const auto keep = shared_from_this();
    // Null when the download ends before its first request, for instance on a bad name or a
    // complete book.
    if (m_client) {
        m_client->close();
        // Deleted later because one of the client's own handlers may be what is running now.
        m_client.release()->deleteLater();
    }
    // Later: a worker's answer may be what is finishing now.
    m_context.release()->deleteLater();
    // Called last, when the client is closed and the download is marked as over.
    auto done = std::move(m_done);
    if (done)
        done(std::move(result));
}

} // namespace

// Without a lookup of its own the store uses publisherMessageOf, so m_messageOf can be called
// without a test.
IoReadingAudioStore::IoReadingAudioStore(QString root, MessageOf messageOf)
    : m_root(std::move(root)), m_messageOf(messageOf ? std::move(messageOf) : MessageOf(publisherMessageOf)),
      m_chapterHook(std::make_shared<std::function<void(int)>>())
{
}

// Finished chapters count with their listed size, partial ones with their length on disk. Sizes
// 1000 and 2000, the first finished and the second at 500 bytes, give 2 chapters, 1 present and
// 1500 bytes.
ReadingBookState IoReadingAudioStore::bookState(const QString& set, const QString& book,
                                                const QList<qint64>& sizes) const
{
    ReadingBookState state;
    state.chapters = int(sizes.size());
    for (int c = 1; c <= sizes.size(); ++c) {
        const QString base = chapterBase(m_root, set, book, c);
        if (QFile::exists(base + u".json"_s)) {
            ++state.have;
            state.bytes += sizes[c - 1];
        } else {
            state.bytes += fileLength(base + u".mp3.part"_s);
        }
    }
    return state;
}

void IoReadingAudioStore::downloadBook(const BookDownloadRequest& request,
                                       std::function<void(Result<BookDownloadEnd>)> done)
{
    // The download gets its own copies of the root, the lookup and the request, and lives on
    // through its pending handlers, so it does not depend on the store.
    auto download = std::make_shared<BookDownload>(m_root, m_messageOf, m_chapterHook, request, std::move(done));
    download->start();
}

std::optional<QString> IoReadingAudioStore::timingText(const QString& set, const QString& book, int chapter) const
{
    if (!validChapter(set, book, chapter))
        return std::nullopt;
    QFile file(chapterBase(m_root, set, book, chapter) + u".json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Files are stored as UTF-8 whatever charset the server sent, so no other decoding is needed.
    return QString::fromUtf8(file.readAll());
}

std::optional<QByteArray> IoReadingAudioStore::range(const QString& set, const QString& book, int chapter, qint64 start,
                                                     qint64 end) const
{
    // The end is exclusive, so a range with equal ends is empty and refused.
    if (!validChapter(set, book, chapter) || start < 0 || start >= end)
        return std::nullopt;
    const QString base = chapterBase(m_root, set, book, chapter);
    // An mp3 can lie there without its .json file if the placing broke off; such a chapter is not
    // played.
    if (!QFile::exists(base + u".json"_s))
        return std::nullopt;
    QFile file(base + u".mp3"_s);
    // A range beyond the end of the file is refused as a whole, not cut down to what is there.
    if (!file.open(QIODevice::ReadOnly) || end > file.size() || !file.seek(start))
        return std::nullopt;
    QByteArray bytes = file.read(end - start);
    if (bytes.size() != end - start)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> IoReadingAudioStore::messageBytes(const QString& set) const
{
    const std::optional<PublisherMessage> message = m_messageOf(set);
    // The set name is tested before it becomes part of a path.
    if (!message || !validSet(set))
        return std::nullopt;
    QFile file(m_root + u'/' + set + u'/' + message->fileName());
    // A message of another length than expected is treated as not there, the same test a download
    // uses to decide whether to load it again.
    if (!file.open(QIODevice::ReadOnly) || file.size() != message->bytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.size() != message->bytes)
        return std::nullopt;
    return bytes;
}

void IoReadingAudioStore::removeBook(const QString& set, const QString& book)
{
    const QDir folder(m_root + u'/' + set);
    // Both names have to pass before anything is deleted; the folder object above only holds a
    // path.
    if (!validSet(set) || !validBook(book) || !folder.exists())
        return;
    // The prefix takes in finished and partial files alike, so "gen_" covers gen_4.json, gen_4.mp3
    // and gen_4.mp3.part.
    const QString prefix = book + u'_';
    // The message belongs to the whole set, so it goes only with the last book. Names that begin
    // with an underscore do not count as a book; one other file, even a partial one, keeps the
    // message.
    bool otherBookLeft = false;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith(prefix))
            QFile::remove(folder.filePath(name));
        else if (!name.startsWith(u'_'))
            otherBookLeft = true;
    }
    const std::optional<PublisherMessage> message = m_messageOf(set);
    if (message && !otherBookLeft)
        QFile::remove(folder.filePath(message->fileName()));
}

// Assigns through the shared pointer instead of replacing it, which is how downloads already
// running see the new hook. An empty function turns it off.
void IoReadingAudioStore::setChapterHook(std::function<void(int chapter)> hook)
{
    *m_chapterHook = std::move(hook);
}

std::unique_ptr<IoReadingAudioStore> createReadingAudioStore(const QString& dataRoot)
{
    return std::make_unique<IoReadingAudioStore>(dataRoot + u"/reading"_s);
}

} // namespace qf
