/*
 * Shows the recorded readings as groups of books that can be picked, downloaded and removed, and
 * holds the texts for downloads that fail. The section keeps no download state of its own: clicks
 * go to ReadingDownloads, its change signal leads to refresh(), and refresh() rewrites each group
 * and each built book row from what ReadingDownloads then reports. Book rows are created when a
 * group is first opened. While a reading or a dataset is downloading, picking, removing and
 * starting are disabled.
 */
#include "ui/audio/ReadingAudioSection.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/reading/ReadingDownloads.h"
#include "data/audio/reading/RecordingBooks.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "platform/StoreRefused.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/net/HttpClient.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/texts/OfflineTexts.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/AudioIcons.h"
#include "ui/audio/KjvListening.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/tiles/RoomyTile.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Accepts a null messenger and then says nothing, so callers needn't check for one.
void say(Messenger* messenger, const QString& text)
{
    if (messenger)
        messenger->say(text);
}

QLabel* iconLabel(AudioIcon icon, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(audioIcon(icon, colour, 24).pixmap(24, 24));
    label->setFixedSize(24, 24);
    return label;
}

qint64 sizeOf(const QList<qint64>& sizes)
{
    qint64 total = 0;
    for (qint64 size : sizes)
        total += size;
    return total;
}

} // namespace

// Refuses before any request when the reader has chosen offline or no audio site is set, and says
// why. Otherwise it hands the items over, and each failure is told to the reader as it arrives.
bool downloadReadingBooks(const StateServices& texts, const MirrorFields& fields, ReadingDownloads& downloads,
                          ReadingAudioStore& store, Messenger* messenger, const QStringList& items)
{
    if (fields.offline) {
        say(messenger, offlineText(texts, u"app.offline_blocked"_s));
        return false;
    }
    if (downloads.site().isEmpty()) {
        say(messenger, texts.t(u"app.no_audio_site"_s));
        return false;
    }
    // The callback and this function share ownership of the flag, so it stays valid for whichever
    // of them lasts longer.
    auto failed = std::make_shared<bool>(false);
    // The messenger may be destroyed while the callback is still held; the guarded pointer then
    // turns null and say() does nothing.
    QPointer<Messenger> teller(messenger);
    downloads.download(
        items, store, [] { return quietClient(); },
        [&texts, teller, failed](const QString& item, const Error& error) {
            *failed = true;
            // A failure to keep the file is recorded as a data problem, and other failures under
            // the kind that failureKind gives. Being offline is told to the reader but not
            // recorded.
            if (error.kind == ErrorKind::Io)
                reportError(ReportKind::Data, error.toString(), u"library verse reading "_s + item + u" not kept"_s);
            else if (error.kind != ErrorKind::Offline)
                reportError(failureKind(error.kind), error.toString(), u"library verse reading "_s + item);
            say(teller, downloadFailureText(texts, error, error.kind == ErrorKind::DamagedDownload));
        });
    return !*failed;
}

// The first cause that fits decides the text: offline, no site, the store refusing, and only then
// damaged or failed. An Io error passed with damaged set to true still gives the store text.
QString downloadFailureText(const StateServices& state, const Error& error, bool damaged)
{
    if (error.kind == ErrorKind::Offline)
        return offlineText(state, u"app.offline_blocked"_s);
    if (error.kind == ErrorKind::NoSite)
        return state.t(u"app.no_audio_site"_s);
    const QString refused = storeRefusedText(state, error);
    if (!refused.isEmpty())
        return refused;
    return state.t(damaged ? u"app.download_damaged"_s : u"app.download_failed"_s);
}

// An empty string means the error has nothing to do with the store; downloadFailureText relies on
// this to go on to its general texts.
QString storeRefusedText(const StateServices& state, const Error& error)
{
    return error.kind == ErrorKind::Io ? state.t(u"app.store_refused"_s) : QString();
}

QString storeRefusedText(const StateServices& state, const StoreRefused& refused)
{
    // Without a positive byte count there is no size to name, so 0 gives the general refusal and 1
    // or more gives the text that states the room needed.
    if (refused.bytes() < 1)
        return state.t(u"app.store_refused"_s);
    return state.t(u"app.store_no_room"_s, QMap<QString, QString>{{u"mb"_s, readingSize(refused.bytes())}});
}

// An item is a set and a book code joined by a slash, as in "kjv/abc". The name comes from the
// primary edition, or from the reading's current edition if the primary one can't be had. With no
// edition, no name or an unknown code, the code is shown in capitals, here "ABC". An item without
// a slash comes back unchanged.
QString readingBookName(const DatabaseKeeper& databases, const Reading& reading, const QString& primary,
                        const QString& item)
{
    if (!item.contains(u'/'))
        return item;
    const QString set = item.section(u'/', 0, 0);
    const QString code = item.section(u'/', 1);
    for (const ReadingBook& book : readingBooks(set)) {
        if (book.code != code)
            continue;
        LangDb* edition = databases.lang(primary);
        if (!edition)
            edition = reading.lang();
        const QString name = edition ? edition->names().value(book.book) : QString();
        return name.isEmpty() ? code.toUpper() : name;
    }
    return code.toUpper();
}

// One book's row. The widget pointers don't own anything, so a row can be copied freely into the
// group's list; item is the key under which ReadingDownloads knows the book.
struct ReadingAudioSection::Book
{
    QString item;
    int number = 0;
    QString code;
    qint64 size = 0;
    RoomyTile* tile = nullptr;
    QCheckBox* pick = nullptr;
    QLabel* here = nullptr;
    QLabel* running = nullptr;
    QLabel* name = nullptr;
    QLabel* line = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancel = nullptr;
    QToolButton* remove = nullptr;
    QPushButton* download = nullptr;
};

// One recording and its widgets. bookRows stays empty until the group is first opened, so code
// that walks it must not take it for the list of books; books is that list. size is the total for
// all books, downloaded or not.
struct ReadingAudioSection::Group
{
    QString set;
    QList<ReadingBook> books;
    qint64 size = 0;
    QWidget* box = nullptr;
    QCheckBox* pick = nullptr;
    QLabel* here = nullptr;
    QLabel* subtitle = nullptr;
    QToolButton* expander = nullptr;
    QWidget* rows = nullptr;
    std::vector<Book> bookRows;
};

ReadingAudioSection::ReadingAudioSection(const ReadingAudioSources& sources, QWidget* parent)
    : QWidget(parent), m_texts(sources.texts), m_fields(sources.fields), m_databases(sources.databases),
      m_reading(sources.reading), m_downloads(sources.downloads), m_packDownloads(sources.packDownloads),
      m_store(sources.store), m_column(new QVBoxLayout(this))
{
    setObjectName(u"reading-audio"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing::tiny);
    auto* title = new QLabel(m_texts.t(u"app.reading_audio"_s), this);
    title->setObjectName(u"reading-audio-title"_s);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setWeight(QFont::Medium);
    title->setFont(bold);
    followParentFont(title, 1.15);
    title->setContentsMargins(spacing::page, spacing::page, spacing::page, 0);
    m_column->addWidget(title);
    QLabel* note = smallText(m_texts.t(u"app.reading_audio_note"_s), u"reading-audio-note"_s, this,
                             colorsOf(parent ? parent : this).onSurfaceVariant);
    note->setContentsMargins(spacing::page, 0, spacing::page, spacing::small);
    m_column->addWidget(note);
    addGroup(u"el"_s, u"app.reading_greek_nt"_s);
    addGroup(u"he"_s, u"app.reading_hebrew_ot"_s);
    if (KjvSwitch::on())
        addGroup(u"kjv"_s, u"app.reading_kjv"_s);
    connect(&m_downloads, &ReadingDownloads::changed, this, &ReadingAudioSection::refresh);
    connect(&m_packDownloads, &DatasetDownloads::changed, this, &ReadingAudioSection::refresh);
    // The book names are the primary edition's.
    connect(&m_reading, &Reading::languagesChanged, this, &ReadingAudioSection::refresh);
    connect(&sources.packs, &Packs::packsChanged, this, &ReadingAudioSection::refresh);
    // The groups are built without subtitles or arrow icons; this first refresh fills them in.
    refresh();
}

// Defined here, where Group is a complete type, because the unique pointers in m_groups need that
// to delete their groups.
ReadingAudioSection::~ReadingAudioSection() = default;

void ReadingAudioSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The store is looked through once, at the first showing; later shows rely on the change
    // signals.
    if (m_refreshed)
        return;
    m_refreshed = true;
    QPointer<ReadingAudioSection> self(this);
    // A zero timer runs when control is back in the event loop, so the showing itself doesn't wait
    // for the store.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_downloads.refresh(self->m_store);
    });
}

// Builds the group's heading and an empty, hidden container for its books. The handlers keep the
// set's name and look the group up again when they run, so the group must be in m_groups before a
// click can arrive.
void ReadingAudioSection::addGroup(const QString& set, const QString& titleKey)
{
    auto owned = std::make_unique<Group>();
    Group* group = owned.get();
    group->set = set;
    group->books = readingBooks(set);
    for (const ReadingBook& book : group->books)
        group->size += sizeOf(book.sizes);
    group->box = new QWidget(this);
    group->box->setObjectName(u"reading-group-"_s + set);
    auto* column = new QVBoxLayout(group->box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ThemeColors& colours = colorsOf(this);

    auto* leading = new QWidget;
    auto* lead = new QHBoxLayout(leading);
    lead->setContentsMargins(0, 0, 0, 0);
    group->pick = new QCheckBox(leading);
    group->pick->setObjectName(u"reading-pick-group-"_s + set);
    // The third state shows that some but not all missing books are picked. refreshGroup sets it
    // from the picks.
    group->pick->setTristate(true);
    group->pick->setAccessibleName(m_texts.t(titleKey));
    group->here = iconLabel(AudioIcon::CheckCircle, colours.primary, leading);
    group->here->setObjectName(u"reading-group-here-"_s + set);
    lead->addWidget(group->pick);
    lead->addWidget(group->here);
    auto* title = new QLabel(m_texts.t(titleKey));
    title->setTextFormat(Qt::PlainText);
    group->subtitle = new QLabel;
    group->subtitle->setTextFormat(Qt::PlainText);
    group->expander = compactButton(QIcon(), m_texts.t(titleKey), u"reading-expand-"_s + set, nullptr);
    group->expander->setCheckable(true);
    auto* tile = new RoomyTile(leading, title, group->subtitle, {group->expander}, false, group->box);
    column->addWidget(tile);
    group->rows = new QWidget(group->box);
    group->rows->hide();
    auto* rows = new QVBoxLayout(group->rows);
    rows->setContentsMargins(spacing::medium, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(group->rows);
    m_groups[set] = std::move(owned);

    // Works from the picks and ignores the state Qt has just given the box, which may be the
    // partial one. If all missing books are picked, they are unpicked; otherwise all are picked.
    // With 3 missing and 1 picked, a click picks all 3, and the next click clears them. The
    // refresh then sets the box to match.
    connect(group->pick, &QCheckBox::clicked, this, [this, set] {
        Group& g = *m_groups.at(set);
        QStringList missing;
        for (const ReadingBook& book : g.books) {
            const QString item = set + u'/' + book.code;
            if (!m_downloads.complete(item))
                missing.append(item);
        }
        bool all = !missing.isEmpty();
        for (const QString& item : missing)
            all = all && m_downloads.picks().contains(item);
        m_downloads.pickAll(missing, !all);
        refresh();
    });
    connect(group->expander, &QToolButton::toggled, this, [this, set](bool open) {
        Group& g = *m_groups.at(set);
        // The rows must exist before the refresh below, which fills in their names, sizes and
        // buttons.
        if (open)
            expand(g);
        g.rows->setVisible(open);
        refresh();
    });
    m_column->addWidget(group->box);
}

void ReadingAudioSection::expand(Group& group)
{
    // Rows are built once and kept when the group is closed, so a second call would otherwise add
    // each book again.
    if (!group.bookRows.empty())
        return;
    const ThemeColors& colours = colorsOf(this);
    group.bookRows.reserve(size_t(group.books.size()));
    for (const ReadingBook& book : group.books) {
        Book row;
        row.item = group.set + u'/' + book.code;
        row.number = book.book;
        row.code = book.code;
        row.size = sizeOf(book.sizes);
        auto* leading = new QWidget;
        auto* lead = new QHBoxLayout(leading);
        lead->setContentsMargins(0, 0, 0, 0);
        row.pick = new QCheckBox(leading);
        row.pick->setObjectName(u"reading-pick-"_s + row.item);
        row.here = iconLabel(AudioIcon::CheckCircle, colours.primary, leading);
        row.running = iconLabel(AudioIcon::CloudDownload, colours.outline, leading);
        lead->addWidget(row.pick);
        lead->addWidget(row.here);
        lead->addWidget(row.running);
        row.name = new QLabel;
        row.name->setTextFormat(Qt::PlainText);
        auto* under = new QWidget;
        auto* underColumn = new QVBoxLayout(under);
        underColumn->setContentsMargins(0, 0, 0, 0);
        row.line = new QLabel(under);
        row.line->setTextFormat(Qt::PlainText);
        row.progress = new QProgressBar(under);
        row.progress->setTextVisible(false);
        row.progress->setMaximumHeight(6);
        underColumn->addWidget(row.line);
        underColumn->addWidget(row.progress);
        row.cancel = new QPushButton(m_texts.t(u"app.cancel"_s));
        row.cancel->setObjectName(u"reading-stop-"_s + row.item);
        row.cancel->setFlat(true);
        pressOnEnter(row.cancel);
        row.remove = compactButton(audioIcon(AudioIcon::Bin, colours.onSurfaceVariant), m_texts.t(u"app.remove"_s),
                                   u"reading-remove-"_s + row.item, nullptr);
        row.download = new QPushButton(m_texts.t(u"app.download"_s));
        row.download->setObjectName(u"reading-download-"_s + row.item);
        pressOnEnter(row.download);
        row.tile = new RoomyTile(leading, row.name, under, {row.cancel, row.remove, row.download}, true, group.rows);
        row.tile->setObjectName(u"reading-book-"_s + row.item);
        group.rows->layout()->addWidget(row.tile);
        // The handlers get their own copy of the key, because row is a local that ends with this
        // pass of the loop.
        const QString item = row.item;
        connect(row.pick, &QCheckBox::toggled, this, [this, item](bool on) { m_downloads.pick(item, on); });
        // stop() names no book. That is enough because refreshBook shows this button only on the
        // book that is running.
        connect(row.cancel, &QPushButton::clicked, this, [this] { m_downloads.stop(); });
        connect(row.remove, &QToolButton::clicked, this, [this, item] { askRemove(item); });
        connect(row.download, &QPushButton::clicked, this, [this, item] {
            downloadReadingBooks(m_texts, m_fields, m_downloads, m_store, Messenger::of(this), {item});
        });
        group.bookRows.push_back(row);
    }
}

void ReadingAudioSection::refresh()
{
    // A dataset download counts as busy too, so no reading can be started from here beside it.
    const bool busy = m_downloads.current().has_value() || m_packDownloads.busy();
    for (auto& [set, group] : m_groups)
        refreshGroup(*group, busy);
}

// Counts the group's books afresh from ReadingDownloads, so it is right for a closed group whose
// rows were never built. Picks are counted among missing books only: with 5 books, 2 complete and
// 1 of the other 3 picked, the box is partially checked and the subtitle adds that 2 are here.
void ReadingAudioSection::refreshGroup(Group& group, bool busy)
{
    int here = 0;
    int missing = 0;
    int picked = 0;
    for (const ReadingBook& book : group.books) {
        const QString item = group.set + u'/' + book.code;
        if (m_downloads.complete(item)) {
            ++here;
            continue;
        }
        ++missing;
        if (m_downloads.picks().contains(item))
            ++picked;
    }
    // A set without books also has nothing missing, so it is kept from showing as installed; its
    // box stays visible but unchecked and disabled.
    const bool allHere = !group.books.isEmpty() && missing == 0;
    group.here->setVisible(allHere);
    group.pick->setVisible(!allHere);
    {
        const QSignalBlocker quiet(group.pick);
        group.pick->setCheckState(missing == 0 || picked == 0 ? Qt::Unchecked
                                  : picked == missing         ? Qt::Checked
                                                              : Qt::PartiallyChecked);
    }
    group.pick->setEnabled(missing > 0 && !busy);
    QString subtitle = readingSize(group.size);
    if (allHere)
        subtitle += u" · "_s + m_texts.t(u"app.installed"_s);
    else if (here > 0)
        subtitle += u" · "_s + m_texts.t(u"app.reading_books_here"_s, TextParams{{u"n"_s, QString::number(here)}});
    group.subtitle->setText(subtitle);
    group.expander->setIcon(wordStudyIcon(
        group.expander->isChecked() ? WordStudyIcon::ChevronUp : WordStudyIcon::ChevronDown, colorsOf(this).onSurface));
    for (Book& book : group.bookRows)
        refreshBook(book, busy);
}

// Exactly one of the three leading widgets shows: the tick for a complete book, the cloud for an
// incomplete one that is running, the checkbox for the rest. A book with no known state counts as
// incomplete and shows just its size.
void ReadingAudioSection::refreshBook(Book& book, bool busy)
{
    const auto found = m_downloads.states().find(book.item);
    const ReadingBookState* state = found == m_downloads.states().end() ? nullptr : &found->second;
    const bool complete = state && state->complete();
    const bool running = m_downloads.current() == book.item;
    LangDb* edition = m_reading.lang();
    const QString name = edition ? edition->names().value(book.number) : QString();
    book.name->setText(name.isEmpty() ? book.code.toUpper() : name);
    book.here->setVisible(complete);
    book.running->setVisible(!complete && running);
    book.pick->setVisible(!complete && !running);
    {
        // The checkbox's toggled signal writes to the picks. Without the blocker, showing a pick
        // here would be passed back to ReadingDownloads as if the reader had made it.
        const QSignalBlocker quiet(book.pick);
        book.pick->setChecked(m_downloads.picks().contains(book.item));
    }
    book.pick->setEnabled(!busy);
    book.pick->setAccessibleName(book.name->text());
    book.progress->setVisible(running);
    book.line->setVisible(!running);
    if (running) {
        const qint64 total = m_downloads.total();
        // Progress is shown in thousandths, since byte counts can exceed the bar's int range.
        // Multiplying before dividing keeps the fraction: 3 of 12 million bytes gives 250. An
        // unknown total gives the range 0 to 0, which Qt draws as a moving busy bar, and also
        // avoids a division by zero.
        book.progress->setRange(0, total > 0 ? 1000 : 0);
        book.progress->setValue(total > 0 ? int(1000 * m_downloads.done() / total) : 0);
    } else {
        QString line = readingSize(book.size);
        if (complete)
            line += u" · "_s + m_texts.t(u"app.installed"_s);
        else if (state && state->have >= 1)
            line += u" · "_s + m_texts.t(u"app.reading_have"_s, TextParams{{u"have"_s, QString::number(state->have)},
                                                                           {u"n"_s, QString::number(state->chapters)}});
        book.line->setText(line);
    }
    book.cancel->setVisible(running);
    // Stored bytes are enough to offer removal, even when no chapter counts as present: have 0
    // with bytes 500 still shows the button. It is hidden while this book is running.
    book.remove->setVisible(!running && state && (state->have > 0 || state->bytes > 0));
    book.download->setVisible(!running && !complete);
    // Cancel is left out here, so a running download can still be stopped while the other buttons
    // are disabled.
    book.remove->setEnabled(!busy);
    book.download->setEnabled(!busy);
}

// Asks before removing a book. open() returns at once, so the removal happens in the accepted
// handler, which holds its own copy of the item; rejecting or closing the dialog leaves the store
// untouched. The dialog deletes itself when closed.
void ReadingAudioSection::askRemove(const QString& item)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"reading-remove-dialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(m_texts.t(u"app.remove"_s));
    auto* column = new QVBoxLayout(dialog);
    auto* question =
        new QLabel(m_texts.t(u"app.remove_q"_s,
                             TextParams{{u"name"_s, readingBookName(m_databases, m_reading, m_fields.primary, item)}}),
                   dialog);
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    column->addWidget(question);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* no = buttons->addButton(m_texts.t(u"app.cancel"_s), QDialogButtonBox::RejectRole);
    no->setObjectName(u"reading-remove-no"_s);
    QPushButton* yes = buttons->addButton(m_texts.t(u"app.remove"_s), QDialogButtonBox::AcceptRole);
    yes->setObjectName(u"reading-remove-yes"_s);
    yes->setDefault(true);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QPointer<ReadingAudioSection> self(this);
    connect(dialog, &QDialog::accepted, this, [self, item] {
        // The guard covers a section that is destroyed while the question is still open.
        if (self)
            self->m_downloads.remove(self->m_store, item);
    });
    dialog->open();
}

} // namespace qf
