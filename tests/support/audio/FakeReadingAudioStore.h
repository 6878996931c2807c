#pragma once
// A reading-audio store in memory for tests: chapters put in by the test, a count of reads, a number
// of range reads that find nothing first, and downloads that wait for the test to end them.

#include <map>

#include <QList>

#include "data/audio/reading/ReadingAudioStore.h"

namespace qf::test {

class FakeReadingAudioStore : public ReadingAudioStore
{
public:
    struct Download
    {
        BookDownloadRequest request;
        std::function<void(Result<BookDownloadEnd>)> done;
    };

    // set + "/" + book + "_" + chapter
    void putChapter(const QString& name, const QByteArray& timing, const QByteArray& mp3);

    ReadingBookState bookState(const QString& set, const QString& book, const QList<qint64>& sizes) const override;
    void downloadBook(const BookDownloadRequest& request, std::function<void(Result<BookDownloadEnd>)> done) override;
    std::optional<QString> timingText(const QString& set, const QString& book, int chapter) const override;
    std::optional<QByteArray> range(const QString& set, const QString& book, int chapter, qint64 start,
                                    qint64 end) const override;
    std::optional<QByteArray> messageBytes(const QString& set) const override;
    void removeBook(const QString& set, const QString& book) override;
    void setChapterHook(std::function<void(int chapter)> hook) override { chapterHook = std::move(hook); }

    // Ends the oldest waiting download.
    void finishDownload(Result<BookDownloadEnd> result);

    std::map<QString, QByteArray> timings;
    std::map<QString, QByteArray> recordings;
    std::map<QString, int> complete; // item -> chapters on the device
    mutable int rangeReads = 0;
    mutable int missesLeft = 0; // range reads that find nothing before the real answer
    QList<Download> downloads;
    QStringList removed;
    std::function<void(int)> chapterHook;
};

} // namespace qf::test
