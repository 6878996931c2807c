#pragma once
// The part of the library where recorded readings are downloaded or removed book by book: one
// group per reading set with a row per book, picks for the library's common download, a download
// and a remove action per book and the running book's progress. Also the one entry that starts
// recorded-book downloads and the texts of download failures.

#include <map>
#include <memory>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/Result.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace qf {

class DatabaseKeeper;
class DatasetDownloads;
class Messenger;
class Packs;
class Reading;
class ReadingAudioStore;
class ReadingDownloads;
class StateServices;
class StoreRefused;
struct MirrorFields;

// Runs the books through the downloads; false when Offline is on, no audio site is set (both said
// by the messenger, which may be null) or a book failed. A model busy with another run answers true.
bool downloadReadingBooks(const StateServices& texts, const MirrorFields& fields, ReadingDownloads& downloads,
                          ReadingAudioStore& store, Messenger* messenger, const QStringList& items);
// What a failed download says.
QString downloadFailureText(const StateServices& state, const Error& error, bool damaged = false);
// The text of a store that did not keep a download (a write that failed here); empty otherwise.
QString storeRefusedText(const StateServices& state, const Error& error);
QString storeRefusedText(const StateServices& state, const StoreRefused& refused);
// The book's name for an item ("el/mat"): the primary edition's, else the first open one's, else
// the code in capitals.
QString readingBookName(const DatabaseKeeper& databases, const Reading& reading, const QString& primary,
                        const QString& item);

// What the section shows and changes.
struct ReadingAudioSources
{
    const StateServices& texts;
    const MirrorFields& fields;
    const DatabaseKeeper& databases;
    Reading& reading;
    Packs& packs;
    ReadingDownloads& downloads;
    // The website packs' downloads, which hold the readings' back while they run.
    DatasetDownloads& packDownloads;
    ReadingAudioStore& store;
};

class ReadingAudioSection : public QWidget
{
    Q_OBJECT

public:
    explicit ReadingAudioSection(const ReadingAudioSources& sources, QWidget* parent = nullptr);
    ~ReadingAudioSection() override;

    // Shows the models' state in place; the rows keep their focus.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Book;
    struct Group;

    void addGroup(const QString& set, const QString& titleKey);
    void expand(Group& group);
    void refreshGroup(Group& group, bool busy);
    void refreshBook(Book& book, bool busy);
    void askRemove(const QString& item);

    const StateServices& m_texts;
    const MirrorFields& m_fields;
    const DatabaseKeeper& m_databases;
    Reading& m_reading;
    ReadingDownloads& m_downloads;
    DatasetDownloads& m_packDownloads;
    ReadingAudioStore& m_store;
    QVBoxLayout* m_column;
    std::map<QString, std::unique_ptr<Group>> m_groups;
    bool m_refreshed = false;
};

} // namespace qf
