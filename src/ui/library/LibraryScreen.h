#pragma once
// The Library: which data packs and word-audio packs are on this device, which the data site's
// catalogue offers, and the downloads, updates and removals of them. The More tab's first page
// and, while no Bible is open, the whole window. The list is rebuilt when the program's state
// notifies (the focused element keeps the focus); download progress only moves the bars.

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "data/packs/DatasetInfo.h"
#include "platform/Result.h"

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace qf {

class Chores;
class DatabaseKeeper;
class DatasetDownloads;
class EditionLabels;
class IoAudioStore;
class Library;
class Messenger;
class Openers;
class Packs;
class Reading;
class ReadingDownloads;
class Settings;
class SqlPlatform;
class StateServices;
class StorageSection;
class UserData;
struct MirrorFields;

// What the Library shows, changes and opens.
struct LibraryScreenSources
{
    Packs& packs;
    Reading& reading;
    Settings& settings;
    Chores& chores;
    const DatabaseKeeper& databases;
    const EditionLabels& labels;
    SqlPlatform& platform;
    const UserData& userData;
    ReadingDownloads& readingDownloads;
    const StateServices& texts;
    const MirrorFields& fields;
    Openers& openers;
    // The pack library; null before the start made it.
    std::function<Library*()> library;
    // The word-audio store, made on first use.
    std::function<IoAudioStore&()> audioStore;
    // Runs the recorded books through the reading downloads (downloadReadingBooks); says what
    // stops it in `messenger`.
    std::function<bool(Messenger* messenger, const QStringList& items)> downloadBooks;
    // Runs `changed` after each step of the start, while `receiver` lives; empty for a screen made
    // without the start.
    std::function<void(QObject* receiver, std::function<void()> changed)> followStart;
};

// "app.offline_ok" when Bible data is open, else "app.need_data".
QString libraryIntroKey(bool hasData);
// Whether a catalogue file name may reach the disk: a data pack name or one of the three audio
// sets' archives. Everything else is refused.
bool libraryAcceptsName(const DatasetInfo& entry);
// The audio packs of a catalogue as the setting "audio_packs_seen" keeps them, and back; a bad
// setting gives none.
QString rememberedPacksText(const QList<DatasetInfo>& audio);
QList<DatasetInfo> rememberedPacksOf(const std::optional<QString>& setting);

// The "About this Bible" dialog of an installed language (key "bible-info-box-" + lang): the
// edition's note as plain text and the link to the essay; Close or Esc closes it.
void showBibleInfo(QWidget* context, const DatabaseKeeper& databases, const StateServices& texts, const QString& lang,
                   const QString& title);

class LibraryScreen : public QWidget
{
    Q_OBJECT

public:
    // What `sources` names and `downloads` (the website packs' download progress) must outlive the
    // screen.
    LibraryScreen(LibraryScreenSources sources, DatasetDownloads& downloads, QWidget* parent = nullptr);

    // The catalogue step: takes the cached catalogue, loads one when due, reads the audio packs
    // and the unfinished downloads once; then redraws.
    void step();
    // Fetches the catalogue ("Check for updates").
    void load();
    // Places the recorded readings' running-download line and their section in the list (the
    // screen takes ownership; they stay across redraws).
    void placeReadingParts(QWidget* runLine, QWidget* section);
    const std::optional<QList<DatasetInfo>>& catalogue() const { return m_catalogue; }
    const QSet<QString>& ticks() const { return m_ticks; }
    bool loading() const { return m_loading; }

Q_SIGNALS:
    // A load ended (either way).
    void loaded();
    // A press of download-selected ended.
    void downloadsDone();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Offered
    {
        DatasetInfo entry;
        QString title;
    };
    void redraw();
    void moveBars();
    void showLanguages();
    void readAudio();
    void takeUnfinished();
    bool busy() const;
    QMap<QString, QString> installed() const;
    QList<Offered> offeredLanguages() const;
    QList<DatasetInfo> offeredAudio() const;
    // The recorded books picked that are not all on the device yet, in set and book order.
    QStringList pickedBooks() const;
    bool audioStale(const QString& set, const std::optional<DatasetInfo>& entry) const;
    QString languageTitle(const QString& code, const std::optional<DatasetInfo>& entry) const;
    void toggle(const QString& pick, bool on);
    void downloadSelected();
    void installMany(const QList<Offered>& pairs, std::function<void(bool)> done);
    void installAudio(const DatasetInfo& entry, std::function<void(bool)> done);
    void removeLanguage(const QString& name, const QString& title);
    void removeAudio(const QString& set, const QString& label);
    void say(const QString& text);
    QString failureText(const Error& error) const;
    QWidget* datasetTile(const QString& name, const QMap<QString, QString>& installed, QWidget* parent);
    QWidget* audioTile(const QString& set, QWidget* parent);
    // What the download bar shows.
    struct BarFigures
    {
        int count = 0;
        qint64 bytes = 0;
        bool offered = false;          // a language or audio pack can be ticked
        bool languagesOffered = false; // a language pack can be ticked
        bool selectAll = false;        // pick-all reads Select all
        int stopped = 0;               // books still picked after a stopped run; 0 for no line
    };
    BarFigures barFigures() const;
    // Which elements the bar has; empty when it is not shown.
    QString barShape(const BarFigures& figures) const;
    QWidget* downloadBar(QWidget* parent, const BarFigures& figures);
    // Puts the figures into the bar's elements.
    void fillBar(const BarFigures& figures);
    void redrawBar();
    // Makes the bar anew in its holder under the list; the holder hides while there is none.
    void remakeBar(const BarFigures& figures);

    LibraryScreenSources m_sources;
    DatasetDownloads& m_downloads;
    std::optional<QList<DatasetInfo>> m_catalogue;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_resumeTaken = false;
    int m_resumedCount = 0;
    QHash<QString, bool> m_audioInstalled;
    QHash<QString, QString> m_audioBuilt;
    bool m_audioRead = false;
    QSet<QString> m_ticks;
    bool m_stepping = false;

    QVBoxLayout* m_column;
    QWidget* m_list = nullptr;
    QWidget* m_barHolder = nullptr; // under the list: holds the download bar, redrawn alone on a tick
    QString m_barShape;             // the elements the bar was made with
    StorageSection* m_storage;
    QPointer<QWidget> m_runLine;
    QPointer<QWidget> m_readingSection;
    Messenger* m_messenger;
    QHash<QString, QPointer<QProgressBar>> m_bars; // by dataset name or audio pick
    QString m_barsFor;                             // the download name the bars were drawn for
};

} // namespace qf
