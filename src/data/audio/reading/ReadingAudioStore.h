#pragma once
// The store of recorded chapters downloaded for listening without a connection, as its callers
// know it: the download queue downloads, reports and removes books; the verse player reads the
// timing text, byte ranges and the publisher message. Local reads are synchronous; a download runs
// on the interface thread through the network and calls back once.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/Result.h"
#include "platform/net/HttpClient.h"

namespace qf {

// What of one recorded book is on the device.
struct ReadingBookState
{
    int chapters = 0; // length of the book's size list
    int have = 0;     // chapters whose timing file is on the device
    qint64 bytes = 0; // on the device, part files included

    bool complete() const { return chapters >= 1 && have == chapters; }

    friend bool operator==(const ReadingBookState&, const ReadingBookState&) = default;
};

// How a download that did not fail ended.
enum class BookDownloadEnd
{
    Complete,
    Cancelled, // the cancel test answered true; what arrived stays for a resume
};

struct BookDownloadRequest
{
    QString site; // the audio site's base address; every address starts with it
    QString set;
    QString book;
    QList<qint64> sizes;                                     // entry c - 1: bytes of chapter c's MP3
    HttpClientFactory client;                                // empty: an Offline-aware client
    std::function<void(qint64 done, qint64 total)> progress; // may be empty
    std::function<bool()> cancelled;                         // may be empty
};

class ReadingAudioStore
{
public:
    virtual ~ReadingAudioStore() = default;

    // No name check; a size list of n gives n chapters.
    virtual ReadingBookState bookState(const QString& set, const QString& book, const QList<qint64>& sizes) const = 0;
    // Fetches every chapter that is not on the device. Failures: Argument (set + "/" + book) for a
    // bad set or book, before the disk is touched; NoSite without a site; Offline while Offline is
    // on; Network for no connection, a time-out or a status ("HTTP " + status, the address as
    // detail); DamagedDownload with the message saying which file and what was wrong; Format for a
    // timing body that is not a JSON object; Io when a file cannot be written.
    virtual void downloadBook(const BookDownloadRequest& request,
                              std::function<void(Result<BookDownloadEnd>)> done) = 0;
    // The chapter's timing text, or nothing for a bad name or a chapter not on the device.
    virtual std::optional<QString> timingText(const QString& set, const QString& book, int chapter) const = 0;
    // Bytes start..end-1 of a chapter on the device, or nothing (bad name or range, not there, too
    // short, unreadable).
    virtual std::optional<QByteArray> range(const QString& set, const QString& book, int chapter, qint64 start,
                                            qint64 end) const = 0;
    // The whole stored publisher message of a set, or nothing unless it is there at its exact size.
    virtual std::optional<QByteArray> messageBytes(const QString& set) const = 0;
    // Deletes the book's files, and the set's message once no other book is left.
    virtual void removeBook(const QString& set, const QString& book) = 0;
    // Called with each chapter number as its download starts; empty to clear.
    virtual void setChapterHook(std::function<void(int chapter)> hook) = 0;
};

} // namespace qf
