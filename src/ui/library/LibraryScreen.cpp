/*
 * Shows what is installed and what the data site offers, and runs the downloads and removals.
 * Showing the page or a followed change leads to step(), which takes the known catalogue or asks
 * load() for one, and then to redraw(), which rebuilds the list from the current state. Ticks and
 * book picks feed the figures of the download bar, and downloadSelected() works through languages,
 * audio packs and books one after the other. busy() holds back a second download while one runs.
 * Network answers may arrive after the page has gone, so the callbacks test a QPointer before they
 * touch it.
 */
#include "ui/library/LibraryScreen.h"

#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/reading/ReadingDownloads.h"
#include "data/audio/reading/RecordingBooks.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/packs/Library.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "platform/ErrorReport.h"
#include "platform/Guarded.h"
#include "platform/Json.h"
#include "platform/StoreRefused.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/host/SmallServices.h"
#include "platform/net/NetGate.h"
#include "state/StateServices.h"
#include "state/chores/Chores.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/texts/OfflineTexts.h"
#include "ui/audio/ReadingAudioSection.h"
#include "ui/firstrun/FirstRunWaitingLine.h"
#include "ui/info/InfoIcons.h"
#include "ui/info/InfoPage.h"
#include "ui/info/WhyOldBiblesLink.h"
#include "ui/info/WhyOldBiblesScreen.h"
#include "ui/library/RemoveDialog.h"
#include "ui/library/StorageSection.h"
#include "ui/library/TickBox.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/tiles/RoomyTile.h"
#include "ui/widgets/controls/ClearedLayout.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/controls/WheelGuard.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The order here is the order of the audio rows and of the audio downloads. libraryAcceptsName()
// also turns down an audio pack whose set is not in this list.
const QStringList& audioSets()
{
    static const QStringList sets{u"strongs"_s, u"modern"_s, u"reader"_s};
    return sets;
}

// Audio picks share m_ticks and the download name with dataset file names. The prefix, as in
// "audio:modern", keeps the two kinds apart.
QString audioPick(const QString& set)
{
    return u"audio:"_s + set;
}

QString audioLabelKey(const QString& set)
{
    if (set == u"strongs"_s)
        return u"app.audio_pack_strongs"_s;
    if (set == u"modern"_s)
        return u"app.audio_pack_modern"_s;
    return u"app.audio_reader"_s;
}

// The size to download is the packed one. An entry without a packed size of at least 1 counts with
// its plain size.
qint64 packedSize(const DatasetInfo& entry)
{
    return entry.gzBytes >= 1 ? entry.gzBytes : entry.bytes;
}

// Cuts the 5 characters of "lang_" and the 7 of ".sqlite": "lang_en.sqlite" has 14 characters,
// which leaves 2, "en". The name must have that shape, so callers handle "core.sqlite" before they
// come here.
QString langCode(const QString& name)
{
    return name.mid(5, name.size() - 5 - 7);
}

QLabel* plain(const QString& text, QWidget* parent, bool small = false)
{
    QLabel* label = infoLabel(text, small ? InfoStyle::BodyMedium : InfoStyle::BodyLarge, parent);
    if (small)
        followParentFont(label, 0.9);
    return label;
}

// The mark of a row that takes no tick: installed, or still to download.
QLabel* installedMark(bool installed, const ThemeColors& colors)
{
    auto* icon = new QLabel;
    icon->setPixmap(
        infoIcon(installed ? InfoIcon::Check : InfoIcon::Download, installed ? colors.primary : colors.outline, 24)
            .pixmap(24, 24));
    return icon;
}

} // namespace

QString libraryIntroKey(bool hasData)
{
    return hasData ? u"app.offline_ok"_s : u"app.need_data"_s;
}

bool libraryAcceptsName(const DatasetInfo& entry)
{
    // Besides the core only language codes of two or three small letters pass: "lang_en.sqlite"
    // does, "lang_EN.sqlite" does not. These names become files on disk, so a new naming scheme
    // has to be admitted here first.
    static const QRegularExpression pack(u"^(core|lang_[a-z]{2,3})\\.sqlite$"_s);
    if (entry.kind == DatasetKind::Audio)
        return entry.set && audioSets().contains(*entry.set) && isPlainFileName(entry.name);
    // An empty packed name is allowed, as not every entry has a packed form; one that is given
    // must be a plain file name too.
    return pack.match(entry.name).hasMatch() && (entry.gz.isEmpty() || isPlainFileName(entry.gz));
}

// Writes the audio packs as a JSON list for the AudioPacksSeen setting, so that they can still be
// shown offline. rememberedPacksOf() reads the list back through DatasetInfo::fromJson(), so the
// field names must stay the ones read there.
QString rememberedPacksText(const QList<DatasetInfo>& audio)
{
    Json list = Json::array();
    for (const DatasetInfo& pack : audio) {
        Json item = {{"name", toStd(pack.name)},
                     {"kind", toStd(datasetKindText(DatasetKind::Audio))},
                     {"set", toStd(pack.set.value_or(QString()))},
                     {"format", toStd(pack.format.value_or(QString()))},
                     {"bytes", pack.bytes},
                     {"built_at", toStd(pack.builtAt)},
                     {"sha256", toStd(pack.sha256)}};
        if (pack.credit && !pack.credit->isEmpty())
            item["credit"] = toStd(*pack.credit);
        list.push_back(item);
    }
    return QString::fromStdString(list.dump());
}

// Reads the remembered list as a whole or not at all: text that is no list, or a single entry that
// cannot be read, gives an empty result. Callers then act as if nothing had been remembered.
QList<DatasetInfo> rememberedPacksOf(const std::optional<QString>& setting)
{
    QList<DatasetInfo> packs;
    if (!setting || setting->isEmpty())
        return packs;
    try {
        const std::optional<Json> list = parseJson(setting->toUtf8());
        if (!list || !list->is_array())
            return {};
        for (const Json& item : *list) {
            Result<DatasetInfo> pack = DatasetInfo::fromJson(item);
            if (!pack)
                return {};
            packs.append(*pack);
        }
    } catch (...) {
        return {};
    }
    return packs;
}

LibraryScreen::LibraryScreen(LibraryScreenSources sources, DatasetDownloads& downloads, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_downloads(downloads), m_column(nullptr), m_storage(nullptr),
      m_messenger(nullptr)
{
    setObjectName(u"library-screen"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, spacing::start);
    m_column->setSpacing(spacing::small);
    m_column->addWidget(new FirstRunWaitingLine(m_sources.packs, m_sources.labels, m_sources.texts, content));
    const StorageSources storage{.databases = m_sources.databases,
                                 .platform = m_sources.platform,
                                 .labels = m_sources.labels,
                                 .readingDownloads = m_sources.readingDownloads,
                                 .userData = m_sources.userData,
                                 .packs = m_sources.packs,
                                 .texts = m_sources.texts,
                                 .audioStore = m_sources.audioStore};
    // The storage section can change the audio files itself; this callback lets the page read the
    // store again and redraw its rows.
    m_storage = new StorageSection(
        storage, [this] { readAudio(); }, content);
    // The catalogue is looked up at each call, not captured, because the library and its packs may
    // change while the page lives. Without a library the remembered packs alone can give the size.
    m_storage->setListedBytes([this](const QString& set) -> std::optional<qint64> {
        const QList<DatasetInfo> catalogue =
            m_sources.library() ? m_sources.library()->audioPacks() : QList<DatasetInfo>();
        return listedAudioBytes(catalogue, rememberedPacksOf(m_sources.settings.setting(Setting::AudioPacksSeen)), set);
    });
    QScrollArea* list = infoScroll(new ReadingWidth(content), u"library-list"_s, this);
    page->addWidget(list, 1);
    // The download bar stands under the list, so that its coming and going never moves the row
    // the reader is ticking.
    m_barHolder = new QWidget;
    auto* barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(0, spacing::small, 0, spacing::small);
    auto* foot = new ReadingWidth(m_barHolder, this);
    foot->followViewportOf(list);
    page->addWidget(foot);
    // The foot starts hidden; remakeBar() shows it once there is a bar to hold.
    foot->hide();
    m_messenger = new Messenger(this);

    // A hidden page ignores these changes and catches up in showEvent(), which runs step() in any
    // case.
    const auto follow = [this] {
        if (isVisible())
            step();
    };
    connect(&m_sources.packs, &Packs::packsChanged, this, follow);
    connect(&m_sources.reading, &Reading::languagesChanged, this, follow);
    if (m_sources.followStart)
        m_sources.followStart(this, follow);
    // Of the settings only these three lead to a new step; other changes leave the list alone.
    connect(&m_sources.settings, &Settings::settingChanged, this, [follow](Setting key) {
        if (key == Setting::OfflineMode || key == Setting::DataBase || key == Setting::KeepLangsOpen)
            follow();
    });
    // The two download models are followed differently. A change in the dataset downloads goes to
    // moveBars(), which rebuilds the list only when another download has become the current one,
    // while a change in the recorded books redraws at once.
    connect(&m_downloads, &DatasetDownloads::changed, this, &LibraryScreen::moveBars);
    connect(&m_sources.readingDownloads, &ReadingDownloads::changed, this, &LibraryScreen::redraw);
}

void LibraryScreen::placeReadingParts(QWidget* runLine, QWidget* section)
{
    // Held by the storage section's parent until the list takes them in.
    for (QWidget* part : {runLine, section})
        if (part)
            part->setParent(m_storage->parentWidget());
    // Either part may be null. Both outlive the rebuilds: redraw() puts the same widgets into each
    // new list instead of making them anew.
    m_runLine = runLine;
    m_readingSection = section;
    redraw();
}

void LibraryScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Packs whose files have gone are dropped before step(), so that the list drawn from it does
    // not offer them as installed.
    guarded(u"library packs on disk"_s, [this] { m_sources.packs.dropVanishedPacks(); });
    step();
}

void LibraryScreen::keyPressEvent(QKeyEvent* event)
{
    // F5 asks the site again unless a load or a download is running. The key counts as handled
    // either way and is not passed on.
    if (event->key() == Qt::Key_F5) {
        if (!m_loading && !busy())
            load();
        return;
    }
    // Buttons outside dialogs press with Space only; Enter presses them here too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // Tick boxes are left out, so Enter on one goes on to the default handling. The ancestor
        // test keeps the key from pressing a button outside this page.
        if (button && !qobject_cast<QCheckBox*>(button) && button->isEnabled() && isAncestorOf(button)) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void LibraryScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Icons and filled buttons carry the theme's colours: a new theme draws them anew.
    if (event->type() == QEvent::PaletteChange && m_list)
        redraw();
}

// True while a dataset or audio pack is under its own name in the download model, or a recorded
// book is being fetched. Rows, bar and installAudio() all use it to keep to one download at a
// time.
bool LibraryScreen::busy() const
{
    return !m_downloads.name().isEmpty() || m_sources.readingDownloads.current().has_value();
}

// Brings the page up to date: finds a catalogue, reads the audio store once, takes over unfinished
// downloads once, then redraws. The m_stepping flag stops a signal raised on the way from starting
// a second step. It also makes redraw() return early, so load() and readAudio() cause one rebuild
// at the end instead of several.
void LibraryScreen::step()
{
    if (m_stepping)
        return;
    m_stepping = true;
    guarded(u"library step"_s, [this] {
        // A catalogue already held by Chores is used first, which spares a request to the site.
        if (!m_catalogue)
            m_catalogue = m_sources.chores.siteDatasets();
        // A remembered error stops further automatic tries; otherwise each followed change would
        // ask the site again. The reader can still ask with F5 or the buttons, since load() clears
        // the error.
        if (!m_catalogue && !m_error && !m_loading && !m_sources.fields.offline) {
            // With Bibles already installed the site is asked on the page's own accord only when
            // takeDailyCheck() grants it. With no data there is nothing to read, so the list is
            // fetched straight away.
            if (m_sources.databases.hasData()) {
                if (m_sources.chores.takeDailyCheck()) {
                    load();
                    m_sources.chores.askAppVersion();
                }
            } else {
                load();
            }
        }
        if (!m_audioRead) {
            // Set before the reading, so that readAudio() runs here once for this page. Later
            // readings come from installs, removals and the storage section.
            m_audioRead = true;
            readAudio();
        }
        if (!m_resumeTaken)
            takeUnfinished();
    });
    m_stepping = false;
    redraw();
}

// Turns the downloads left over from an interrupted run back into ticks; nothing starts until the
// reader presses the download button. The names have the form that m_ticks uses, such as
// "audio:strongs", so they can be inserted as they are.
void LibraryScreen::takeUnfinished()
{
    // Marked as taken even when a running download makes the method leave early. The stored list
    // is then kept as it was, and this page does not try again.
    m_resumeTaken = true;
    const QStringList queue = m_sources.packs.unfinishedDownloads();
    if (queue.isEmpty() || busy())
        return;
    for (const QString& name : queue)
        m_ticks.insert(name);
    // Kept for the line in redraw() that tells how many downloads were taken up again.
    m_resumedCount = int(queue.size());
    m_sources.packs.clearUnfinishedDownloads();
}

// Asks the site for its list of datasets and hands the answer to the page, to Chores and to the
// settings. Without a library it returns at once, leaving the state as it was and emitting
// nothing.
void LibraryScreen::load()
{
    Library* library = m_sources.library();
    if (!library)
        return;
    guarded(u"library packs on disk"_s, [this] { m_sources.packs.dropVanishedPacks(); });
    m_loading = true;
    m_error.reset();
    redraw();
    // Settings, Chores and the library are captured on their own, so the answer can still be
    // stored for the program when the page has gone. Only the lines behind a test of self need the
    // page.
    QPointer<LibraryScreen> self(this);
    Settings* settings = &m_sources.settings;
    Chores* chores = &m_sources.chores;
    library->fetchManifest(this, [self, settings, chores, library](Result<QList<DatasetInfo>> fetched) {
        if (fetched) {
            // Names that would reach the disk are checked first.
            QList<DatasetInfo> accepted;
            // Entries that are turned down disappear here, so neither Chores nor the rows of this
            // page see them.
            for (const DatasetInfo& entry : *fetched)
                if (libraryAcceptsName(entry))
                    accepted.append(entry);
            try {
                settings->setSetting(Setting::AudioPacksSeen, rememberedPacksText(library->audioPacks()));
            } catch (...) {
                // Remembering is a help only.
            }
            chores->setSiteDatasets(accepted);
            chores->noteContact(true);
            if (self)
                self->m_catalogue = accepted;
        } else {
            const Error& error = fetched.error();
            // A site that says the program is too old has answered, so this counts as a contact
            // although no list came.
            if (error.kind == ErrorKind::AppTooOld) {
                chores->noteContact(true);
                if (self)
                    self->m_error = u"app.app_too_old"_s;
            } else {
                // The error is kept as a text key where it has one, else as its description.
                // redraw() compares it with the keys it knows and shows a general line for the
                // rest, so a description is not shown to the reader.
                if (self)
                    self->m_error = error.key.isEmpty() ? error.toString() : error.key;
                // Offline mode and a missing site address say nothing about whether the site
                // works. They are neither noted as a failed contact nor reported.
                if (error.kind != ErrorKind::Offline && error.kind != ErrorKind::NoSite) {
                    chores->noteContact(false);
                    reportError(failureKind(error.kind), error.toString(), u"library manifest"_s);
                }
            }
        }
        if (self) {
            // Cleared before the redraw, which would otherwise still draw the spinner and disabled
            // buttons. The loaded signal follows on success and on failure alike, and
            // showLanguages() relies on that.
            self->m_loading = false;
            self->redraw();
            Q_EMIT self->loaded();
        }
    });
}

void LibraryScreen::showLanguages()
{
    QPointer<LibraryScreen> self(this);
    // Connected before load() is called, so that an answer given at once is not missed. Being
    // single-shot, the handler speaks for this one press and not for later loads.
    connect(
        this, &LibraryScreen::loaded, this,
        [this] {
            // A list that arrived needs no message, and in offline mode the page already carries
            // its own banner.
            if (m_catalogue || !m_error || m_sources.fields.offline)
                return;
            const bool hasData = m_sources.databases.hasData();
            const QString key = *m_error == u"app.app_too_old"_s ? *m_error
                                : hasData                        ? u"app.no_list"_s
                                                                 : u"app.no_list_first"_s;
            MessengerNote note;
            note.text = m_sources.texts.t(key);
            note.key = u"show-languages-failed"_s;
            m_messenger->post(note);
        },
        Qt::SingleShotConnection);
    load();
}

// Copies the state of the audio store into m_audioInstalled and m_audioBuilt, which the rows and
// offers read instead of the store. It must run after anything that changes the files, or the page
// goes on showing the old state.
void LibraryScreen::readAudio()
{
    IoAudioStore& store = m_sources.audioStore();
    for (const QString& set : audioSets()) {
        const bool installed = store.isInstalled(set);
        m_audioInstalled[set] = installed;
        const std::optional<QString> built = installed ? store.builtAt(set) : std::nullopt;
        // The date is removed when the pack has gone or has none. Otherwise the date of an earlier
        // install would stay and audioStale() would compare with it.
        if (built)
            m_audioBuilt[set] = *built;
        else
            m_audioBuilt.remove(set);
    }
    redraw();
}

// Maps the file name of each installed dataset to its build date. An open database gives its own
// date; one not opened falls back to the record kept by Packs. The date may therefore be empty
// while the name is present, so callers test for the name to learn whether a dataset is installed.
QMap<QString, QString> LibraryScreen::installed() const
{
    QMap<QString, QString> names;
    const DatabaseKeeper& keeper = m_sources.databases;
    const QHash<QString, QString> records = m_sources.packs.installedBuilds();
    // A deferred core is on record but not open yet. It still counts as installed, or the page
    // would offer to download it again.
    if (keeper.core() || keeper.coreDeferred())
        names[u"core.sqlite"_s] = keeper.core() ? keeper.core()->builtAt() : records.value(u"core.sqlite"_s);
    for (const QString& code : keeper.readableLangs()) {
        const QString name = u"lang_"_s + code + u".sqlite"_s;
        const LangDb* edition = keeper.lang(code);
        names[name] = edition ? edition->meta().value(u"built_at"_s) : records.value(name);
    }
    return names;
}

// Joins the language name and an addition with " · ". What the catalogue says goes before what the
// installed edition says, and a label of blanks counts as none. The addition is the edition's name
// where either source has one, else the version from the catalogue, else nothing.
QString LibraryScreen::languageTitle(const QString& code, const std::optional<DatasetInfo>& entry) const
{
    const LangDb* edition = m_sources.databases.lang(code);
    std::optional<QString> own;
    if (entry && entry->label && !entry->label->trimmed().isEmpty())
        own = *entry->label;
    else if (edition && !edition->meta().value(u"label"_s).trimmed().isEmpty())
        own = edition->meta().value(u"label"_s);
    QString title = m_sources.labels.langNamesBoth(code, own);
    QString extra;
    if (entry && entry->editionName && !entry->editionName->isEmpty())
        extra = *entry->editionName;
    else if (edition && !edition->editionName().isEmpty())
        extra = edition->editionName();
    else if (entry && entry->version && !entry->version->isEmpty())
        extra = *entry->version;
    return extra.isEmpty() ? title : title + u" · "_s + extra;
}

// Lists the language packs that can be ticked: those not installed and those whose build differs
// from the installed one. The result is worked out from the catalogue at each call, so a tick left
// for a pack that is no longer offered has no effect on the bar or the download.
QList<LibraryScreen::Offered> LibraryScreen::offeredLanguages() const
{
    QList<Offered> offered;
    if (!m_catalogue)
        return offered;
    const QMap<QString, QString> have = installed();
    for (const DatasetInfo& entry : *m_catalogue) {
        if (entry.name == u"core.sqlite"_s || entry.kind != DatasetKind::Lang)
            continue;
        // The dates are compared only for being different, not for which is later. An installed
        // pack without a known date counts as outdated as soon as the catalogue gives one.
        const bool newer = have.contains(entry.name) && !entry.builtAt.isEmpty() && entry.builtAt != have[entry.name];
        if (!have.contains(entry.name) || newer) {
            const QString code = langCode(entry.name);
            offered.append({entry, m_sources.labels.langNamesBoth(code, entry.label)});
        }
    }
    // Sorted by file name, so the order of downloads does not depend on the order of the site's
    // list.
    std::sort(offered.begin(), offered.end(),
              [](const Offered& a, const Offered& b) { return a.entry.name < b.entry.name; });
    return offered;
}

// Stricter than the test for languages: both build dates must be known. A pack installed without a
// recorded date is not called outdated.
bool LibraryScreen::audioStale(const QString& set, const std::optional<DatasetInfo>& entry) const
{
    const QString built = m_audioBuilt.value(set);
    return m_audioInstalled.value(set) && entry && !entry->builtAt.isEmpty() && !built.isEmpty() &&
           entry->builtAt != built;
}

// Gives at most one pack for each known set, in the order of audioSets(): those missing from the
// store and those outdated. libraryAcceptsName() turns down an audio entry without a set, and the
// callers rely on that when they dereference the set.
QList<DatasetInfo> LibraryScreen::offeredAudio() const
{
    QList<DatasetInfo> offered;
    const QList<DatasetInfo> packs = m_sources.library() ? m_sources.library()->audioPacks() : QList<DatasetInfo>();
    for (const QString& set : audioSets()) {
        const std::optional<DatasetInfo> entry = Library::audioPackFor(packs, set);
        if (entry && libraryAcceptsName(*entry) && (!m_audioInstalled.value(set) || audioStale(set, entry)))
            offered.append(*entry);
    }
    return offered;
}

void LibraryScreen::toggle(const QString& pick, bool on)
{
    if (on)
        m_ticks.insert(pick);
    else
        m_ticks.remove(pick);
    // The tick box shows its own state; only the bar's count and size change.
    redrawBar();
}

// Updates the bar after a tick without rebuilding the list. If the shape is unchanged only the
// texts are filled in, which keeps the buttons and their focus; a change of shape needs new
// elements.
void LibraryScreen::redrawBar()
{
    if (!m_list) {
        redraw();
        return;
    }
    // The same elements as before: only their texts change, and the list keeps its layout.
    const BarFigures figures = barFigures();
    if (barShape(figures) == m_barShape) {
        fillBar(figures);
        return;
    }
    remakeBar(figures);
}

void LibraryScreen::remakeBar(const BarFigures& figures)
{
    QLayout* holder = m_barHolder->layout();
    clearLaidOutWidgets(holder);
    // downloadBar() makes the elements without most of their texts and notes the shape; fillBar()
    // then writes the figures. Both steps are needed for a complete bar.
    QWidget* bar = downloadBar(m_barHolder, figures);
    if (bar) {
        holder->addWidget(bar);
        fillBar(figures);
    }
    // The holder's frame, held to the reading width.
    m_barHolder->parentWidget()->setVisible(bar != nullptr);
}

void LibraryScreen::say(const QString& text)
{
    m_messenger->say(text);
}

QString LibraryScreen::failureText(const Error& error) const
{
    // The data site's own refusal; the shared texts would speak of the audio site.
    if (error.kind == ErrorKind::NoSite)
        return m_sources.texts.t(u"app.no_data_site"_s);
    // Damaged downloads and bad packs set the last argument, so the two share one kind of message.
    return downloadFailureText(m_sources.texts, error,
                               error.kind == ErrorKind::DamagedDownload || error.kind == ErrorKind::BadPack);
}

// --- The list ---

QWidget* LibraryScreen::datasetTile(const QString& name, const QMap<QString, QString>& have, QWidget* parent)
{
    std::optional<DatasetInfo> entry;
    if (m_catalogue)
        for (const DatasetInfo& item : *m_catalogue)
            if (item.name == name) {
                entry = item;
                break;
            }
    // An entry may be missing here: an installed dataset is shown without a catalogue or when the
    // site no longer lists it. It then has no size, no tick and no install button.
    const bool isInstalled = have.contains(name);
    const bool newer = isInstalled && entry && !entry->builtAt.isEmpty() && entry->builtAt != have.value(name);
    const bool core = name == u"core.sqlite"_s;
    const QString code = core ? QString() : langCode(name);
    const DatasetDownloads& downloads = m_downloads;
    // Without a value no download concerns this row; a value of 0.0 means one that has not moved
    // yet, which still gets a bar. The current download shows its overall share, while others
    // known to the model show the share kept for them.
    std::optional<double> progress;
    if (downloads.name() == name)
        progress = downloads.overall();
    else if (downloads.progress().contains(name))
        progress = downloads.progress().value(name);
    const bool downloading = progress.has_value();
    const bool anyBusy = busy();
    const ThemeColors& colors = colorsOf(this);

    QWidget* leading = nullptr;
    // The core has no tick box and is not among the offered languages either; its row offers only
    // the install button. While a row downloads, its box gives way to the mark.
    if (entry && (!isInstalled || newer) && !core && !downloading) {
        auto* box = new TickBox;
        box->setObjectName(u"pick-"_s + name);
        box->setChecked(m_ticks.contains(name));
        box->setEnabled(!anyBusy);
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) { toggle(name, on); });
        leading = box;
    } else {
        leading = installedMark(isInstalled, colors);
    }
    auto* title = plain(core ? m_sources.texts.t(u"app.shared_data"_s) : languageTitle(code, entry), nullptr);

    QWidget* second = nullptr;
    if (downloading) {
        auto* box = new QWidget;
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QProgressBar(box);
        bar->setObjectName(u"progress-"_s + name);
        bar->setTextVisible(false);
        bar->setMaximumHeight(6);
        // A range from 0 to 0 makes Qt show a moving busy bar until there is progress to show.
        // After that the scale is 1000 steps, so 0.25 stands at 250.
        bar->setRange(0, *progress > 0 ? 1000 : 0);
        bar->setValue(int(*progress * 1000));
        // moveBars() finds the bar here under the same name the download model uses, and can move
        // it without a rebuild.
        m_bars[name] = bar;
        lines->addWidget(bar);
        // The download runs under this row's name but is fetching another file at the moment; the
        // line explains that the shared data comes first.
        if (downloads.name() == name && !downloads.current().isEmpty() && downloads.current() != name)
            lines->addWidget(plain(m_sources.texts.t(u"app.shared_first"_s), box, true));
        second = box;
    } else {
        QStringList parts;
        if (entry)
            parts << storageMb(packedSize(*entry));
        if (isInstalled && !have.value(name).isEmpty())
            parts << m_sources.texts.t(u"app.installed"_s) + u' ' + Library::builtLabel(have.value(name));
        if (newer)
            parts << m_sources.texts.t(u"app.data_newer"_s,
                                       QMap<QString, QString>{{u"date"_s, Library::builtLabel(entry->builtAt)}});
        second = plain(parts.join(u" · "_s), nullptr, true);
        second->setObjectName(u"line-"_s + name);
    }

    QList<QWidget*> actions;
    if (entry && (!isInstalled || newer) && !downloading) {
        auto* install = new QPushButton(m_sources.texts.t(newer ? u"app.update"_s : u"app.download"_s));
        install->setObjectName(u"install-"_s + name);
        install->setEnabled(!anyBusy);
        // Title and entry are copied for the handler, because the row is replaced at the next
        // redraw and the catalogue may be replaced by a load.
        const QString shownTitle = title->text();
        const DatasetInfo chosen = *entry;
        connect(install, &QPushButton::clicked, this, [this, chosen, shownTitle] {
            installMany({{chosen, shownTitle}}, {});
        });
        actions.append(install);
    }
    if (isInstalled && !core) {
        auto* info = new QToolButton;
        info->setObjectName(u"bible-info-"_s + code);
        info->setAutoRaise(true);
        info->setIcon(infoIcon(InfoIcon::Info, colors.onSurfaceVariant, 22));
        info->setToolTip(m_sources.texts.t(u"app.bible_info"_s));
        const QString shownTitle = title->text();
        connect(info, &QToolButton::clicked, this,
                [this, code, shownTitle] { m_sources.openers.showBibleInfo(this, code, shownTitle); });
        actions.append(info);
        // The bin is offered only while at least two languages can be read, so the last one cannot
        // be removed from this row.
        if (!downloading && m_sources.databases.readableLangs().size() >= 2) {
            auto* bin = new QToolButton;
            bin->setObjectName(u"remove-"_s + name);
            bin->setAutoRaise(true);
            bin->setIcon(infoIcon(InfoIcon::Bin, colors.onSurfaceVariant, 22));
            bin->setToolTip(m_sources.texts.t(u"app.remove"_s));
            bin->setEnabled(!anyBusy);
            connect(bin, &QToolButton::clicked, this, [this, name, shownTitle] { removeLanguage(name, shownTitle); });
            actions.append(bin);
        }
    }
    auto* tile = new RoomyTile(leading, title, second, actions, false, parent);
    tile->setObjectName(u"dataset-"_s + name);
    return tile;
}

QWidget* LibraryScreen::audioTile(const QString& set, QWidget* parent)
{
    const QList<DatasetInfo> packs = m_sources.library() ? m_sources.library()->audioPacks() : QList<DatasetInfo>();
    std::optional<DatasetInfo> entry = Library::audioPackFor(packs, set);
    // An entry that fails the name check is treated as not offered, so its button stays disabled
    // and no handler is connected.
    if (entry && !libraryAcceptsName(*entry))
        entry.reset();
    // Two views of the same pack: entry is what can be installed now, shown is what the texts
    // describe. Offline the remembered packs may fill shown, which gives size and credit but does
    // not enable a download.
    std::optional<DatasetInfo> shown = entry;
    const bool offline = m_sources.fields.offline;
    if (!shown && offline)
        shown = Library::audioPackFor(rememberedPacksOf(m_sources.settings.setting(Setting::AudioPacksSeen)), set);
    const bool isInstalled = m_audioInstalled.value(set);
    const bool stale = audioStale(set, entry);
    const QString pick = audioPick(set);
    const DatasetDownloads& downloads = m_downloads;
    const bool downloading = downloads.name() == pick;
    const bool anyBusy = busy();
    const ThemeColors& colors = colorsOf(this);
    const QString label = m_sources.texts.t(audioLabelKey(set));

    QWidget* leading = nullptr;
    // Read the other way round: a tick box appears when the pack is missing or outdated, is not
    // downloading, and is either listed or looked at offline. Offline the box is visible but
    // cannot be changed.
    if (!((!entry && !offline) || (isInstalled && !stale) || downloading)) {
        auto* box = new TickBox;
        box->setObjectName(u"pick-audio-"_s + set);
        box->setChecked(m_ticks.contains(pick));
        box->setEnabled(!anyBusy && !offline && entry.has_value());
        connect(box, &QCheckBox::toggled, this, [this, pick](bool on) { toggle(pick, on); });
        leading = box;
    } else {
        leading = installedMark(isInstalled, colors);
    }
    auto* second = new QWidget;
    auto* lines = new QVBoxLayout(second);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    if (downloading) {
        auto* bar = new QProgressBar(second);
        bar->setObjectName(u"progress-"_s + pick);
        bar->setTextVisible(false);
        bar->setMaximumHeight(6);
        bar->setRange(0, downloads.overall() > 0 ? 1000 : 0);
        bar->setValue(int(downloads.overall() * 1000));
        m_bars[pick] = bar;
        lines->addWidget(bar);
        // While the files are unpacked the download model names this step instead of the pack, and
        // the row says so.
        if (downloads.current() == u"audio:unpacking"_s)
            lines->addWidget(plain(m_sources.texts.t(u"app.audio_unpacking"_s), second, true));
    } else {
        QStringList parts;
        if (shown)
            parts << storageMb(shown->bytes);
        if (isInstalled && !m_audioBuilt.value(set).isEmpty())
            parts << m_sources.texts.t(u"app.installed"_s) + u' ' + Library::builtLabel(m_audioBuilt.value(set));
        // An outdated pack implies an entry, because audioStale() is false without one; the date
        // can be read without a further test.
        if (stale)
            parts << m_sources.texts.t(u"app.data_newer"_s,
                                       QMap<QString, QString>{{u"date"_s, Library::builtLabel(entry->builtAt)}});
        lines->addWidget(plain(parts.join(u" · "_s), second, true));
        if (offline && (!isInstalled || stale)) {
            QLabel* off = plain(offlineText(m_sources.texts, u"app.offline_blocked"_s), second, true);
            off->setObjectName(u"audio-offline-"_s + set);
            lines->addWidget(off);
        }
        if (shown && shown->credit && !shown->credit->isEmpty()) {
            QLabel* credit = plain(*shown->credit, second, true);
            credit->setObjectName(u"audio-credit-"_s + set);
            lines->addWidget(credit);
        }
    }
    QList<QWidget*> actions;
    if (!downloading) {
        if (!isInstalled || stale) {
            auto* install = new QPushButton(m_sources.texts.t(stale ? u"app.update"_s : u"app.download"_s));
            install->setObjectName(u"audio-install-"_s + set);
            install->setEnabled(!anyBusy && !offline && entry.has_value());
            // The button is disabled without an entry, and then it also has nothing to install, so
            // no handler is connected.
            if (entry) {
                const DatasetInfo chosen = *entry;
                connect(install, &QPushButton::clicked, this, [this, chosen] { installAudio(chosen, {}); });
            }
            actions.append(install);
        }
        // Unlike the last language, an audio pack may be removed whatever else is installed, since
        // reading does not depend on it.
        if (isInstalled) {
            auto* bin = new QToolButton;
            bin->setObjectName(u"audio-remove-"_s + set);
            bin->setAutoRaise(true);
            bin->setIcon(infoIcon(InfoIcon::Bin, colors.onSurfaceVariant, 22));
            bin->setToolTip(m_sources.texts.t(u"app.remove"_s));
            bin->setEnabled(!anyBusy);
            connect(bin, &QToolButton::clicked, this, [this, set, label] { removeAudio(set, label); });
            actions.append(bin);
        }
    }
    auto* tile = new RoomyTile(leading, plain(label, nullptr), second, actions, false, parent);
    tile->setObjectName(u"audio-pack-"_s + set);
    return tile;
}

// Lists the picked books that are not yet complete, as "set/code". Going through the sets and
// their books, rather than the picks, gives a fixed order and leaves out picks that match no known
// book.
QStringList LibraryScreen::pickedBooks() const
{
    const ReadingDownloads& books = m_sources.readingDownloads;
    QStringList picked;
    if (books.picks().isEmpty())
        return picked;
    for (const QString& set : readingSets())
        for (const ReadingBook& book : readingBooks(set)) {
            const QString item = set + u'/' + book.code;
            if (books.picks().contains(item) && !books.complete(item))
                picked.append(item);
        }
    return picked;
}

// Counts what the download button would fetch: ticked offers plus picked books. With 3 languages
// offered and 2 ticked, 1 audio pack ticked and 4 books picked, the count is 7 and the second
// button reads as select all. If the last book run failed and none is running, stopped is 4.
LibraryScreen::BarFigures LibraryScreen::barFigures() const
{
    BarFigures figures;
    const QList<Offered> languages = offeredLanguages();
    const QList<DatasetInfo> audio = offeredAudio();
    figures.offered = !languages.isEmpty() || !audio.isEmpty();
    figures.languagesOffered = !languages.isEmpty();
    // Only languages decide between selecting all and none; ticked or unticked audio packs and
    // books do not change that wording.
    bool allTicked = !languages.isEmpty();
    for (const Offered& pair : languages) {
        if (m_ticks.contains(pair.entry.name)) {
            ++figures.count;
            figures.bytes += packedSize(pair.entry);
        } else {
            allTicked = false;
        }
    }
    figures.selectAll = !allTicked && !languages.isEmpty();
    for (const DatasetInfo& pack : audio)
        if (m_ticks.contains(audioPick(*pack.set))) {
            ++figures.count;
            figures.bytes += pack.bytes;
        }
    const ReadingDownloads& books = m_sources.readingDownloads;
    const QStringList picked = pickedBooks();
    figures.count += int(picked.size());
    // A book that was partly fetched counts with what is still to come, not with its full size.
    for (const QString& item : picked)
        figures.bytes += books.remaining(item);
    if (books.lastFailed() && !books.current() && !picked.isEmpty())
        figures.stopped = int(picked.size());
    return figures;
}

// Describes which elements the bar has, not their texts. "bar101" means the second button is
// there, no line about stopped downloads, and the offline line is; an empty string means no bar.
// An element that comes and goes needs a flag here, or redrawBar() would keep a bar that lacks it.
QString LibraryScreen::barShape(const BarFigures& figures) const
{
    if (!figures.offered && figures.count == 0)
        return {};
    auto flag = [](bool on) { return on ? u'1' : u'0'; };
    return u"bar"_s + flag(figures.languagesOffered || figures.count > 0) + flag(figures.stopped > 0) +
           flag(m_sources.fields.offline);
}

// Finds the elements by object name and skips those the present shape does not have. The names
// must match the ones given in downloadBar().
void LibraryScreen::fillBar(const BarFigures& figures)
{
    const bool anyBusy = busy();
    if (auto* selected = m_barHolder->findChild<QPushButton*>(u"download-selected"_s)) {
        selected->setText(m_sources.texts.t(
            u"app.download_selected"_s,
            QMap<QString, QString>{{u"n"_s, QString::number(figures.count)}, {u"mb"_s, storageMb(figures.bytes)}}));
        selected->setEnabled(figures.count > 0 && !anyBusy && !m_sources.fields.offline);
    }
    if (auto* all = m_barHolder->findChild<QPushButton*>(u"pick-all"_s)) {
        all->setText(m_sources.texts.t(figures.selectAll ? u"app.select_all"_s : u"app.select_none"_s));
        all->setEnabled(!anyBusy);
    }
    if (auto* stopped = m_barHolder->findChild<QLabel*>(u"download-stopped"_s))
        stopped->setText(m_sources.texts.t(u"app.download_stopped"_s,
                                           QMap<QString, QString>{{u"n"_s, QString::number(figures.stopped)}}));
}

QWidget* LibraryScreen::downloadBar(QWidget* parent, const BarFigures& figures)
{
    // Noted even when there is no bar, so that the next redrawBar() compares with what is really
    // on the page.
    m_barShape = barShape(figures);
    if (m_barShape.isEmpty())
        return nullptr;
    auto* bar = new QWidget(parent);
    bar->setObjectName(u"download-bar"_s);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(spacing::page, 0, spacing::page, 0);
    auto* selected = new QPushButton(bar);
    selected->setObjectName(u"download-selected"_s);
    // A filled button: the primary colour while it can be pressed, the style's own when it cannot.
    const ThemeColors& colors = colorsOf(this);
    QPalette filled = selected->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        filled.setColor(group, QPalette::Button, colors.primary);
        filled.setColor(group, QPalette::ButtonText, colors.onPrimary);
    }
    selected->setPalette(filled);
    QIcon icon;
    icon.addPixmap(infoIcon(InfoIcon::Download, colors.onPrimary, 20).pixmap(20, 20), QIcon::Normal);
    icon.addPixmap(infoIcon(InfoIcon::Download, colors.onSurfaceVariant, 20).pixmap(20, 20), QIcon::Disabled);
    selected->setIcon(icon);
    connect(selected, &QPushButton::clicked, this, &LibraryScreen::downloadSelected);
    row->addWidget(selected);
    if (figures.languagesOffered || figures.count > 0) {
        auto* all = new QPushButton(bar);
        all->setObjectName(u"pick-all"_s);
        all->setFlat(true);
        connect(all, &QPushButton::clicked, this, [this] {
            // The figures are taken anew at the press. The button outlives many ticks, so the
            // figures it was made with may no longer hold.
            if (barFigures().selectAll) {
                for (const Offered& pair : offeredLanguages())
                    m_ticks.insert(pair.entry.name);
            } else {
                // Selecting none empties more than selecting all fills: it clears the languages,
                // the audio packs and the picked books, while selecting all adds only the
                // languages.
                m_ticks.clear();
                m_sources.readingDownloads.clearPicks();
            }
            redraw();
        });
        row->addWidget(all);
    }
    row->addStretch(1);
    // The buttons alone are enough in the plain case. With a line to add, the bar moves into a
    // wrapper that stacks it above the lines, and the wrapper is returned instead.
    QWidget* shown = bar;
    if (figures.stopped > 0 || m_sources.fields.offline) {
        shown = new QWidget(parent);
        auto* lines = new QVBoxLayout(shown);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(bar);
        if (figures.stopped > 0) {
            QLabel* line = plain(QString(), shown, true);
            line->setObjectName(u"download-stopped"_s);
            line->setContentsMargins(spacing::page, 0, spacing::page, 0);
            lines->addWidget(line);
        }
        if (m_sources.fields.offline) {
            QLabel* off = plain(offlineText(m_sources.texts, u"app.offline_blocked"_s), shown, true);
            off->setObjectName(u"download-selected-offline"_s);
            off->setContentsMargins(spacing::page, 0, spacing::page, 0);
            lines->addWidget(off);
        }
    }
    return shown;
}

// Throws away the list and builds it again from the current state, together with the download bar.
// The storage section and the two reading parts are moved over rather than rebuilt. Focus and
// scroll position are noted first and restored last, so a rebuild does not disturb the reader.
void LibraryScreen::redraw()
{
    // During step() nothing is drawn; step() calls this method itself once it has finished.
    if (m_stepping)
        return;
    // The focused element keeps the focus across the rebuild.
    QWidget* focused = QApplication::focusWidget();
    const bool focusInside =
        focused && ((m_list && m_list->isAncestorOf(focused)) || m_barHolder->isAncestorOf(focused));
    // The focused widget itself is about to go, so its object name is kept to find its successor.
    // This works only for elements whose names are the same in each rebuild.
    const QString focusKey = focusInside ? focused->objectName() : QString();
    QScrollArea* scroll = findChild<QScrollArea*>(u"library-list"_s);
    const int scrolled = scroll ? scroll->verticalScrollBar()->value() : 0;

    if (m_list) {
        m_column->removeWidget(m_list);
        m_list->hide();
        m_list->setParent(nullptr);
        // Deleted later, because this method can run inside the click of a button in the old list.
        // It also leaves time to move the storage section and the reading parts out: they are
        // still children of the old list and would be deleted with it if they were not added to
        // the new one below.
        m_list->deleteLater();
    }
    m_bars.clear();
    // Records which download this list was drawn for; moveBars() compares it with the model to see
    // whether a rebuild is due.
    m_barsFor = m_downloads.name();
    m_list = new QWidget(m_column->parentWidget());
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(spacing::small);
    const bool hasData = m_sources.databases.hasData();
    const bool offline = m_sources.fields.offline;
    const ThemeColors& colors = colorsOf(this);

    auto* why =
        new WhyOldBiblesLink(m_sources.texts.t(u"app.why_old_bibles"_s), std::nullopt, &m_sources.texts, m_list);
    why->setObjectName(u"library-why"_s);
    why->setContentsMargins(spacing::page, 0, spacing::page, 0);
    list->addWidget(why, 0, Qt::AlignLeading);

    if (offline) {
        auto* banner = new QFrame(m_list);
        banner->setObjectName(u"offline-banner"_s);
        banner->setAutoFillBackground(true);
        QPalette palette = banner->palette();
        palette.setColor(QPalette::Window, colors.secondaryContainer);
        banner->setPalette(palette);
        auto* row = new QHBoxLayout(banner);
        QLabel* text = plain(
            offlineText(m_sources.texts, hasData ? u"app.offline_blocked"_s : u"app.offline_first_run"_s), banner);
        row->addWidget(text, 1);
        auto* off = new QPushButton(offlineText(m_sources.texts, u"app.offline_turn_off"_s), banner);
        off->setObjectName(u"offline-turn-off"_s);
        off->setFlat(true);
        connect(off, &QPushButton::clicked, this, [this] {
            m_sources.settings.setSwitch(Setting::OfflineMode, false);
            m_error.reset();
            // The switch's own signal may already have led through step() to a load, so m_loading
            // is tested before another is started.
            if (!m_catalogue && !m_loading)
                load();
        });
        row->addWidget(off);
        list->addWidget(banner);
    }
    // A failed install of the carried data matters only while there is no data at all. Any reason
    // other than "no_room" is shown as damage.
    if (const std::optional<QString> failure = m_sources.packs.carriedInstall().failure; !hasData && failure) {
        QLabel* failed =
            plain(m_sources.texts.t(*failure == u"no_room"_s ? u"app.base_no_room"_s : u"app.base_damaged"_s), m_list);
        failed->setObjectName(u"base-failed"_s);
        failed->setContentsMargins(spacing::page, 0, spacing::page, 0);
        list->addWidget(failed);
    }
    QLabel* intro = plain(m_sources.texts.t(libraryIntroKey(hasData)), m_list);
    intro->setObjectName(u"library-intro"_s);
    intro->setContentsMargins(spacing::page, 0, spacing::page, 0);
    list->addWidget(intro);

    const QStringList readable = m_sources.databases.readableLangs();
    if (readable.size() >= 2) {
        QLabel* label = plain(m_sources.texts.t(u"app.reading_language"_s), m_list, true);
        label->setObjectName(u"reading-language-label"_s);
        label->setContentsMargins(spacing::page, 0, spacing::page, 0);
        list->addWidget(label);
        auto* choice = new QComboBox(m_list);
        choice->setObjectName(u"reading-language"_s);
        wheelOnlyWhenFocused(choice);
        for (const QString& code : readable)
            choice->addItem(code.toUpper() + u" · "_s + m_sources.labels.langNamesBoth(code), code);
        // If the primary language is not among the readable ones the index is -1, and the box
        // shows no choice.
        choice->setCurrentIndex(int(readable.indexOf(m_sources.fields.primary)));
        // The activated signal comes only from the reader's own choice, so setting the index in
        // code does not change the language.
        connect(choice, &QComboBox::activated, this, [this, choice](int index) {
            const QString code = choice->itemData(index).toString();
            if (!code.isEmpty() && code != m_sources.fields.primary)
                guarded(u"library reading language"_s, [&] { m_sources.reading.choosePrimary(code); });
        });
        auto* holder = new QWidget(m_list);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(spacing::page, 0, spacing::page, 0);
        row->addWidget(choice, 1);
        list->addWidget(holder);
    }
    if (m_runLine)
        list->addWidget(m_runLine);
    if (m_resumedCount > 0) {
        QLabel* resumed = plain(m_sources.texts.t(u"app.downloads_resumed"_s,
                                                  QMap<QString, QString>{{u"n"_s, QString::number(m_resumedCount)}}),
                                m_list);
        resumed->setObjectName(u"downloads-resumed"_s);
        resumed->setContentsMargins(spacing::page, 0, spacing::page, 0);
        list->addWidget(resumed);
    }
    // The page may not have taken over a list that Chores already holds. Either one is enough to
    // hide the button and to leave out an old update error.
    const bool anyCatalogue = m_catalogue || m_sources.chores.siteDatasets();
    if (!anyCatalogue) {
        auto* show = new QPushButton(m_sources.texts.t(u"app.library_show_langs"_s), m_list);
        show->setObjectName(u"show-languages"_s);
        show->setIcon(infoIcon(InfoIcon::Download, colors.onSurface, 18));
        show->setEnabled(!m_loading && !m_sources.chores.checkingUpdates() && !busy());
        connect(show, &QPushButton::clicked, this, &LibraryScreen::showLanguages);
        auto* holder = new QWidget(m_list);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(spacing::page, 0, spacing::page, 0);
        row->addWidget(show);
        row->addStretch(1);
        list->addWidget(holder);
    }

    const QMap<QString, QString> have = installed();
    // The rows are the installed datasets plus those in the catalogue, each name once. An
    // installed pack therefore keeps its row when the site stops listing it or no list is there.
    QStringList names = have.keys();
    if (m_catalogue)
        for (const DatasetInfo& entry : *m_catalogue)
            if (!names.contains(entry.name))
                names.append(entry.name);
    // The shared core comes first, the others follow by file name. The first test decides only
    // when exactly one of the two is the core, which keeps the order consistent for std::sort.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        if ((a == u"core.sqlite"_s) != (b == u"core.sqlite"_s))
            return a == u"core.sqlite"_s;
        return a < b;
    });
    for (const QString& name : names)
        list->addWidget(datasetTile(name, have, m_list));

    const QList<DatasetInfo> audioPacks =
        m_sources.library() ? m_sources.library()->audioPacks() : QList<DatasetInfo>();
    bool anyAudioInstalled = false;
    for (const QString& set : audioSets())
        anyAudioInstalled = anyAudioInstalled || m_audioInstalled.value(set);
    bool listed = false;
    for (const DatasetInfo& pack : audioPacks)
        listed = listed || libraryAcceptsName(pack);
    // The audio part appears when the site lists an acceptable pack, when one is installed, or
    // offline, where it can at least tell what exists.
    if (listed || anyAudioInstalled || offline) {
        QLabel* heading = infoLabel(m_sources.texts.t(u"app.audio_packs"_s), InfoStyle::TitleSmall, m_list);
        heading->setObjectName(u"audio-packs"_s);
        heading->setContentsMargins(spacing::page, spacing::small, spacing::page, 0);
        list->addWidget(heading);
        QLabel* note = plain(m_sources.texts.t(u"app.audio_packs_note"_s), m_list, true);
        note->setContentsMargins(spacing::page, 0, spacing::page, 0);
        list->addWidget(note);
        const QList<DatasetInfo> remembered = rememberedPacksOf(m_sources.settings.setting(Setting::AudioPacksSeen));
        for (const QString& set : audioSets()) {
            std::optional<DatasetInfo> entry = Library::audioPackFor(audioPacks, set);
            // Offline the remembered packs decide which rows appear. If none are remembered, the
            // sets other than "reader" are shown.
            const bool shownOffline =
                offline &&
                (remembered.isEmpty() ? set != u"reader"_s : Library::audioPackFor(remembered, set).has_value());
            if (m_audioInstalled.value(set) || (entry && libraryAcceptsName(*entry)) || shownOffline)
                list->addWidget(audioTile(set, m_list));
        }
    }

    if (m_readingSection)
        list->addWidget(m_readingSection);
    if (m_loading || (!m_catalogue && m_sources.chores.checkingUpdates())) {
        auto* spinner = new QProgressBar(m_list);
        spinner->setObjectName(u"library-loading"_s);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setMaximumHeight(6);
        list->addWidget(spinner);
    }
    if (!offline) {
        std::optional<QString> message = m_error;
        // The page's own error goes first. The one kept by Chores is used only when there is no
        // list at all and no load that may still succeed.
        if (!message && !anyCatalogue && !m_loading)
            message = m_sources.chores.updateError();
        if (message) {
            // Too old a program has its own text; other errors get a general line that depends on
            // whether there is data to go on reading with.
            const QString key = *message == u"app.app_too_old"_s ? *message
                                : hasData                        ? u"app.no_list"_s
                                                                 : u"app.no_list_first"_s;
            // No data site: the Library says so instead of the general line.
            QLabel* line =
                plain(*message == u"app.no_data_site"_s ? m_sources.texts.t(*message) : m_sources.texts.t(key), m_list);
            line->setObjectName(u"library-message"_s);
            line->setContentsMargins(spacing::page, 0, spacing::page, 0);
            list->addWidget(line);
        }
    }
    // The section survives the rebuild, so its busy state has to be set here, while the rows read
    // busy() as they are made.
    m_storage->setBusy(busy());
    list->addWidget(m_storage);
    auto* check = new QPushButton(m_sources.texts.t(u"app.check_updates"_s), m_list);
    check->setObjectName(u"check-updates"_s);
    check->setEnabled(!m_loading && !busy());
    connect(check, &QPushButton::clicked, this, &LibraryScreen::load);
    auto* holder = new QWidget(m_list);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(spacing::page, spacing::small, spacing::page, 0);
    row->addWidget(check);
    row->addStretch(1);
    list->addWidget(holder);

    m_column->addWidget(m_list);
    m_list->show();
    // Made after the list, so that Tab also reaches the bar last.
    remakeBar(barFigures());
    // The same name is sought in the list and then in the bar. If the element no longer exists,
    // for example after its download has ended, the focus is not set.
    if (!focusKey.isEmpty()) {
        QWidget* again = m_list->findChild<QWidget*>(focusKey);
        if (!again)
            again = m_barHolder->findChild<QWidget*>(focusKey);
        if (again)
            again->setFocus();
    }
    // The new list gets its size only when the layout has run. Set at once, the value would be cut
    // to the old or empty range, so it waits for the next turn of the event loop.
    if (scroll)
        QTimer::singleShot(0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

void LibraryScreen::moveBars()
{
    const DatasetDownloads& downloads = m_downloads;
    // A download that began or ended changes the tiles; a step only moves the bars.
    if (downloads.name() != m_barsFor) {
        redraw();
        return;
    }
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it) {
        QProgressBar* bar = it.value();
        if (!bar)
            continue;
        // The current download moves by its overall share; the other bars take the share kept
        // under their name, or 0 if there is none.
        const double fraction =
            it.key() == downloads.name() ? downloads.overall() : downloads.progress().value(it.key(), 0.0);
        // The first real progress ends the busy look by giving the bar a range; the value set
        // below would have no meaning in a range from 0 to 0.
        if (fraction > 0 && bar->maximum() == 0)
            bar->setRange(0, 1000);
        bar->setValue(int(fraction * 1000));
    }
}

// --- Downloads and removals ---

void LibraryScreen::downloadSelected()
{
    if (m_sources.fields.offline) {
        say(offlineText(m_sources.texts, u"app.offline_blocked"_s));
        return;
    }
    // The three selections are fixed now, before anything starts. Ticks changed during the run do
    // not alter it, and the callbacks work on these copies.
    QList<Offered> languages;
    for (const Offered& pair : offeredLanguages())
        if (m_ticks.contains(pair.entry.name))
            languages.append(pair);
    QList<DatasetInfo> audio;
    QStringList picks;
    for (const DatasetInfo& pack : offeredAudio())
        if (m_ticks.contains(audioPick(*pack.set))) {
            audio.append(pack);
            picks.append(audioPick(*pack.set));
        }
    const QStringList books = pickedBooks();
    // The audio picks are put on record before the first download. If the program ends on the way,
    // takeUnfinished() can turn what is left into ticks at the next start.
    m_sources.packs.queueDownloads(picks);
    QPointer<LibraryScreen> self(this);
    // The recorded books come last; their run ends when the model has no current book.
    auto booksStep = [self, books] {
        if (!self)
            return;
        // Marks the end of the whole run. booksStep reaches it on each of its ways out while the
        // page exists, and only here is downloadsDone emitted.
        auto finish = [self] {
            if (!self)
                return;
            self->redraw();
            Q_EMIT self->downloadsDone();
        };
        ReadingDownloads& downloads = self->m_sources.readingDownloads;
        // The run ends here if no books were picked, there is no function to fetch them, or that
        // function refuses to start.
        if (books.isEmpty() || !self->m_sources.downloadBooks ||
            !self->m_sources.downloadBooks(self->m_messenger, books)) {
            finish();
            return;
        }
        // The start may succeed and yet leave no current book. Waiting for a change would then
        // have nothing to wait for, so the run ends at once.
        if (!downloads.current()) {
            finish();
            return;
        }
        // The connection is kept in shared memory so that the handler can cut it from inside.
        // Without that, each later book download would end this run once more.
        auto watch = std::make_shared<QMetaObject::Connection>();
        *watch = connect(&downloads, &ReadingDownloads::changed, self, [watch, finish, &downloads] {
            if (downloads.current())
                return;
            QObject::disconnect(*watch);
            finish();
        });
    };
    // The step holds itself only weakly; whoever calls it next keeps it alive, so the chain frees
    // itself once it ends or its caller drops it.
    auto audioStep = std::make_shared<std::function<void(int)>>();
    // A strong pointer inside the function would make it own itself and never be freed.
    std::weak_ptr<std::function<void(int)>> weakStep = audioStep;
    *audioStep = [self, audio, weakStep, booksStep](int index) {
        if (!self)
            return;
        // With two packs the step runs for index 0, then 1, then 2; the last one finds no pack and
        // hands over to the books.
        if (index >= audio.size()) {
            booksStep();
            return;
        }
        std::shared_ptr<std::function<void(int)>> step = weakStep.lock();
        if (!step)
            return;
        // This callback holds the step strongly while the pack downloads, which keeps the chain
        // alive between two packs. Its result is ignored, so a failed pack does not stop the ones
        // after it.
        self->installAudio(audio[index], [self, audio, step, index](bool) {
            if (!self)
                return;
            // Taken off the record whether or not the install worked, so a pack that failed is not
            // offered again as unfinished.
            self->m_sources.packs.unqueueDownload(audioPick(*audio[index].set));
            (*step)(index + 1);
        });
    };
    // Languages go first, and the audio chain starts when they are done, successful or not. The
    // callback holds audioStep until then; without languages the chain starts directly.
    if (languages.isEmpty())
        (*audioStep)(0);
    else
        installMany(languages, [audioStep](bool) { (*audioStep)(0); });
}

// Installs the given languages through Packs and calls done once the run has ended, with true only
// if no entry failed. The titles are kept by file name, since the callbacks receive just the
// dataset.
void LibraryScreen::installMany(const QList<Offered>& pairs, std::function<void(bool)> done)
{
    QHash<QString, QString> titles;
    QList<DatasetInfo> entries;
    for (const Offered& pair : pairs) {
        titles[pair.entry.name] = pair.title;
        entries.append(pair.entry);
    }
    // Shared by the error and the end callbacks, because std::function copies its target and a
    // plain captured flag would not be the same one in both.
    auto failed = std::make_shared<bool>(false);
    QPointer<LibraryScreen> self(this);
    const bool started = m_sources.packs.installDatasets(
        entries, m_catalogue.value_or(QList<DatasetInfo>()),
        [self, titles](const DatasetInfo& entry) {
            if (!self)
                return;
            // A tick goes only when its pack has been installed. A failed one stays ticked, so the
            // reader can try again with one press.
            self->m_ticks.remove(entry.name);
            self->say(self->m_sources.texts.t(u"app.data_now"_s,
                                              QMap<QString, QString>{{u"name"_s, titles.value(entry.name, entry.name)},
                                                                     {u"date"_s, Library::builtLabel(entry.builtAt)}}));
        },
        [self, failed](const DatasetInfo&, const Error& error) {
            *failed = true;
            if (self)
                self->say(self->failureText(error));
        },
        [self, failed, done] {
            // done runs even when the page has gone; the function passed in has to check that for
            // itself.
            if (self)
                self->redraw();
            if (done)
                done(!*failed);
        });
    // A run that could not start reports false here, so that a waiting audio chain goes on.
    if (!started && done)
        done(false);
}

// Fetches one audio pack and unpacks it into the store. Each way out in this method goes through
// finish(), since downloadSelected() waits for that call before it takes the next pack. Once
// begin() has been called, each way out must also call end(), or busy() would stay true and block
// further downloads.
void LibraryScreen::installAudio(const DatasetInfo& entry, std::function<void(bool)> done)
{
    auto finish = [done](bool ok) {
        if (done)
            done(ok);
    };
    // Another download is running; the call is turned down without a message.
    if (busy()) {
        finish(false);
        return;
    }
    if (m_sources.fields.offline) {
        say(offlineText(m_sources.texts, u"app.offline_blocked"_s));
        finish(false);
        return;
    }
    Library* library = m_sources.library();
    if (!library || !entry.set || !libraryAcceptsName(entry)) {
        say(m_sources.texts.t(u"app.download_failed"_s));
        finish(false);
        return;
    }
    const QString set = *entry.set;
    const QString pick = audioPick(set);
    const QString label = m_sources.texts.t(audioLabelKey(set));
    DatasetDownloads* downloads = &m_downloads;
    // Begun before the check for room, so the page already counts as busy while the store is
    // asked.
    downloads->begin(pick);
    if (!m_sources.audioStore().hasRoomFor(entry.bytes)) {
        const StoreRefused refused(StoreRefusal::NoRoom, entry.bytes);
        reportError(ReportKind::Data, refused.toString(), u"library audio pack "_s + set);
        downloads->end();
        say(storeRefusedText(m_sources.texts, refused));
        readAudio();
        finish(false);
        return;
    }
    // What the callbacks need is copied out of the page here, because the install may end after
    // the page has gone.
    QPointer<LibraryScreen> self(this);
    const StateServices* texts = &m_sources.texts;
    const std::function<IoAudioStore&()> audioStore = m_sources.audioStore;
    // The shared end for a failed fetch, a refusal in offline mode and a failed install. Being
    // offline is the reader's choice and is not reported as a problem. end() comes before
    // readAudio(), so that the redraw finds the page idle.
    auto fail = [self, downloads, set, pick, finish](const Error& error) {
        if (error.kind != ErrorKind::Offline)
            reportError(failureKind(error.kind), error.toString(), u"library audio pack "_s + set);
        downloads->end();
        if (self) {
            self->say(self->failureText(error));
            self->readAudio();
        }
        finish(false);
    };
    // Fetching fills the first nine tenths of the overall bar and unpacking the last tenth. Half
    // of the fetch gives 0.45; half of the unpacking gives 0.9 + 0.05 = 0.95.
    library->fetch(
        entry, [downloads, pick](double f) { downloads->moved(pick, f, 0.9 * f); }, {}, this,
        [self, texts, audioStore, downloads, entry, set, pick, label, finish, fail,
         library](Result<QByteArray> fetched) {
            if (!fetched) {
                fail(fetched.error());
                return;
            }
            // Offline mode may have been switched on while the pack was coming in. It is asked
            // again before the install, except for a local library, which needs no network.
            if (!library->isLocal())
                if (const Status offline = refuseIfOffline(); !offline.isOk()) {
                    fail(offline.error());
                    return;
                }
            // audioTile() compares the current step with this very name; change both together.
            downloads->stepTo(u"audio:unpacking"_s);
            // The download model lives as long as the program: the install ends even when the
            // screen has gone.
            audioStore().install(
                set, entry.format.value_or(u"m4a"_s), *fetched, downloads,
                [downloads, pick](double f) { downloads->moved(pick, f, 0.9 + 0.1 * f); },
                [self, texts, downloads, pick, label, finish, fail](Status installed) {
                    if (!installed.isOk()) {
                        fail(installed.error());
                        return;
                    }
                    // The order matters: end() first, so that the redraw in readAudio() shows an
                    // idle page, and finish() last, because it may start the next pack at once and
                    // installAudio() turns that down while busy() is true.
                    downloads->end();
                    if (self) {
                        self->m_ticks.remove(pick);
                        self->say(texts->t(u"app.audio_pack_ready"_s, QMap<QString, QString>{{u"name"_s, label}}));
                        self->readAudio();
                    }
                    finish(true);
                });
        });
}

void LibraryScreen::removeLanguage(const QString& name, const QString& title)
{
    QPointer<LibraryScreen> self(this);
    // The answer comes later, when the page may have gone, so both that and the reader's yes are
    // tested. Closing without a yes changes nothing.
    confirmRemove(this, m_sources.texts, title, u"remove-yes"_s, [self, name](bool yes) {
        if (!self || !yes)
            return;
        // The result is not used here; the list is renewed when Packs signals packsChanged.
        self->m_sources.packs.removeDataset(name, [](bool) {});
    });
}

void LibraryScreen::removeAudio(const QString& set, const QString& label)
{
    QPointer<LibraryScreen> self(this);
    confirmRemove(this, m_sources.texts, label, u"remove-yes"_s, [self, set](bool yes) {
        if (!self || !yes)
            return;
        IoAudioStore& store = self->m_sources.audioStore();
        store.remove(set);
        self->readAudio();
        // Asked again after the removal, because the store may not have been able to delete the
        // files. The row has by then been redrawn from the real state, and the message explains
        // why it is still there.
        if (store.isInstalled(set))
            self->say(self->m_sources.texts.t(u"app.remove_failed"_s));
    });
}

// Opens a box about one Bible: its title, the note of the edition if there is one, and the link to
// the essay. The dialog deletes itself on closing, and open() returns at once, so the databases
// are read only while the box is being made.
void showBibleInfo(QWidget* context, const DatabaseKeeper& databases, const StateServices& texts, const QString& lang,
                   const QString& title)
{
    auto* dialog = new QDialog(context);
    dialog->setObjectName(u"bible-info-box-"_s + lang);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    QLabel* heading = infoLabel(title, InfoStyle::Title, dialog);
    column->addWidget(heading);
    // A language that is not open gives no edition and so an empty note; the box then shows only
    // title, link and button.
    const LangDb* edition = databases.lang(lang);
    const QString note = edition ? edition->meta().value(u"edition_note"_s) : QString();
    if (!note.isEmpty()) {
        // Pack text: plain, never rich.
        QLabel* text = infoLabel(note, InfoStyle::BodyMedium, dialog);
        text->setObjectName(u"bible-info-note"_s);
        auto* scroll = infoScroll(text, u"bible-info-scroll"_s, dialog);
        scroll->setMinimumHeight(120);
        column->addWidget(scroll, 1);
        column->addSpacing(spacing::small);
    }
    auto* why = new WhyOldBiblesLink(texts.t(u"app.why_old_bibles"_s), std::nullopt, &texts, dialog);
    why->setObjectName(u"bible-info-why"_s);
    column->addWidget(why, 0, Qt::AlignLeading);
    auto* close = new QPushButton(texts.t(u"app.close"_s), dialog);
    close->setObjectName(u"bible-info-close"_s);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    dialog->setMinimumWidth(420);
    dialog->open();
}

} // namespace qf
