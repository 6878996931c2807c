#pragma once
// The Library's closed-by-default entry "Space on this device" (key "storage-section"): opened,
// it measures what the program keeps here (every data pack, the word-audio packs, the recorded
// readings, the user's own database) and lists each with its size and the total, and lets the
// user remove a language pack or an audio pack after a confirmation. Sizes are measured at each
// opening and after each removal; only the newest measurement shows.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class IoAudioStore;
class LeadingIconLink;
class Packs;
class ReadingDownloads;
class SqlPlatform;
class StateServices;
class UserData;
struct DatasetInfo;

// What the section measures and removes.
struct StorageSources
{
    const DatabaseKeeper& databases;
    SqlPlatform& platform;
    const EditionLabels& labels;
    const ReadingDownloads& readingDownloads;
    const UserData& userData;
    Packs& packs;
    const StateServices& texts;
    // The word-audio store, made on first use.
    std::function<IoAudioStore&()> audioStore;
};

struct StorageLine
{
    QString id;                  // "core.sqlite", a language pack's file name, "audio:" + set, "reading" or "user"
    QString label;               // the line's title
    std::optional<qint64> bytes; // none when no size was found
    bool removable = false;
    bool operator==(const StorageLine&) const = default;
};

// A word-audio set's size as the catalogue (or the remembered packs) lists it; none when neither.
using ListedBytes = std::function<std::optional<qint64>(const QString& set)>;

// The "bytes" of the first "m4a" pack of the set in the catalogue's audio packs, else in the
// remembered packs, else none.
std::optional<qint64> listedAudioBytes(const QList<DatasetInfo>& catalogue, const QList<DatasetInfo>& remembered,
                                       const QString& set);
// Everything kept on the device, in the order the section lists it. Never fails: a size that
// cannot be read is none.
QList<StorageLine> measureStorage(const StorageSources& sources, const ListedBytes& listed);
// Whether the section may remove the item of a line id: one of the three word-audio sets, or a
// language pack file ("lang_" + two or three lower-case letters + ".sqlite").
bool storageRemovable(const QString& id);

class StorageSection : public QWidget
{
    Q_OBJECT

public:
    // What `sources` names must outlive the section; `onRemoved` runs after an audio pack removal
    // (done or not).
    StorageSection(StorageSources sources, std::function<void()> onRemoved, QWidget* parent = nullptr);

    // While a download runs, every remove button is disabled.
    void setBusy(bool busy);
    void setListedBytes(ListedBytes listed);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    // The lines shown; none before the first measurement ended.
    const std::optional<QList<StorageLine>>& lines() const { return m_lines; }

Q_SIGNALS:
    // A measurement was shown.
    void measured();

private:
    void measure();
    void show(const QList<StorageLine>& lines);
    void remove(const StorageLine& line);
    void removed(bool ok);

    StorageSources m_sources;
    std::function<void()> m_onRemoved;
    ListedBytes m_listed;
    bool m_busy = false;
    bool m_open = false;
    int m_generation = 0;
    std::optional<QList<StorageLine>> m_lines;

    LeadingIconLink* m_header;
    QLabel* m_total;
    QWidget* m_body;
    QVBoxLayout* m_rows;
};

} // namespace qf
