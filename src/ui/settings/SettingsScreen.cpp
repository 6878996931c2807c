/*
 * Builds the settings page once as a flat list of items and then keeps it up to date. The build
 * methods pass add() a widget with up to three functions: its search words, an update from the
 * stored state, and a test whether the row applies. Controls write to the settings or notes
 * objects, whose change signals lead back to refresh(); that runs the updates, folds the search
 * texts and ends in filter(), which sets what is visible. Typing in the search box runs filter()
 * alone. The widgets must all be made before the first refresh().
 */
#include "ui/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "community/Community.h"
#include "data/packs/Library.h"
#include "data/quote/CopyFormat.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "platform/ErrorReport.h"
#include "platform/host/FilePicker.h"
#include "platform/net/SiteAddresses.h"
#include "state/StateServices.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/texts/OfflineTexts.h"
#include "state/view/ViewState.h"
#include "ui/credits/CreditTexts.h"
#include "ui/info/HelpIcon.h"
#include "ui/info/WhyOldBiblesScreen.h"
#include "ui/settings/AddressCheck.h"
#include "ui/settings/AddressRow.h"
#include "ui/settings/BackupActions.h"
#include "ui/settings/CopyFormatSwitches.h"
#include "ui/settings/SettingsIcons.h"
#include "ui/settings/SettingsLines.h"
#include "ui/settings/SettingsLinkRow.h"
#include "ui/settings/SettingsMatch.h"
#include "ui/settings/SettingsSwitch.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/FindBox.h"
#include "ui/shell/text/LangFonts.h"
#include "ui/update/AboutThisCopy.h"
#include "ui/update/UpdateCheck.h"
#include "ui/verse/VerseSections.h"
#include "ui/widgets/controls/LineIcon.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/controls/WheelGuard.h"
#include "ui/widgets/fit/FitSegments.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// This id is treated apart: add() gives the section a tappable header instead of a plain heading,
// and filter() hides its rows while it is folded.
const QString kInternal = u"internal"_s;

// Plain text keeps translated strings and language names from being read as markup: a name holding
// < or & shows as it is.
QLabel* plainLabel(QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

void setMuted(QLabel* label, bool small)
{
    // Marked, so that a change of theme colours it again.
    label->setProperty("muted", true);
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, colorsOf(label).onSurfaceVariant);
    label->setPalette(muted);
    if (small)
        followParentFont(label, 0.9);
}

void setText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

// The address dialogs hold a whole web address, not the few letters a name needs: the dialog
// widens (within the window), and its field with it.
void widenAddressField(QWidget* page)
{
    // The dialog is found through its field's object name among the page's descendants. With
    // several matches the last in child order is taken, and with none nothing is changed.
    const QList<QLineEdit*> fields = page->findChildren<QLineEdit*>(u"ask-text-field"_s);
    if (fields.isEmpty())
        return;
    QWidget* dialog = fields.last()->window();
    const int wanted = std::min(480, page->window()->width() - 2 * spacing::wide);
    // A field in the page's own window means there is no separate dialog to widen, and the main
    // window must keep its size. A dialog that is wide enough already is left as well.
    if (dialog == page->window() || dialog->width() >= wanted)
        return;
    // About the same centre as before.
    const QRect before = dialog->geometry();
    // Half of the added width goes to the left: a dialog 300 wide at x 100 that grows to 480 moves
    // to x 10, so its centre stays at 250.
    dialog->setGeometry(before.x() - (wanted - before.width()) / 2, before.y(), wanted, before.height());
}

void leadWith(SettingsLinkRow* row, SettingsIcon icon)
{
    // The row keeps this function and not a finished icon, so it can draw the same icon again in
    // the new colour after a change of theme.
    row->setLeadingIcon([icon](const QColor& color) { return settingsIcon(icon, color); });
}

// Gives back the box and, through the reference, its layout, which the caller fills and the box
// owns. Margins are zero so that its contents line up with rows standing directly in the page's
// list.
QWidget* column(QWidget* parent, QVBoxLayout*& layout)
{
    auto* box = new QWidget(parent);
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing::tiny);
    return box;
}

QIcon cloudIcon(const QColor& color, bool crossed)
{
    return lineIcon(color, 24, [crossed](QPainter& p) {
        QPainterPath cloud;
        // Angles run anticlockwise from three o'clock and a negative sweep goes clockwise. So the
        // first arc rises from (5.5, 18) to (5.5, 11), the middle one goes over the top from 160
        // to 20 degrees, and the last falls from (18, 10) to (18, 18). closeSubpath() then draws
        // the flat base back to (7, 18).
        cloud.moveTo(7, 18);
        cloud.arcTo(QRectF(2, 11, 7, 7), 270, -180);
        cloud.arcTo(QRectF(6, 5, 10, 10), 160, -140);
        cloud.arcTo(QRectF(14, 10, 8, 8), 90, -180);
        cloud.closeSubpath();
        p.drawPath(cloud);
        if (crossed)
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
    });
}

QIcon expandIcon(const QColor& color, bool open)
{
    return lineIcon(color, 20, [open](QPainter& p) {
        // y grows downwards: open puts the tip at 9, above the ends at 15, so the mark points up;
        // closed swaps the two and it points down.
        const double tip = open ? 9 : 15;
        const double base = open ? 15 : 9;
        p.drawLine(QPointF(6, base), QPointF(12, tip));
        p.drawLine(QPointF(12, tip), QPointF(18, base));
    });
}

// The stamp of the last daily check as shown: 2026-12-18 09:05.
QString checkStamp(const QDateTime& time, bool inUtc)
{
    return shownTime(time, inUtc).toString(u"yyyy-MM-dd HH:mm"_s);
}

} // namespace

// The place of an id in this list is the number used elsewhere: as the "section" property of a
// heading, and as the index into m_sectionTitles and into the counts of filter(). The id is also
// the tail of its title's text key, so "copy" needs a text "app.set_sec_copy". The order of the
// sections on the page comes from buildRows(), not from here.
const QStringList& SettingsScreen::sectionIds()
{
    static const QStringList ids{u"language"_s,   u"text"_s,   u"screen"_s, u"copy"_s, u"notes"_s,
                                 u"connection"_s, u"backup"_s, u"about"_s,  kInternal};
    return ids;
}

// Makes the widgets from top to bottom, since m_list shows them in the order of adding, then
// connects the signals and calls refresh() last. Search box, buttons and labels get no text here
// because refresh() sets it, at the start and after later changes.
SettingsScreen::SettingsScreen(SettingsScreenSources sources, Slots slots, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_slots(std::move(slots)), m_scroll(new QScrollArea(this))
{
    setObjectName(u"settings-screen"_s);
    m_column = new QWidget;
    m_list = new QVBoxLayout(m_column);
    m_list->setContentsMargins(spacing::page, spacing::page, spacing::page, spacing::wide);
    m_list->setSpacing(spacing::tiny);

    m_box = new FindBox(
        QString(), shellIcon(ShellIcon::Search, colorsOf(this).onSurfaceVariant, 18), u"settings-search-clear"_s,
        QString(), [this](const QString& text) { setSearch(text); }, m_column);
    m_box->setObjectName(u"settings-search"_s);
    m_box->installEventFilter(this);
    // Without a focus policy the clear button is no stop for Tab, and a click on it leaves the
    // focus where it was.
    m_box->clearButton()->setFocusPolicy(Qt::NoFocus);
    m_list->addWidget(m_box);

    m_buttons = new QWidget(m_column);
    auto* buttonRow = new QHBoxLayout(m_buttons);
    buttonRow->setContentsMargins(0, spacing::small, 0, spacing::small);
    m_help = new QPushButton(m_buttons);
    m_help->setObjectName(u"settings-help"_s);
    m_feedback = new QPushButton(m_buttons);
    m_feedback->setObjectName(u"settings-note"_s);
    buttonRow->addWidget(m_help);
    buttonRow->addWidget(m_feedback);
    buttonRow->addStretch(1);
    connect(m_help, &QPushButton::clicked, this, [this] { m_sources.openers.openHelp(this, u"settings"_s); });
    connect(m_feedback, &QPushButton::clicked, this,
            [this] { m_sources.openers.openFeedback(this, m_sources.reading.locationCode(), {}); });
    m_list->addWidget(m_buttons);

    m_none = plainLabel(m_column);
    m_none->setObjectName(u"settings-none"_s);
    m_list->addWidget(m_none);

    // The rows have to be added here, after the search box and the line for no matches and before
    // the update button, to stand between them.
    buildRows();

    m_checkUpdate = new QPushButton(m_column);
    m_checkUpdate->setObjectName(u"settings-check-update"_s);
    connect(m_checkUpdate, &QPushButton::clicked, this, [this] { checkForUpdate(this, m_sources.texts); });
    auto* checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(0, spacing::medium, 0, 0);
    checkRow->addWidget(m_checkUpdate);
    checkRow->addStretch(1);
    m_list->addLayout(checkRow);
    m_list->addStretch(1);

    auto* width = new ReadingWidth(m_column);
    m_scroll->setWidget(width);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // One full refresh answers each of the signals below, so no connection needs to know which
    // rows depend on it. The updates that remake widgets first compare with what they last showed.
    const auto follow = [this] { refresh(); };
    connect(&m_sources.settings, &Settings::settingChanged, this, follow);
    connect(&m_sources.chores, &Chores::changed, this, follow);
    // The texts, the language rows and the storage lines.
    connect(&m_sources.reading, &Reading::languagesChanged, this, follow);
    connect(&m_sources.packs, &Packs::packsChanged, this, follow);
    if (m_sources.followStart)
        m_sources.followStart(this, follow);
    // The notes rows' counts: own notes, signature IDs, hidden comments, waiting sends.
    Notes& notes = m_sources.notes;
    // Pointers to signals of one class with the same parameters have one type, which lets them
    // stand together in this list; a signal with other parameters needs a connect of its own.
    for (auto signal :
         {&Notes::notesChanged, &Notes::signatureIdsChanged, &Notes::commentsChanged, &Notes::queueChanged})
        connect(&notes, signal, this, follow);
    // Needs m_none, m_checkUpdate and the items in place, since refresh() and filter() use them
    // without a test.
    refresh();
}

SettingsScreen::~SettingsScreen() = default;

QString SettingsScreen::t(const QString& key) const
{
    return m_sources.texts.t(key);
}

BackupSources SettingsScreen::backupSources() const
{
    return BackupSources{.userData = m_sources.userData, .texts = m_sources.texts, .now = m_sources.now};
}

// Puts a widget at the end of the page and records how to search, update and show it. A heading is
// made when the section differs from that of the item before, so the rows of one section must be
// added in one run; coming back to a section later would give it a second heading. An empty update
// or shown function is allowed: refresh() skips the one, and filter() takes the other to mean that
// the row applies. words has no such test, so a row must give it.
SettingsScreen::Item& SettingsScreen::add(const QString& section, QWidget* widget, std::function<QStringList()> words,
                                          std::function<void()> update, std::function<bool(bool)> shown)
{
    const qsizetype index = sectionIds().indexOf(section);
    const bool first = m_items.empty() || m_items.back().section != section;
    if (first) {
        // The internal section opens and closes, so its header is a tappable row and stays out of
        // m_headings; filter() gives it its text, mark and visibility.
        if (section == kInternal) {
            m_internalHeader = new SettingsLinkRow(
                u"settings-section-internal"_s, false, [this] { toggleInternal(); }, m_column);
            leadWith(m_internalHeader, SettingsIcon::Tune);
            m_list->addSpacing(spacing::small);
            m_list->addWidget(m_internalHeader);
        } else {
            QLabel* heading = plainLabel(m_column);
            heading->setObjectName(u"settings-section-"_s + section);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            followParentFont(heading, 1.25);
            QPalette palette = heading->palette();
            palette.setColor(QPalette::WindowText, colorsOf(this).primary);
            heading->setPalette(palette);
            heading->setContentsMargins(0, spacing::wide, 0, spacing::tiny);
            // Serves two purposes: refresh() and filter() look up title and count by the number,
            // and changeEvent() takes the mere presence of the property as the sign of a heading.
            heading->setProperty("section", QVariant(index));
            m_list->addWidget(heading);
            m_headings.append(heading);
        }
    }
    // Widgets made without a parent get their owner here. A change of parent also hides a widget;
    // filter() decides later what shows.
    widget->setParent(m_column);
    m_list->addWidget(widget);
    m_items.push_back(Item{section, widget, std::move(words), std::move(shown), std::move(update), {}, false});
    return m_items.back();
}

// The order of these calls is the order of the sections on the page.
void SettingsScreen::buildRows()
{
    buildLanguageRows();
    buildTextRows();
    buildScreenRows();
    buildCopyRows();
    buildNotesRows();
    buildConnectionRows();
    buildBackupRows();
    buildAboutRows();
    buildInternalRows();
}

// --- Language ---

void SettingsScreen::buildLanguageRows()
{
    // One row per readable language; remade only when the languages or the primary change.
    QVBoxLayout* rows = nullptr;
    // The box stays as one item of the page while its rows come and go, so m_items holds no
    // pointer to a row that is remade.
    QWidget* box = column(m_column, rows);
    // Remembers what the rows were last built from. It is shared because the update function that
    // holds it is stored away and may be copied, and the value must last from one refresh to the
    // next.
    auto shownFor = std::make_shared<QStringList>();
    add(
        u"language"_s, box,
        [this] {
            // Labels and codes are both searched, so a language is found by its name or by a code
            // such as "es".
            QStringList words{t(u"app.reading_language"_s)};
            const QStringList codes = m_sources.databases.readableLangs();
            for (const QString& code : codes)
                words << m_sources.labels.langLabel(code);
            words << codes;
            return words;
        },
        [this, box, rows, shownFor] {
            const QStringList codes = m_sources.databases.readableLangs();
            // Gathers signs of what the rows depend on: the codes, the primary language, a
            // translated text that changes with the interface language, and a theme colour,
            // because the radio marks are drawn in fixed colours. The list has at least three
            // entries, so the first comparison with the empty list fails and the rows are built.
            const QStringList now = QStringList(codes) << m_sources.fields.primary << t(u"app.reading_language"_s)
                                                       << colorsOf(box).primary.name();
            if (now == *shownFor)
                return;
            *shownFor = now;
            // takeAt() hands over the layout item, which does not own its widget, so both are
            // deleted.
            while (QLayoutItem* item = rows->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            const ThemeColors& colors = colorsOf(box);
            // With one language there is nothing to choose: a single row without a tap function
            // shows label and second line together. For code "es", label "Español" and menu name
            // "Spanish" that reads "Español · Spanish · ES".
            if (codes.size() == 1) {
                const QString code = codes.first();
                auto* row = new SettingsLinkRow(u"reading-"_s + code, false, {}, box);
                row->setTexts(t(u"app.reading_language"_s), m_sources.labels.langLabel(code) + u" · "_s +
                                                                langSecondLine(code, m_sources.labels.langLabel(code),
                                                                               m_sources.labels.langMenuName(code)));
                rows->addWidget(row);
                return;
            }
            if (codes.isEmpty())
                return;
            QLabel* heading = plainLabel(box);
            heading->setText(t(u"app.reading_language"_s));
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            // A font set whole keeps its size: it follows the text size only so.
            followParentFont(heading, 1.0);
            rows->addWidget(heading);
            for (const QString& code : codes) {
                const bool primary = code == m_sources.fields.primary;
                // The language already read gets an empty function, so its row has nothing to run
                // and shows no hover fill; the other rows make their code the primary one.
                auto* row = new SettingsLinkRow(u"reading-"_s + code, false,
                                                primary ? std::function<void()>() : std::function<void()>([this, code] {
                                                    m_sources.reading.choosePrimary(code);
                                                }),
                                                box);
                row->setTexts(m_sources.labels.langLabel(code), langSecondLine(code, m_sources.labels.langLabel(code),
                                                                               m_sources.labels.langMenuName(code)));
                // The radio mark: filled in the primary colour for the language read.
                row->setEndMark(lineIcon(primary ? colors.primary : colors.outline, 20, [primary](QPainter& p) {
                    p.drawEllipse(QRectF(4, 4, 16, 16));
                    if (primary) {
                        p.setBrush(p.pen().color());
                        p.drawEllipse(QRectF(8, 8, 8, 8));
                    }
                }));
                // The mark is only drawn, so a screen reader learns from this text which row is
                // the language read.
                row->setAccessibleDescription(primary ? t(u"app.reading_language"_s) : QString());
                rows->addWidget(row);
            }
        },
        [this](bool) { return !m_sources.databases.readableLangs().isEmpty(); });

    // The words reach further than the visible title: library, download and audio terms lead to
    // this row too.
    auto* library = new SettingsLinkRow(u"settings-library"_s, true, [this] { m_sources.view.openLibrary(); });
    leadWith(library, SettingsIcon::Download);
    add(
        u"language"_s, library,
        [this] {
            return QStringList{t(u"app.set_get_languages"_s), t(u"app.library"_s),       t(u"app.download"_s),
                               t(u"app.set_sec_languages"_s), t(u"app.set_sec_audio"_s), t(u"app.audio_packs"_s),
                               t(u"app.audio_packs_note"_s)};
        },
        [this, library] { library->setTexts(t(u"app.set_get_languages"_s)); });
}

// --- How the text looks ---

void SettingsScreen::buildTextRows()
{
    // Text size: the heading with the percentage, the slider in tenths from 80 % to 180 %.
    QVBoxLayout* sizeRows = nullptr;
    QWidget* size = column(m_column, sizeRows);
    QLabel* sizeHeading = plainLabel(size);
    auto* slider = new QSlider(Qt::Horizontal, size);
    slider->setObjectName(u"text-size-slider"_s);
    const SettingRow& scaleRange = settingRow(Setting::TextScale);
    // The slider counts whole tenths, so a range of 0.8 to 1.8 becomes 8 to 18. Rounding instead
    // of cutting guards against a product that lands just under a whole number.
    slider->setRange(static_cast<int>(std::lround(scaleRange.low * 10)),
                     static_cast<int>(std::lround(scaleRange.high * 10)));
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->installEventFilter(this);
    wheelOnlyWhenFocused(slider);
    sizeRows->addWidget(sizeHeading);
    sizeRows->addWidget(slider);
    connect(slider, &QSlider::valueChanged, this, [this](int tenths) {
        // Compares in tenths: with 1.24 stored, position 12 counts as the same and the finer value
        // is not overwritten.
        if (std::lround(m_sources.fields.textScale * 10) != tenths)
            m_sources.settings.setTextScale(tenths / 10.0);
    });
    add(
        u"text"_s, size, [this] { return QStringList{t(u"app.text_size"_s)}; },
        [this, sizeHeading, slider] {
            // 1.1 * 100 comes out slightly above 110 in binary, so the percentage is rounded to a
            // whole number before it is shown.
            const QString percent = QString::number(std::lround(m_sources.fields.textScale * 100)) + u'%';
            setText(sizeHeading, t(u"app.text_size"_s) + u"  "_s + percent);
            // Holds back valueChanged while the stored value is put into the slider, so that a
            // refresh is not taken for a move by the reader.
            const QSignalBlocker quiet(slider);
            slider->setValue(static_cast<int>(std::lround(m_sources.fields.textScale * 10)));
            slider->setAccessibleName(t(u"app.text_size"_s));
            slider->setAccessibleDescription(percent);
        });

    // Theme.
    QVBoxLayout* themeRows = nullptr;
    QWidget* theme = column(m_column, themeRows);
    QLabel* themeHeading = plainLabel(theme);
    auto* themeChoice = new FitSegments(
        {{QVariant(u"system"_s), t(u"app.theme_system"_s)},
         {QVariant(u"light"_s), t(u"app.theme_light"_s)},
         {QVariant(u"dark"_s), t(u"app.theme_dark"_s)}},
        QVariant(themeText(m_sources.fields.theme)),
        [this](const QVariant& value) { m_sources.settings.setTheme(readTheme(value.toString())); }, theme);
    themeChoice->setObjectName(u"theme-choice"_s);
    themeRows->addWidget(themeHeading);
    themeRows->addWidget(themeChoice);
    add(
        u"text"_s, theme,
        [this] {
            return QStringList{t(u"app.theme"_s), t(u"app.theme_system"_s), t(u"app.theme_light"_s),
                               t(u"app.theme_dark"_s)};
        },
        [this, themeHeading, themeChoice] {
            setText(themeHeading, t(u"app.theme"_s));
            themeChoice->setSelected(QVariant(themeText(m_sources.fields.theme)));
        });

    auto* prose = new SettingsSwitch(u"paragraph-mode"_s,
                                     [this](bool on) { m_sources.settings.setSwitch(Setting::ParagraphMode, on); });
    add(
        u"text"_s, prose,
        [this] {
            return QStringList{t(u"app.paragraph_mode"_s), t(u"app.paragraph_mode_hint"_s)};
        },
        [this, prose] {
            prose->setTexts(t(u"app.paragraph_mode"_s), t(u"app.paragraph_mode_hint"_s));
            prose->setOn(m_sources.fields.prose);
        });

    // Red letters, with the button that explains them.
    auto* red = new QWidget;
    auto* redRow = new QHBoxLayout(red);
    redRow->setContentsMargins(0, 0, 0, 0);
    auto* redSwitch = new SettingsSwitch(
        u"red-letters"_s, [this](bool on) { m_sources.settings.setSwitch(Setting::RedLetters, on); }, red);
    redSwitch->setSubtitleKey(u"red-letters-short"_s);
    auto* info = new QPushButton(u"?"_s, red);
    info->setObjectName(u"red-letters-info"_s);
    info->setFixedWidth(info->sizeHint().height());
    connect(info, &QPushButton::clicked, this, [this] { showRedLetters(); });
    redRow->addWidget(redSwitch, 1);
    redRow->addWidget(info, 0, Qt::AlignTop);
    add(
        u"text"_s, red,
        [this] {
            // The full hint and the convention are searched although the row shows just the first
            // sentence; the rest can be read in the dialog behind the button.
            return QStringList{t(u"app.red_letters"_s), t(u"app.red_letters_hint"_s), t(u"red.convention"_s)};
        },
        [this, redSwitch, info] {
            redSwitch->setTexts(t(u"app.red_letters"_s), firstSentence(t(u"app.red_letters_hint"_s)));
            redSwitch->setOn(m_sources.fields.redLetters);
            info->setToolTip(t(u"app.red_letters"_s) + u": "_s + t(u"app.help"_s));
        });

    // Chinese character forms with their example.
    QVBoxLayout* formRows = nullptr;
    QWidget* forms = column(m_column, formRows);
    QLabel* formsHeading = plainLabel(forms);
    QLabel* formsHint = plainLabel(forms);
    setMuted(formsHint, true);
    auto* formsChoice = new FitSegments(
        {{QVariant(u"print"_s), t(u"app.char_forms_print"_s)},
         {QVariant(u"trad"_s), t(u"app.char_forms_trad"_s)},
         {QVariant(u"simp"_s), t(u"app.char_forms_simp"_s)}},
        QVariant(charFormsText(m_sources.fields.charForms)),
        [this](const QVariant& value) { m_sources.settings.setCharForms(readCharForms(value.toString())); }, forms);
    formsChoice->setObjectName(u"char-forms"_s);
    QVBoxLayout* sampleRows = nullptr;
    QWidget* sample = column(forms, sampleRows);
    formRows->addWidget(formsHeading);
    formRows->addWidget(formsHint);
    formRows->addWidget(formsChoice);
    formRows->addWidget(sample);
    auto sampleShown = std::make_shared<QStringList>();
    add(
        u"text"_s, forms,
        [this] {
            return QStringList{t(u"app.char_forms"_s), t(u"app.char_forms_hint"_s)};
        },
        [this, formsHeading, formsHint, formsChoice, sample, sampleRows, sampleShown] {
            setText(formsHeading, t(u"app.char_forms"_s));
            setText(formsHint, t(u"app.char_forms_hint"_s));
            formsChoice->setSelected(QVariant(charFormsText(m_sources.fields.charForms)));
            // The first open edition with form tables gives the example.
            LangDb* edition = nullptr;
            // lang() is tested for null before its form tables are asked about. Among several
            // editions that have them, the order of openLangs() decides.
            for (const QString& code : m_sources.databases.openLangs())
                if (LangDb* db = m_sources.databases.lang(code); db && db->hasCharForms()) {
                    edition = db;
                    break;
                }
            std::optional<CharSample> found;
            if (edition)
                found = m_samples.sampleOf(*edition, m_sources.databases.generation());
            const QString chosenForms = charFormsText(m_sources.fields.charForms);
            // Gathers what the sample lines depend on: the edition, the three texts, the chosen
            // form, which is set in bold, and a translated text that changes with the interface
            // language. If nothing differs from last time, the lines stay as they are. No sample
            // gives an empty list.
            const QStringList now = found ? QStringList{edition->lang(), found->print, found->trad,
                                                        found->simp,     chosenForms,  t(u"app.char_forms_sample"_s)}
                                          : QStringList();
            if (now == *sampleShown)
                return;
            *sampleShown = now;
            while (QLayoutItem* item = sampleRows->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            sample->setVisible(found.has_value());
            if (!found)
                return;
            sampleRows->setContentsMargins(0, spacing::small, 0, 0);
            // Asked for with the edition's own language, so the sample gets the font families and
            // locale that go with its text. Without a style the label keeps the font family and
            // locale it already has.
            const std::optional<LangTextStyle> style =
                langTextStyle(m_sources.fields.primary, m_sources.fonts.fontLangs(), edition->lang());
            const std::pair<QString, QString> rows[] = {
                {u"print"_s, found->print}, {u"trad"_s, found->trad}, {u"simp"_s, found->simp}};
            for (const auto& [form, text] : rows) {
                const bool chosen = form == chosenForms;
                auto* line = new QWidget(sample);
                line->setObjectName(u"char-forms-sample-"_s + form);
                auto* lineRow = new QHBoxLayout(line);
                lineRow->setContentsMargins(0, 0, 0, 0);
                QLabel* label = plainLabel(line, false);
                label->setText(t(u"app.char_forms_"_s + form));
                // The same fixed width in each line makes the three samples start at one edge, so
                // they can be compared below each other.
                label->setFixedWidth(150);
                QFont labelFont = label->font();
                labelFont.setBold(chosen);
                label->setFont(labelFont);
                followParentFont(label, 0.9);
                QLabel* shown = plainLabel(line, false);
                shown->setObjectName(u"char-forms-sample-text-"_s + form);
                shown->setText(text);
                QFont textFont = shown->font();
                if (style)
                    textFont.setFamilies(style->families);
                textFont.setPixelSize(20);
                textFont.setBold(chosen);
                shown->setFont(textFont);
                if (style)
                    shown->setLocale(style->locale);
                shown->setAccessibleName(m_sources.texts.t(u"app.char_forms_sample"_s, TextParams{{u"text"_s, text}}));
                lineRow->addWidget(label);
                lineRow->addWidget(shown, 1);
                sampleRows->addWidget(line);
            }
        },
        [this](bool) {
            // The test gets the open databases and the codes of the closed ones, so whether the
            // row shows does not hang on the open editions alone.
            QList<LangDb*> open;
            for (const QString& code : m_sources.databases.openLangs())
                open << m_sources.databases.lang(code);
            return chineseFormsShown(open, m_sources.databases.closedLangs());
        });

    auto* marks =
        new SettingsSwitch(u"tag-marks"_s, [this](bool on) { m_sources.settings.setSwitch(Setting::TagMarks, on); });
    add(
        u"text"_s, marks, [this] { return QStringList{t(u"app.tag_marks"_s)}; },
        [this, marks] {
            marks->setTexts(t(u"app.tag_marks"_s), {});
            marks->setOn(m_sources.fields.tagMarks);
        });
}

// --- The screen around the text ---

void SettingsScreen::buildScreenRows()
{
    auto* autoHide = new SettingsSwitch(u"bar-autohide"_s,
                                        [this](bool on) { m_sources.settings.setSwitch(Setting::BarAutohide, on); });
    add(
        u"screen"_s, autoHide,
        [this] {
            return QStringList{t(u"app.bar_autohide"_s), t(u"app.bar_autohide_hint"_s)};
        },
        [this, autoHide] {
            autoHide->setTexts(t(u"app.bar_autohide"_s), t(u"app.bar_autohide_hint"_s));
            autoHide->setOn(m_sources.fields.barAutoHide);
        });

    auto* heat =
        new SettingsSwitch(u"heat-map"_s, [this](bool on) { m_sources.settings.setSwitch(Setting::HeatMap, on); });
    add(
        u"screen"_s, heat,
        [this] {
            return QStringList{t(u"app.heat_map"_s), t(u"app.heat_map_hint"_s)};
        },
        [this, heat] {
            heat->setTexts(t(u"app.heat_map"_s), t(u"app.heat_map_hint"_s));
            heat->setOn(m_sources.fields.heatMap);
        });

    // These rows belong to the heat map and are hidden while it is off. A search brings them up
    // all the same, so a reader can find them without knowing about the switch.
    const auto heatRows = [this](bool searching) { return m_sources.fields.heatMap || searching; };
    auto* recount = new SettingsLinkRow(u"settings-heat-recount"_s, false, [this] {
        m_sources.history.recountHeat();
        say(t(u"app.heat_recount_started"_s));
    });
    leadWith(recount, SettingsIcon::Refresh);
    add(
        u"screen"_s, recount, [this] { return QStringList{t(u"app.heat_recount"_s)}; },
        [this, recount] { recount->setTexts(t(u"app.heat_recount"_s), t(u"app.heat_recount_sub"_s)); }, heatRows);

    // The slots are optional, and one left empty adds no row. Rows made by a slot are added
    // without an update function, so refresh() takes just their search words anew and the widget
    // itself has to keep what it shows current.
    if (m_slots.heatCountActions)
        add(
            u"screen"_s, m_slots.heatCountActions(m_column),
            [this] {
                return QStringList{t(u"app.heat_fresh"_s), t(u"app.heat_from"_s), t(u"app.heat_recount"_s)};
            },
            {}, heatRows);
    if (m_slots.timeShownChoice)
        add(u"screen"_s, m_slots.timeShownChoice(m_column), [this] {
            return QStringList{t(u"app.time_shown"_s), t(u"app.time_shown_hint"_s), t(u"app.time_utc"_s)};
        });
    if (m_slots.historyKeepChoice)
        add(u"screen"_s, m_slots.historyKeepChoice(m_column), [this] {
            return QStringList{t(u"app.hist_keep"_s), t(u"app.hist_keep_hint"_s), t(u"app.history"_s)};
        });

    auto* help =
        new SettingsSwitch(u"help-icons"_s, [this](bool on) { m_sources.settings.setSwitch(Setting::HelpIcons, on); });
    add(
        u"screen"_s, help,
        [this] {
            return QStringList{t(u"app.set_help_icons"_s), t(u"app.set_help_icons_hint"_s)};
        },
        [this, help] {
            help->setTexts(t(u"app.set_help_icons"_s), t(u"app.set_help_icons_hint"_s));
            help->setOn(m_sources.fields.helpIcons);
        });
}

// --- Copy and share ---

void SettingsScreen::buildCopyRows()
{
    QVBoxLayout* rows = nullptr;
    QWidget* copy = column(m_column, rows);
    QLabel* hint = plainLabel(copy);
    hint->setObjectName(u"set-fmt-hint"_s);
    setMuted(hint, true);
    // Stores the new options first and then refreshes, since the search words of this row are made
    // from the stored settings. The refresh comes back to the update below, which leaves the
    // switches alone when they already show the stored options.
    auto* switches =
        new CopyFormatSwitches([this](const QString& key) { return t(key); }, copyOptions(m_sources.settings),
                               [this](const QuoteOptions& options) {
                                   setCopyOptions(m_sources.settings, options);
                                   refresh();
                               },
                               true, u"set-fmt"_s, copy);
    switches->setObjectName(u"set-fmt"_s);
    rows->addWidget(hint);
    rows->addWidget(switches);
    add(
        u"copy"_s, copy,
        [this] {
            return QStringList{t(u"app.set_sec_copy"_s), t(u"app.copy_format_hint"_s)}
                   << copyFormatWords(m_sources.settings);
        },
        [this, hint, switches] {
            setText(hint, t(u"app.copy_format_hint"_s));
            const QuoteOptions options = copyOptions(m_sources.settings);
            if (!(switches->options() == options))
                switches->setOptions(options);
        });
}

// --- Your notes and name ---

void SettingsScreen::buildNotesRows()
{
    QVBoxLayout* nameRows = nullptr;
    QWidget* name = column(m_column, nameRows);
    QLabel* nameLabel = plainLabel(name);
    nameLabel->setObjectName(u"settings-your-name-label"_s);
    auto* field = new QLineEdit(name);
    field->setObjectName(u"settings-your-name"_s);
    // setText() does not emit textEdited, so neither this line nor the update below stores a name;
    // typing does.
    field->setText(m_sources.notes.author());
    // Each keystroke stores the name cleaned; the field keeps what was typed.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A failure to store is reported here, because an exception must not leave a slot and pass
        // through Qt's event handling.
        try {
            m_sources.notes.setAuthor(text);
        } catch (const std::exception& e) {
            reportException(e, u"settings name"_s);
        }
    });
    nameRows->addWidget(nameLabel);
    nameRows->addWidget(field);
    add(
        u"notes"_s, name,
        [this] {
            return QStringList{t(u"app.your_name"_s), t(u"app.person"_s), t(u"app.set_sec_comments"_s)};
        },
        [this, nameLabel, field] {
            setText(nameLabel, t(u"app.your_name"_s));
            // A name changed elsewhere (an import) shows; the reader's own typing is left alone.
            if (!field->hasFocus() && !m_sources.notes.isAuthor(field->text()))
                field->setText(m_sources.notes.author());
        });

    auto* ids =
        new SettingsLinkRow(u"settings-signature-ids"_s, true, [this] { m_sources.openers.openSignatureIds(this); });
    leadWith(ids, SettingsIcon::Pen);
    add(
        u"notes"_s, ids,
        [this] {
            return QStringList{t(u"app.sig_ids"_s), t(u"app.sig_new"_s), t(u"app.person"_s)};
        },
        [this, ids] {
            const int count = static_cast<int>(m_sources.notes.signatureIds().size());
            ids->setTexts(t(u"app.sig_ids"_s),
                          count == 0 ? t(u"app.sig_none_short"_s)
                                     : m_sources.texts.t(u"app.sig_ids_count"_s, TextParams{{u"n"_s, count}}));
        });

    // Gets no function of its own, since turning it on is first a question and not yet a change;
    // the check box is connected below instead.
    auto* autoPublish = new SettingsSwitch(u"auto-publish-notes"_s, {});
    QPointer<SettingsSwitch> guard(autoPublish);
    connect(autoPublish->box(), &QCheckBox::toggled, this, [this, guard](bool on) {
        // Turning off is stored at once. Turning on puts the switch back, asks, and stores true
        // just when the answer is yes.
        if (!on) {
            m_sources.notes.setAutoPublishNotes(false);
            return;
        }
        // The switch stays off until the reader confirms.
        guard->setOn(false);
        m_sources.openers.askAutoPublish(this, [this](bool yes) {
            if (yes)
                m_sources.notes.setAutoPublishNotes(true);
        });
    });
    add(
        u"notes"_s, autoPublish,
        [this] {
            return QStringList{t(u"app.auto_publish"_s), t(u"app.auto_publish_hint"_s)};
        },
        [this, autoPublish] {
            autoPublish->setTexts(t(u"app.auto_publish"_s), t(u"app.auto_publish_hint"_s));
            autoPublish->setOn(m_sources.notes.autoPublishNotes());
        });

    auto* daily = new SettingsSwitch(u"daily-notes-pull"_s, [this](bool on) { m_sources.notes.setDailyNotesPull(on); });
    add(
        u"notes"_s, daily,
        [this] {
            return QStringList{t(u"app.notes_daily"_s), t(u"app.notes_daily_hint"_s)};
        },
        [this, daily] {
            daily->setTexts(t(u"app.notes_daily"_s), t(u"app.notes_daily_hint"_s));
            daily->setOn(m_sources.notes.dailyNotesPull());
        });

    // Carries the count from the update to the shown test. refresh() runs the updates before
    // filter(), so the test sees a fresh number, and while the reader types, filter() reads it
    // without asking the notes again.
    auto noteCount = std::make_shared<int>(0);
    auto* publish =
        new SettingsLinkRow(u"settings-publish"_s, true, [this] { m_sources.openers.openPublishScreen(this); });
    leadWith(publish, SettingsIcon::Outbox);
    publish->setSubtitleKey(u"settings-publish-count"_s);
    add(
        u"notes"_s, publish,
        [this] {
            return QStringList{t(u"app.publish_title"_s), t(u"app.saved_notes"_s), t(u"app.set_sec_comments"_s)};
        },
        [this, publish, noteCount] {
            *noteCount = m_sources.notes.ownNoteCount();
            publish->setTexts(t(u"app.publish_title"_s),
                              t(u"app.saved_notes"_s) + u" ("_s + QString::number(*noteCount) + u')');
        },
        [noteCount](bool) { return *noteCount > 0; });

    // Shared between update and shown test as the note count above; at 0 the row is hidden, as
    // there is nothing to bring back.
    auto hidden = std::make_shared<int>(0);
    auto* showHidden = new QPushButton;
    showHidden->setObjectName(u"settings-show-hidden"_s);
    showHidden->setFlat(true);
    connect(showHidden, &QPushButton::clicked, this, [this] { m_sources.notes.showHiddenAgain(); });
    auto* hiddenBox = new QWidget;
    auto* hiddenRow = new QHBoxLayout(hiddenBox);
    hiddenRow->setContentsMargins(0, 0, 0, 0);
    hiddenRow->addWidget(showHidden);
    hiddenRow->addStretch(1);
    // The search words are the button's own text. That works because refresh() calls the update
    // before the words; the other way round the words would carry the old count.
    add(
        u"notes"_s, hiddenBox, [showHidden] { return QStringList{showHidden->text()}; },
        [this, showHidden, hidden] {
            *hidden = m_sources.notes.hiddenCount();
            showHidden->setText(m_sources.texts.t(u"app.show_hidden_comments"_s, TextParams{{u"n"_s, *hidden}}));
        },
        [hidden](bool) { return *hidden > 0; });
}

// --- Connection ---

void SettingsScreen::buildConnectionRows()
{
    auto* offline = new SettingsSwitch(u"offline-mode"_s,
                                       [this](bool on) { m_sources.settings.setSwitch(Setting::OfflineMode, on); });
    add(
        u"connection"_s, offline,
        [this] {
            // The plain word "offline" is added untranslated, so it finds the switch whatever the
            // interface language is.
            return QStringList{offlineText(m_sources.texts, u"app.offline_mode"_s),
                               offlineText(m_sources.texts, offlineHintKey()), u"offline"_s};
        },
        [this, offline] {
            offline->setTexts(offlineText(m_sources.texts, u"app.offline_mode"_s),
                              offlineText(m_sources.texts, offlineHintKey()));
            offline->setOn(m_sources.fields.offline);
            // Drawn anew at each refresh, which covers both a turn of the switch and a change of
            // theme. The cloud is crossed out while offline mode is on.
            offline->setMark(cloudIcon(colorsOf(offline).onSurfaceVariant, m_sources.fields.offline));
        });

    auto* others =
        new SettingsSwitch(u"show-others-notes"_s, [this](bool on) { m_sources.notes.setShowOthersNotes(on); });
    add(
        u"connection"_s, others,
        [this] {
            return QStringList{t(u"app.show_others"_s), t(u"app.show_others_hint"_s), t(u"app.notes"_s)};
        },
        [this, others] {
            others->setTexts(t(u"app.show_others"_s), t(u"app.show_others_hint"_s));
            others->setOn(m_sources.notes.showOthersNotes());
        });

    // Turning it on also starts a check right away; turning it off just stores the choice.
    auto* check = new SettingsSwitch(u"check-on-start"_s, [this](bool on) {
        m_sources.settings.setSwitch(Setting::CheckOnStart, on);
        if (on)
            m_sources.chores.checkUpdatesNow();
    });
    check->setSubtitleKey(u"update-daily-sub"_s);
    add(
        u"connection"_s, check,
        [this] {
            return QStringList{t(u"app.update_daily"_s), t(u"app.update_daily_hint"_s), t(u"app.check_on_start"_s),
                               t(u"app.check_updates"_s)};
        },
        [this, check] {
            // The subtitle grows line by line: the hint alone before the first check, then the
            // time of the last check, and below it the number of waiting updates, if above zero,
            // and the note on a newer app. The last two are looked at only when a check is on
            // record.
            QStringList lines{t(u"app.update_daily_hint"_s)};
            if (const std::optional<QDateTime> last = m_sources.chores.lastUpdateCheck()) {
                lines << m_sources.texts.t(u"app.update_last"_s,
                                           TextParams{{u"when"_s, checkStamp(*last, m_sources.fields.timesInUtc)}});
                if (const int waiting = m_sources.chores.updatesWaiting(); waiting > 0)
                    lines << m_sources.texts.t(u"app.update_waiting"_s, TextParams{{u"n"_s, waiting}});
                if (newerAppReady(m_sources.chores))
                    lines << t(u"app.update_app_ready"_s);
            }
            check->setTexts(t(u"app.update_daily"_s), lines.join(u'\n'));
            check->setOn(m_sources.fields.checkOnStart);
        });

    auto* communication =
        new SettingsLinkRow(u"settings-communication"_s, true, [this] { m_sources.openers.openCommunication(this); });
    leadWith(communication, SettingsIcon::UpDown);
    communication->setSubtitleKey(u"settings-communication-sub"_s);
    add(
        u"connection"_s, communication,
        [this] {
            return QStringList{t(u"app.comm_title"_s),        t(u"app.comm_row_hint"_s), t(u"app.req_head"_s),
                               t(u"app.comm_waiting_head"_s), t(u"app.net_diary"_s),     t(u"app.comm_send_now"_s)};
        },
        [this, communication] {
            const int waiting = m_sources.notes.waitingCount();
            communication->setTexts(t(u"app.comm_title"_s), waiting < 1
                                                                ? t(u"app.comm_row_hint"_s)
                                                                : m_sources.texts.t(u"app.comm_waiting_short"_s,
                                                                                    TextParams{{u"n"_s, waiting}}));
        });
}

// --- Backup ---

void SettingsScreen::buildBackupRows()
{
    auto* save = new SettingsLinkRow(u"settings-export"_s, false,
                                     [this] { saveBackupFile(this, backupSources(), m_sources.picker); });
    leadWith(save, SettingsIcon::Upload);
    add(
        u"backup"_s, save,
        [this] {
            return QStringList{t(u"app.export"_s), t(u"app.set_sec_data"_s)};
        },
        [this, save] { save->setTexts(t(u"app.export"_s)); });
    auto* bring = new SettingsLinkRow(u"settings-import"_s, false,
                                      [this] { bringInFile(this, backupSources(), m_sources.picker); });
    leadWith(bring, SettingsIcon::Download);
    add(
        u"backup"_s, bring,
        [this] {
            return QStringList{t(u"app.import"_s), t(u"app.set_sec_data"_s)};
        },
        [this, bring] { bring->setTexts(t(u"app.import"_s)); });
    auto* tags = new SettingsLinkRow(u"settings-tagsets"_s, true,
                                     [this] { m_sources.openers.openTagSetsPage(this, m_sources.picker); });
    leadWith(tags, SettingsIcon::Label);
    add(
        u"backup"_s, tags,
        [this] {
            return QStringList{t(u"app.tagset_title"_s), t(u"app.set_sec_data"_s)};
        },
        [this, tags] { tags->setTexts(t(u"app.tagset_title"_s)); });
}

// --- About ---

void SettingsScreen::buildAboutRows()
{
    // dataBase is a function and not a text because library() may give null at one time and a
    // library at another. It is asked at each call and gives an empty text without a library.
    AboutThisCopySources aboutSources{.chores = m_sources.chores,
                                      .notes = m_sources.notes,
                                      .databases = m_sources.databases,
                                      .texts = m_sources.texts,
                                      .fields = m_sources.fields,
                                      .dataBase = [this] {
                                          const Library* library = m_sources.library();
                                          return library ? library->base() : QString();
                                      }};
    auto* about = new AboutThisCopy(std::move(aboutSources),
                                    [this](QWidget* context) { m_sources.openers.openWhatsNew(context); });
    add(
        u"about"_s, about,
        [this] {
            return QStringList{t(u"app.about_copy"_s), t(u"app.whats_new"_s)};
        },
        [about] { about->refresh(); });

    // The maker's addresses are build options like the sites; a row without its address is left out.
    struct Address
    {
        QString textKey;
        QString copyKey;
        QString label;
        std::function<QString()> address;
    };
    // Each entry holds two object keys, the key of its label and a function for the address. The
    // privacy entry returns an empty text when there is no data site, because the bare path would
    // count as an address and keep the row on the page.
    const Address addresses[] = {
        {u"settings-privacy-page"_s, u"settings-privacy-copy"_s, u"app.privacy"_s,
         [] { return builtInDataSite().isEmpty() ? QString() : builtInDataSite() + u"/app/privacy.html"_s; }},
        {u"settings-contact"_s, u"settings-contact-copy"_s, u"app.contact"_s, [] { return builtInContactAddress(); }},
        {u"settings-download-page"_s, u"settings-download-copy"_s, u"app.latest_version"_s,
         [] { return downloadPage(); }},
    };
    // The functions below capture the entry by value: the array is local and gone by the time they
    // are called.
    for (const Address& address : addresses) {
        auto* row = new AddressRow(m_sources.texts, address.textKey, address.copyKey);
        add(
            u"about"_s, row,
            [this, address] {
                return QStringList{t(address.label), address.address()};
            },
            [this, row, address] { row->setAddress(t(address.label), address.address()); },
            [address](bool) { return !address.address().isEmpty(); });
    }

    auto* why = new SettingsLinkRow(u"settings-why"_s, true, [this] { showWhyOldBibles(this, &m_sources.texts); });
    leadWith(why, SettingsIcon::Help);
    add(
        u"about"_s, why,
        [this] {
            return QStringList{t(u"app.why_old_bibles"_s), t(u"app.why_old_bibles_hint"_s)};
        },
        [this, why] { why->setTexts(t(u"app.why_old_bibles"_s)); });

    auto* credits =
        new SettingsLinkRow(u"settings-credits"_s, true, [this] { m_sources.openers.openCreditsPage(this); });
    leadWith(credits, SettingsIcon::Info);
    add(
        u"about"_s, credits,
        [this] {
            // The names of the open editions are searched too, so a reader who types the name of a
            // text is led to the credits. A code without a database is passed over.
            QStringList words{t(u"app.credits"_s), t(u"app.credits"_s)};
            for (const QString& code : m_sources.databases.openLangs())
                if (LangDb* db = m_sources.databases.lang(code))
                    words << db->editionName();
            return words;
        },
        [this, credits] { credits->setTexts(creditsTitle(m_sources.texts, m_sources.databases)); });

    auto* reports =
        new SettingsLinkRow(u"tester-reports"_s, true, [this] { m_sources.openers.openProblemReports(this); });
    leadWith(reports, SettingsIcon::Report);
    add(
        u"about"_s, reports,
        [this] {
            QStringList words;
            // Far more words than the row itself shows, so a search for terms such as those of the
            // network diary or the feedback mode also leads here.
            for (const char* key :
                 {"app.set_sec_diagnostics", "app.problem_reports", "app.problem_reports_hint", "app.problem_record",
                  "app.problem_history", "app.problem_delete", "app.set_feedback_mode", "app.set_feedback_mode_hint_v2",
                  "app.net_diary", "app.net_diary_hint", "app.last_stop", "app.share", "app.copy"})
                words << t(QString::fromLatin1(key));
            return words;
        },
        [this, reports] { reports->setTexts(t(u"app.problem_reports"_s), t(u"app.problem_reports_hint"_s)); });
}

// --- Internal settings ---

void SettingsScreen::buildInternalRows()
{
    QLabel* hint = plainLabel(m_column);
    setMuted(hint, true);
    add(
        kInternal, hint, [this] { return QStringList{t(u"app.set_internal_hint"_s)}; },
        [this, hint] { setText(hint, t(u"app.set_internal_hint"_s)); });

    auto* source = new SettingsLinkRow(u"settings-data-source"_s, false, [this] { editDataSource(); });
    leadWith(source, SettingsIcon::Storage);
    add(
        kInternal, source,
        [this] {
            // The library is asked for at each call and may be null; the row then shows its title
            // with no address under it.
            const Library* library = m_sources.library();
            return QStringList{t(u"app.data_source"_s), library ? library->base() : QString()};
        },
        [this, source] {
            const Library* library = m_sources.library();
            source->setTexts(t(u"app.data_source"_s), library ? library->base() : QString());
        });

    auto* site = new SettingsLinkRow(u"settings-pub-site"_s, false, [this] { editCommunitySite(); });
    leadWith(site, SettingsIcon::Globe);
    add(
        kInternal, site,
        [this] {
            return QStringList{t(u"app.pub_site"_s), m_sources.notes.site()};
        },
        [this, site] { site->setTexts(t(u"app.pub_site"_s), m_sources.notes.site()); });

    auto* keep = new SettingsSwitch(u"keep-langs-open"_s,
                                    [this](bool on) { m_sources.settings.setSwitch(Setting::KeepLangsOpen, on); });
    add(
        kInternal, keep,
        [this] {
            return QStringList{t(u"app.keep_langs_open"_s), t(u"app.keep_langs_open_hint"_s),
                               t(u"app.set_sec_performance"_s)};
        },
        [this, keep] {
            keep->setTexts(t(u"app.keep_langs_open"_s), t(u"app.keep_langs_open_hint"_s));
            keep->setOn(m_sources.fields.keepLangsOpen);
        });

    auto* resetBox = new QWidget;
    auto* resetRow = new QHBoxLayout(resetBox);
    resetRow->setContentsMargins(0, spacing::small, 0, 0);
    auto* reset = new QPushButton(resetBox);
    reset->setObjectName(u"settings-reset"_s);
    connect(reset, &QPushButton::clicked, this, [this] { askReset(); });
    resetRow->addWidget(reset);
    resetRow->addStretch(1);
    add(
        kInternal, resetBox, [this] { return QStringList{t(u"app.reset_defaults"_s)}; },
        [this, reset] {
            reset->setText(t(u"app.reset_defaults"_s));
            // Drawn again here because a change of theme ends in refresh(), and a finished icon
            // does not follow the palette by itself.
            reset->setIcon(settingsIcon(SettingsIcon::Refresh, colorsOf(this).onSurfaceVariant, 18));
        });
}

// --- Refreshing and narrowing ---

void SettingsScreen::refresh()
{
    // Sets the fixed texts first, then the section titles and the search texts kept apart from the
    // items, then brings each item up to date and filters at the end. The section titles must come
    // before the items, whose search texts contain them.
    m_box->setPlaceholderText(t(u"app.settings_search"_s));
    m_box->clearButton()->setToolTip(t(u"app.clear"_s));
    m_help->setText(t(u"app.help"_s));
    m_feedback->setText(t(u"app.send_feedback_page"_s));
    setText(m_none, t(u"app.settings_none"_s));
    m_checkUpdate->setText(t(u"app.check_update"_s));
    // Any other value, an empty one too, counts as closed.
    m_advancedStored = m_sources.settings.setting(Setting::SettingsAdvanced) == u"open"_s;

    m_sectionTitles.clear();
    for (const QString& id : sectionIds())
        m_sectionTitles << t(u"app.set_sec_"_s + id);
    for (QLabel* heading : m_headings)
        setText(heading, m_sectionTitles.value(heading->property("section").toInt()));
    // The internal header and the update button are not items, so their search texts are kept
    // apart and filter() tests them on their own.
    m_advancedHaystack = settingsHaystack({t(u"app.set_advanced"_s), t(u"app.set_sec_internal"_s)});
    m_checkHaystack = settingsHaystack({t(u"app.check_update"_s), t(u"app.update_reload"_s)});

    for (Item& item : m_items) {
        try {
            // Comes before the words, since some rows take their words from what the update has
            // just set, as the button for hidden comments does.
            if (item.update)
                item.update();
            const QString title = m_sectionTitles.value(sectionIds().indexOf(item.section));
            // The section's title is part of the search text of its rows, so typing it keeps the
            // whole section on the page.
            item.haystack = settingsHaystack(QStringList(item.words()) << title);
        } catch (const std::exception& e) {
            // A row whose data cannot be read keeps what it showed; the rest of the page goes on.
            reportException(e, u"settings "_s + item.widget->objectName());
        }
    }
    filter();
}

// A search opens the section for as long as it lasts without touching the stored choice, which
// counts again once the box is cleared.
bool SettingsScreen::internalOpen() const
{
    return !m_search.isEmpty() || m_advancedStored;
}

// Decides for each item whether it is kept, which means that it applies and matches, then sets the
// visibility of rows, headings and the fixed parts. It works on the texts that refresh() has
// folded, so a keystroke does not fold them again. An empty search has no pieces and keeps each
// item that applies. White space alone has no pieces either, yet counts as searching, so the
// internal section opens and the help buttons go.
void SettingsScreen::filter()
{
    const bool searching = !m_search.isEmpty();
    const QStringList pieces = settingsPieces(m_search);
    // A hit on the header's own words keeps the internal rows that apply, even if none of them
    // matches; with no row kept the header would be hidden too.
    const bool advancedHit = searching && settingsMatchPieces(pieces, m_advancedHaystack);
    const bool open = internalOpen();
    QList<int> keptIn(sectionIds().size(), 0);
    int kept = 0;
    for (Item& item : m_items) {
        const bool there = !item.shown || item.shown(searching);
        // Kept does not yet mean visible: rows of a folded internal section are counted as well,
        // or its header would vanish and could not be tapped open.
        item.kept = there && (settingsMatchPieces(pieces, item.haystack) || (item.section == kInternal && advancedHit));
        if (item.kept) {
            ++kept;
            ++keptIn[sectionIds().indexOf(item.section)];
        }
    }
    // Hide first, then show, so the page never grows for a moment with both.
    for (Item& item : m_items)
        if (!item.kept || (item.section == kInternal && !open))
            item.widget->setVisible(false);
    for (Item& item : m_items)
        if (item.kept && (item.section != kInternal || open))
            item.widget->setVisible(true);
    // A heading goes when its last row goes: "copy" has number 3, so with no copy row kept
    // keptIn[3] is 0 and its heading is hidden.
    for (QLabel* heading : m_headings)
        heading->setVisible(keptIn.value(heading->property("section").toInt()) > 0);
    if (m_internalHeader) {
        m_internalHeader->setVisible(keptIn.value(sectionIds().indexOf(kInternal)) > 0);
        m_internalHeader->setTexts(t(u"app.set_advanced"_s), t(u"app.set_sec_internal"_s));
        // Set here and not in refresh() because a tap and a search both change the open state and
        // run filter() alone.
        m_internalHeader->setEndMark(expandIcon(colorsOf(this).onSurfaceVariant, open));
        m_internalHeader->setCursor(searching ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    m_buttons->setVisible(!searching);
    m_none->setVisible(kept == 0);
    m_checkUpdate->setVisible(settingsMatchPieces(pieces, m_checkHaystack));
}

void SettingsScreen::setSearch(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    filter();
}

void SettingsScreen::toggleInternal()
{
    if (!m_search.isEmpty())
        return; // while searching the section is open and the header takes no tap
    // Writes the opposite of the known state and reads it back, so that m_advancedStored holds
    // what the settings really keep. Calling filter() here makes the change visible without
    // waiting for a signal.
    m_sources.settings.setSetting(Setting::SettingsAdvanced, m_advancedStored ? u"closed"_s : u"open"_s);
    m_advancedStored = m_sources.settings.setting(Setting::SettingsAdvanced) == u"open"_s;
    filter();
}

// --- Keys ---

bool SettingsScreen::event(QEvent* event)
{
    // The find key focuses this page's own box while the page has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Find)) {
            // Accepting the override tells Qt to deliver the key as an ordinary KeyPress instead
            // of letting a shortcut take it; the block below then handles that press.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Find)) {
            m_box->setFocus(Qt::ShortcutFocusReason);
            m_box->selectAll();
            return true;
        }
    }
    return QWidget::event(event);
}

// Sees the events of the search box and the text-size slider before they do; returning true ends
// an event here. In the box, Escape clears the text and Down goes to the rows. The slider's keys
// go through the settings instead of its own stepping.
bool SettingsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && watched == m_box) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is claimed just while there is text to clear; with an empty box it stays free for
        // a shortcut that uses it.
        if (key->key() == Qt::Key_Escape && !m_box->text().isEmpty()) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_box) {
        if (key->key() == Qt::Key_Escape && !m_box->text().isEmpty()) {
            m_box->clear();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusFirstRow();
            return true;
        }
    }
    if (watched->objectName() == u"text-size-slider"_s) {
        // The slider steps by tenths within 80 % .. 180 %.
        double delta = 0;
        // Up and right enlarge, down and left shrink, and the page keys move by one tenth as well.
        // Keys such as Home and End leave delta at 0 and reach the slider itself.
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp)
            delta = 0.1;
        else if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown)
            delta = -0.1;
        if (delta != 0) {
            // Steps from the stored scale and not from the slider's position; at the upper end 1.8
            // + 0.1 stays 1.8. The slider takes its new position from the setting at the next
            // refresh, and returning true keeps it from moving by itself as well.
            m_sources.settings.setTextScale(step(m_sources.fields.textScale, delta));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Walks the focus chain from the search box to the first widget that Tab could reach. The chain is
// a ring, so coming back to the box ends the walk, and the focus stays where it is when nothing
// fits.
void SettingsScreen::focusFirstRow()
{
    for (QWidget* next = m_box->nextInFocusChain(); next && next != m_box; next = next->nextInFocusChain()) {
        // Skips the box's own parts and widgets of the window that lie outside this page's column.
        if (m_box->isAncestorOf(next) || !m_column->isAncestorOf(next))
            continue;
        // Visibility is asked relative to the column, so rows hidden by filter() are passed over.
        // A widget that takes the focus by click alone fails the last test.
        if (next->isVisibleTo(m_column) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            m_scroll->ensureWidgetVisible(next);
            return;
        }
    }
}

void SettingsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The flag stops a nested run, should setting palettes or refreshing bring another palette
    // change before this one is done.
    if (event->type() != QEvent::PaletteChange || m_recolouring)
        return;
    // The theme changed: the colours set on labels and drawn into marks follow it.
    m_recolouring = true;
    const ThemeColors& colors = colorsOf(this);
    // The search also reaches labels inside the rows, so the subtitles that SettingsLinkRow marks
    // as muted get their colour here.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Tested by presence and not by value, because the first section has number 0, which would
        // read as false.
        const bool heading = label->property("section").isValid();
        if (!heading && !label->property("muted").toBool())
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, heading ? colors.primary : colors.onSurfaceVariant);
        label->setPalette(palette);
    }
    m_box->clearButton()->setIcon(shellIcon(ShellIcon::Close, colors.onSurfaceVariant, 16));
    // Icons drawn in a theme colour do not follow the palette, so refresh() draws them again. It
    // also remakes the language rows when the primary colour has changed, as that colour is in
    // their comparison list.
    refresh();
    m_recolouring = false;
}

void SettingsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Pages pushed from a row may change what it shows: refresh when they close.
    if (!m_stackWatched)
        if (PageStack* stack = PageStack::of(this)) {
            // Set as soon as a stack is found, so that showing the page again does not connect a
            // second time. Until then each show tries again; the constructor would be too early,
            // since the page need not stand in a stack yet.
            m_stackWatched = true;
            connect(stack, &PageStack::depthChanged, this, [this](int depth) {
                if (depth == 1)
                    refresh();
            });
        }
}

// --- Actions ---

void SettingsScreen::say(const QString& text)
{
    if (Messenger* messenger = Messenger::of(this))
        messenger->say(text);
}

// The dialog deletes itself on closing, and open() returns at once, so code placed after it could
// not count on the reader having finished.
void SettingsScreen::showRedLetters()
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"red-letters-dialog"_s);
    dialog->setWindowTitle(t(u"app.red_letters"_s));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* title = plainLabel(dialog);
    title->setText(t(u"app.red_letters"_s));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    followParentFont(title, 1.2);
    // A text field scrolls when hint and convention together are longer than the dialog, which a
    // label would not do.
    auto* text = new QTextEdit(dialog);
    text->setObjectName(u"red-letters-full"_s);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setPlainText(t(u"app.red_letters_hint"_s) + u"\n\n"_s + t(u"red.convention"_s));
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* close = buttons->addButton(t(u"app.close"_s), QDialogButtonBox::RejectRole);
    close->setObjectName(u"red-letters-close"_s);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(title);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
    dialog->resize(480, 360);
    dialog->open();
}

void SettingsScreen::askReset()
{
    auto* box = new QMessageBox(QMessageBox::Question, t(u"app.reset_defaults"_s), t(u"app.reset_defaults_q"_s),
                                QMessageBox::NoButton, this);
    box->setObjectName(u"settings-reset-dialog"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(t(u"app.cancel"_s), QMessageBox::RejectRole);
    QPushButton* yes = box->addButton(t(u"app.reset_defaults"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"settings-reset-yes"_s);
    yes->setDefault(true);
    QPointer<SettingsScreen> page(this);
    connect(box, &QMessageBox::accepted, this, [page] {
        if (!page)
            return;
        page->m_sources.settings.resetInternalSettings();
        page->say(page->t(u"app.reset_done"_s));
    });
    box->open();
}

// Without a library there is no present address to start from, so nothing opens. The answer comes
// through the callback, possibly after this page is gone, hence the guarded pointer; an answer
// without a value ends it.
void SettingsScreen::editDataSource()
{
    const Library* library = m_sources.library();
    if (!library)
        return;
    QPointer<SettingsScreen> page(this);
    askText(
        this, t(u"app.data_source"_s), u"https://…"_s, t(u"app.save"_s), t(u"app.cancel"_s),
        [page](std::optional<QString> answer) {
            if (!page || !answer)
                return;
            // Three outcomes: an empty optional ends without a message, an error shows its
            // translated text and stores nothing, and a value is stored in the form the check gave
            // back, not as typed.
            const std::optional<Result<QString>> checked = checkDataSource(*answer);
            if (!checked)
                return;
            if (!checked->isOk()) {
                page->say(page->t(checked->error().key));
                return;
            }
            page->m_sources.settings.setDataBase(checked->value());
        },
        false, library->base());
    // Has to follow askText(), because it looks for the dialog's field among the page's
    // descendants and does nothing when there is none.
    widenAddressField(this);
}

void SettingsScreen::editCommunitySite()
{
    // The notes must report the community part as ready before its site can be changed; until then
    // a tap on the row does nothing.
    if (!m_sources.notes.communityReady())
        return;
    QPointer<SettingsScreen> page(this);
    askText(
        this, t(u"app.pub_site"_s), u"https://…"_s, t(u"app.save"_s), t(u"app.cancel"_s),
        [page](std::optional<QString> answer) {
            if (!page || !answer)
                return;
            // Handled as for the data source, but with the check for a publishing site, and stored
            // as a setting of its own.
            const std::optional<Result<QString>> checked = checkPublishingSite(*answer);
            if (!checked)
                return;
            if (!checked->isOk()) {
                page->say(page->t(checked->error().key));
                return;
            }
            page->m_sources.settings.setCommunitySite(checked->value());
        },
        false, m_sources.notes.site());
    widenAddressField(this);
}

} // namespace qf
