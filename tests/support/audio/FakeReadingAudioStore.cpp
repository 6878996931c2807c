/*
 * Answers the reading-audio calls from maps that the test fills. Timings and recordings are keyed
 * by chapter through nameOf(), while `complete` is keyed by set and book, so putting in a chapter
 * does not make its book count as downloaded. Downloads queue up until finishDownload() ends them,
 * oldest first.
 */
#include "support/audio/FakeReadingAudioStore.h"

namespace qf::test {

namespace {

QString nameOf(const QString& set, const QString& book, int chapter)
{
    return set + u'/' + book + u'_' + QString::number(chapter);
}

} // namespace

void FakeReadingAudioStore::putChapter(const QString& name, const QByteArray& timing, const QByteArray& mp3)
{
    timings[name] = timing;
    recordings[name] = mp3;
}

ReadingBookState FakeReadingAudioStore::bookState(const QString& set, const QString& book,
                                                  const QList<qint64>& sizes) const
{
    const auto found = complete.find(set + u'/' + book);
    const int have = found != complete.end() ? found->second : 0;
    qint64 bytes = 0;
    // Chapters count as present from the first on: sizes 10, 20, 30 with 2 complete give 30 bytes.
    for (int c = 0; c < have && c < sizes.size(); ++c)
        bytes += sizes[c];
    return ReadingBookState{int(sizes.size()), have, bytes};
}

void FakeReadingAudioStore::downloadBook(const BookDownloadRequest& request,
                                         std::function<void(Result<BookDownloadEnd>)> done)
{
    downloads.append(Download{request, std::move(done)});
}

void FakeReadingAudioStore::finishDownload(Result<BookDownloadEnd> result)
{
    if (downloads.isEmpty())
        return;
    // Taken off the list before its callback runs, so the callback may start another download.
    Download download = downloads.takeFirst();
    // Recorded before the callback, so that bookState() called from it already shows the book;
    // other results leave the count as it was.
    if (result && result.value() == BookDownloadEnd::Complete)
        complete[download.request.set + u'/' + download.request.book] = int(download.request.sizes.size());
    download.done(std::move(result));
}

std::optional<QString> FakeReadingAudioStore::timingText(const QString& set, const QString& book, int chapter) const
{
    const auto found = timings.find(nameOf(set, book, chapter));
    if (found == timings.end())
        return std::nullopt;
    return QString::fromUtf8(found->second);
}

std::optional<QByteArray> FakeReadingAudioStore::range(const QString& set, const QString& book, int chapter,
                                                       qint64 start, qint64 end) const
{
    ++rangeReads;
    // A forced miss is used up by any read, even of an unknown chapter.
    if (missesLeft > 0) {
        --missesLeft;
        return std::nullopt;
    }
    const auto found = recordings.find(nameOf(set, book, chapter));
    // `end` is exclusive, and a range past the end finds nothing rather than a shortened piece.
    if (found == recordings.end() || start < 0 || start >= end || end > found->second.size())
        return std::nullopt;
    return found->second.mid(start, end - start);
}

std::optional<QByteArray> FakeReadingAudioStore::messageBytes(const QString&) const
{
    return std::nullopt;
}

void FakeReadingAudioStore::removeBook(const QString& set, const QString& book)
{
    removed.append(set + u'/' + book);
    // Only the count goes; timings and recordings stay readable.
    complete.erase(set + u'/' + book);
}

} // namespace qf::test
