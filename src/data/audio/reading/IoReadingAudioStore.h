#pragma once
// The reading-audio store on disk: root/set/book_chapter.mp3 and .json, written under ".part" names
// and moved into place when whole. A chapter is on the device exactly when its ".json" exists; the
// ".json" is written last, after the MP3 passed its size and digest tests, so readers never see half
// a chapter. A ".part" MP3 without its ".json" is resumed by byte range.

#include <functional>
#include <memory>
#include <optional>

#include "data/audio/reading/ReadingAudioStore.h"
#include "data/packs/PublisherMessage.h"

namespace qf {

class IoReadingAudioStore : public ReadingAudioStore
{
public:
    using MessageOf = std::function<std::optional<PublisherMessage>(const QString& set)>;

    // `root` is the reading root (data root + "/reading"); it is not created until a download.
    // `messageOf` names each set's publisher message (publisherMessageOf when empty).
    explicit IoReadingAudioStore(QString root, MessageOf messageOf = {});

    ReadingBookState bookState(const QString& set, const QString& book, const QList<qint64>& sizes) const override;
    void downloadBook(const BookDownloadRequest& request, std::function<void(Result<BookDownloadEnd>)> done) override;
    std::optional<QString> timingText(const QString& set, const QString& book, int chapter) const override;
    std::optional<QByteArray> range(const QString& set, const QString& book, int chapter, qint64 start,
                                    qint64 end) const override;
    std::optional<QByteArray> messageBytes(const QString& set) const override;
    void removeBook(const QString& set, const QString& book) override;
    void setChapterHook(std::function<void(int chapter)> hook) override;

    const QString& root() const { return m_root; }

private:
    QString m_root;
    MessageOf m_messageOf;
    std::shared_ptr<std::function<void(int)>> m_chapterHook; // shared with running downloads
};

// The store under the data root ("quillfold" folder): its "reading" folder.
std::unique_ptr<IoReadingAudioStore> createReadingAudioStore(const QString& dataRoot);

} // namespace qf
