/*
 * Measures what the program stores, shows it as rows with a total, and removes single items.
 * Opening the section queues a measurement, measureStorage gathers the lines, and show() rebuilds
 * the rows from them. A row's bin asks for confirmation, removes the item and ends in removed(),
 * which measures again while the section is open. A generation counter decides which queued
 * measurement may show, and the busy flag carries over to rows built later.
 */
#include "ui/library/StorageSection.h"

#include <algorithm>

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/reading/ReadingAudioStore.h"
#include "data/audio/reading/ReadingDownloads.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/packs/DatasetInfo.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "platform/ErrorReport.h"
#include "platform/Guarded.h"
#include "platform/SqlPlatform.h"
#include "platform/host/SmallServices.h"
#include "platform/sql/DatabaseBytes.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateServices.h"
#include "state/UserData.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/texts/EditionLabels.h"
#include "ui/info/InfoIcons.h"
#include "ui/library/RemoveDialog.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/tiles/RoomyTile.h"
#include "ui/widgets/controls/ClearedLayout.h"
#include "ui/widgets/controls/LeadingIconLink.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Serves twice: as the order of the audio rows and as the list of sets that storageRemovable
// accepts.
const QStringList& audioSets()
{
    static const QStringList sets{u"strongs"_s, u"modern"_s, u"reader"_s};
    return sets;
}

QString audioLabelKey(const QString& set)
{
    if (set == u"strongs"_s)
        return u"app.audio_pack_strongs"_s;
    if (set == u"modern"_s)
        return u"app.audio_pack_modern"_s;
    return u"app.audio_reader"_s;
}

// Anchored at both ends, so a path or a longer name around a pack name does not match:
// "lang_en.sqlite" passes, "x/lang_en.sqlite" does not.
const QRegularExpression& languagePack()
{
    static const QRegularExpression pattern(u"^lang_([a-z]{2,3})\\.sqlite$"_s);
    return pattern;
}

} // namespace

std::optional<qint64> listedAudioBytes(const QList<DatasetInfo>& catalogue, const QList<DatasetInfo>& remembered,
                                       const QString& set)
{
    for (const QList<DatasetInfo>* list : {&catalogue, &remembered})
        for (const DatasetInfo& entry : *list)
            if (entry.set == set && entry.format == u"m4a"_s)
                return entry.bytes;
    return std::nullopt;
}

// "audio:" is 6 characters, so "audio:modern" is checked as "modern". Ids without that prefix must
// match the language pattern, which turns down "core.sqlite", "reading" and "user".
bool storageRemovable(const QString& id)
{
    if (id.startsWith(u"audio:"_s))
        return audioSets().contains(id.mid(6));
    return languagePack().match(id).hasMatch();
}

QList<StorageLine> measureStorage(const StorageSources& sources, const ListedBytes& listed)
{
    QList<StorageLine> lines;
    const DatabaseKeeper& keeper = sources.databases;

    // Data packs: the core first, then the languages by file name.
    QStringList names;
    for (const QString& code : keeper.readableLangs())
        names.append(u"lang_"_s + code + u".sqlite"_s);
    std::sort(names.begin(), names.end());
    // A deferred core is listed too, although it is not open; its size can then come only from the
    // platform, as the fallback below needs a reader.
    if (keeper.core() || keeper.coreDeferred())
        names.prepend(u"core.sqlite"_s);
    // With a single readable language its row gets no bin, so the last one cannot be removed from
    // here.
    const bool severalLanguages = keeper.readableLangs().size() >= 2;
    for (const QString& name : names) {
        std::optional<qint64> bytes;
        // Caught per file, so one unreadable size leaves the other lines intact; the open database
        // is then asked for its size instead.
        try {
            bytes = sources.platform.datasetBytes(name);
        } catch (...) {
            bytes.reset();
        }
        if (name == u"core.sqlite"_s) {
            if (!bytes && keeper.core() && keeper.core()->reader())
                bytes = dbBytes(&keeper.core()->reader()->db());
            lines.append({name, sources.texts.t(u"app.shared_data"_s), bytes, false});
            continue;
        }
        // Cuts "lang_" (5) and ".sqlite" (7): "lang_en.sqlite" has 14 characters, 14 - 5 - 7 = 2,
        // which leaves "en".
        const QString code = name.mid(5, name.size() - 5 - 7);
        if (!bytes)
            if (LangDb* edition = keeper.lang(code))
                bytes = dbBytes(&edition->db());
        lines.append({name, sources.labels.langNamesBoth(code), bytes, severalLanguages});
    }

    // Word-audio packs.
    for (const QString& set : audioSets()) {
        try {
            IoAudioStore& store = sources.audioStore();
            if (!store.isInstalled(set))
                continue;
            std::optional<qint64> bytes = store.bytesOnDevice(set);
            // The listed size is only a substitute for a pack that is installed but whose size the
            // store does not give. `listed` may be empty.
            if (!bytes && listed)
                bytes = listed(set);
            lines.append({u"audio:"_s + set, sources.texts.t(audioLabelKey(set)), bytes, true});
        } catch (...) {
            // This set only is left out.
        }
    }

    // Recorded readings kept for offline listening.
    qint64 reading = 0;
    // All books add up to one line, which is left out when the sum is 0.
    for (const auto& [item, book] : sources.readingDownloads.states())
        reading += book.bytes;
    if (reading > 0)
        lines.append({u"reading"_s, sources.texts.t(u"app.reading_audio"_s), reading, false});

    // The user's own database.
    lines.append({u"user"_s, sources.texts.t(u"app.storage_user"_s), sources.userData.bytesOnDevice(), false});
    return lines;
}

// Members are initialised in the order the class declares them; m_rows is built on m_body and so
// must stay declared after it.
StorageSection::StorageSection(StorageSources sources, std::function<void()> onRemoved, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_onRemoved(std::move(onRemoved)),
      m_header(new LeadingIconLink({}, this)), m_total(new QLabel(this)), m_body(new QWidget(this)),
      m_rows(new QVBoxLayout(m_body))
{
    setObjectName(u"storage-section"_s);
    m_header->setObjectName(u"storage"_s);
    m_header->setCheckable(true);
    m_header->setIconSize(QSize(24, 24));
    // The page margin the Library's rows have, so the icon stands on their left edge.
    m_header->setContentsMargins(spacing::page, 0, spacing::page, 0);
    m_total->setObjectName(u"storage-total"_s);
    m_total->setTextFormat(Qt::PlainText);
    // The lines are tiles like the Library's own rows, so they stand on the same edge.
    m_rows->setContentsMargins(0, 0, 0, spacing::small);
    m_rows->setSpacing(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header, 0, Qt::AlignLeading);
    auto* totalRow = new QVBoxLayout;
    // The left inset spans the page margin, the 24 pixel icon and a small gap, to set the total
    // under the header's text.
    totalRow->setContentsMargins(spacing::page + 24 + spacing::small, 0, spacing::page, spacing::tiny);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);
    column->addWidget(m_body);
    m_total->hide();
    m_body->hide();

    m_header->setText(m_sources.texts.t(u"app.storage"_s));
    m_header->setIcon(infoIcon(InfoIcon::Space, colorsOf(this).onSurfaceVariant, 24));
    connect(m_header, &QPushButton::toggled, this, &StorageSection::setOpen);
}

// Finds the buttons by the object name prefix that show() gives them, so the two must change
// together. Rows made later read m_busy themselves.
void StorageSection::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    for (QToolButton* button : m_body->findChildren<QToolButton*>())
        if (button->objectName().startsWith(u"storage-remove-"_s))
            button->setEnabled(!busy);
}

// Only stores the function; lines already shown keep their sizes until the next measurement.
void StorageSection::setListedBytes(ListedBytes listed)
{
    m_listed = std::move(listed);
}

void StorageSection::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    // setChecked emits toggled, which calls setOpen again. As m_open is already set, that inner
    // call returns at the first check; setting it later would let the two calls run into each
    // other.
    if (m_header->isChecked() != open)
        m_header->setChecked(open);
    // Before the first measurement there is nothing to show; on reopening, the earlier lines stand
    // until the new ones arrive.
    m_body->setVisible(open && m_lines);
    m_total->setVisible(open && m_lines);
    if (open)
        measure();
}

void StorageSection::measure()
{
    // The newest measurement wins; an older one that ends later is dropped.
    const int generation = ++m_generation;
    // The zero timer puts the work off until the event loop runs again, so opening returns first.
    // With `this` as context, it is dropped if the section is destroyed.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation || !m_open)
            return;
        QList<StorageLine> lines;
        guarded(u"storage measure"_s, [&] { lines = measureStorage(m_sources, m_listed); });
        if (generation == m_generation && m_open)
            show(lines);
    });
}

void StorageSection::show(const QList<StorageLine>& lines)
{
    m_lines = lines;
    clearLaidOutWidgets(m_rows);
    qint64 total = 0;
    const ThemeColors& colors = colorsOf(this);
    for (const StorageLine& line : lines) {
        // An unknown size counts as 0, so the total covers known sizes only: 3 MB, none and 2 MB
        // give 5 MB.
        total += line.bytes.value_or(0);
        auto* title = new QLabel(line.label);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        auto* size = new QLabel(line.bytes ? storageMb(*line.bytes) : QString());
        size->setObjectName(u"storage-size-"_s + line.id);
        size->setTextFormat(Qt::PlainText);
        QList<QWidget*> actions;
        if (line.removable) {
            auto* bin = new QToolButton;
            bin->setObjectName(u"storage-remove-"_s + line.id);
            bin->setAutoRaise(true);
            bin->setIcon(infoIcon(InfoIcon::Bin, colors.onSurfaceVariant, 22));
            bin->setIconSize(QSize(22, 22));
            bin->setMinimumSize(40, 40);
            bin->setToolTip(m_sources.texts.t(u"app.remove"_s));
            bin->setAccessibleName(m_sources.texts.t(u"app.remove"_s) + u' ' + line.label);
            bin->setEnabled(!m_busy);
            bin->setCursor(Qt::PointingHandCursor);
            // Copied because `line` refers into a list that may be gone by the time of the click.
            const StorageLine shown = line;
            connect(bin, &QToolButton::clicked, this, [this, shown] { remove(shown); });
            actions.append(bin);
        }
        auto* row = new RoomyTile(nullptr, title, size, actions, true, m_body);
        row->setObjectName(u"storage-"_s + line.id);
        m_rows->addWidget(row);
    }
    m_total->setText(m_sources.texts.t(u"app.storage_total"_s, QMap<QString, QString>{{u"mb"_s, storageMb(total)}}));
    m_body->setVisible(m_open);
    m_total->setVisible(m_open);
    Q_EMIT measured();
}

void StorageSection::remove(const StorageLine& line)
{
    // The answer comes after this method has returned, when the section may already be destroyed;
    // the guarded pointer turns null then.
    QPointer<StorageSection> self(this);
    const StateServices& texts = m_sources.texts;
    confirmRemove(this, texts, line.label, u"storage-remove-yes"_s, [self, line](bool yes) {
        if (!self || !yes)
            return;
        const StorageSources& sources = self->m_sources;
        // Ids become paths: only the three audio sets and language pack names get that far.
        if (line.id == u"core.sqlite"_s || !storageRemovable(line.id)) {
            reportError(ReportKind::Data, u"refused to remove "_s + line.id, u"storage remove"_s, QString());
            self->removed(false);
            return;
        }
        if (line.id.startsWith(u"audio:"_s)) {
            const QString set = line.id.mid(6);
            bool ok = false;
            guarded(u"storage remove "_s + set, [&] {
                IoAudioStore& store = sources.audioStore();
                store.remove(set);
                // Success is judged by asking the store again. `ok` stays false if an earlier step
                // throws.
                ok = !store.isInstalled(set);
            });
            if (self->m_onRemoved)
                guarded(u"storage removed"_s, self->m_onRemoved);
            self->removed(ok);
            return;
        }
        // The result arrives through a callback, so the section's existence is checked once more.
        sources.packs.removeDataset(line.id, [self](bool ok) {
            if (self)
                self->removed(ok);
        });
    });
}

// Measures after a failure too, so the rows follow what is really on the device.
void StorageSection::removed(bool ok)
{
    if (!ok)
        if (Messenger* messenger = Messenger::of(this))
            messenger->say(m_sources.texts.t(u"app.remove_failed"_s));
    if (m_open)
        measure();
}

} // namespace qf
