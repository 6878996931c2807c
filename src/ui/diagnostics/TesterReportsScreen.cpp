/*
 * Builds the page of recording switches and the report box, and keeps both in step with the stored
 * settings. A control that changes something stores the change first and then calls remake(),
 * which builds the report text again, puts it in the box and ends with refresh() to set the
 * controls from the stored values. Changes announced by the settings go to refresh() alone, so
 * they leave the report text as it is. The copy paths hand out m_report, the text built last.
 */
#include "ui/diagnostics/TesterReportsScreen.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "platform/diagnostics/SessionLog.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "ui/diagnostics/ProblemReport.h"
#include "ui/settings/SettingsSwitch.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/controls/PlainLabel.h"
#include "ui/widgets/controls/WheelGuard.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Days, kept as item data in the box; refresh() finds the entry by this number. 0 stands for
// keeping entries until recording is turned off.
const int kKeepChoices[] = {1, 3, 7, 30, 0};
// The same texts that reportDays() returns, so refresh() can look its result up among the items.
const char* const kSpans[] = {"1", "3", "7", "30", "all"};

} // namespace

QString daysLabel(const StateServices& texts, const QString& span)
{
    if (span == u"all"_s)
        return texts.t(u"app.diag_range_all"_s);
    if (span == u"1"_s)
        return texts.t(u"app.diag_range_day"_s);
    // The span goes into the text as it is: "7" fills the place of n.
    return texts.t(u"app.diag_range_days"_s, TextParams{{u"n"_s, span}});
}

TesterReportsScreen::TesterReportsScreen(ReportSources report, Settings& settings, const StateServices& texts,
                                         QWidget* parent)
    : QWidget(parent), m_sources(std::move(report)), m_settings(settings), m_texts(texts)
{
    setObjectName(u"tester-reports"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PageBar(texts, t(u"app.problem_reports"_s), this));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"tester-reports-list"_s);
    // Lets the content follow the width of the view, which the wrapping labels need.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::wide);

    QLabel* nothingSent = wrappedPlainLabel({}, body);
    nothingSent->setObjectName(u"reports-nothing-sent"_s);
    nothingSent->setText(t(u"app.problem_nothing_sent"_s));
    list->addWidget(nothingSent);

    m_record = new SettingsSwitch(
        u"problem-record"_s,
        [this](bool on) {
            // Stored before remake(), so that the report built there can read the new value.
            m_settings.setSwitch(Setting::ProblemRecordOn, on);
            remake();
        },
        body);
    m_record->setTexts(t(u"app.problem_record"_s), t(u"app.problem_record_hint2"_s));
    list->addWidget(m_record);

    auto* keepRow = new QHBoxLayout;
    QLabel* keepLabel = wrappedPlainLabel({}, body);
    keepLabel->setText(t(u"app.problem_keep"_s));
    m_keep = new QComboBox(body);
    m_keep->setObjectName(u"record-keep"_s);
    wheelOnlyWhenFocused(m_keep);
    // The label depends on the number: 0 and 1 have texts of their own, while 3, 7 and 30 share
    // one with the number filled in.
    for (const int days : kKeepChoices)
        m_keep->addItem(days == 0   ? t(u"app.problem_keep_always"_s)
                        : days == 1 ? t(u"app.problem_keep_day"_s)
                                    : m_texts.t(u"app.problem_keep_days"_s, TextParams{{u"n"_s, days}}),
                        days);
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // refresh() can set the box without writing the setting back.
    connect(m_keep, &QComboBox::activated, this, [this](int index) {
        m_settings.setProblemKeepDays(m_keep->itemData(index).toInt());
        remake();
    });
    keepRow->addWidget(keepLabel);
    keepRow->addWidget(m_keep);
    keepRow->addStretch(1);
    list->addLayout(keepRow);

    m_delete = new QPushButton(t(u"app.problem_delete"_s), body);
    m_delete->setObjectName(u"problem-delete"_s);
    m_delete->setFlat(true);
    // Goes through a question first; nothing is deleted by this click itself.
    connect(m_delete, &QPushButton::clicked, this, [this] { askDelete(); });
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addWidget(m_delete);
    deleteRow->addStretch(1);
    list->addLayout(deleteRow);

    // Built in every case and shown or hidden by refresh(), so a stop cleared while the page is
    // open needs no change to the layout code.
    m_lastStop = new QWidget(body);
    m_lastStop->setObjectName(u"last-stop"_s);
    auto* stopRow = new QHBoxLayout(m_lastStop);
    stopRow->setContentsMargins(0, spacing::small, 0, spacing::small);
    auto* stopText = new QVBoxLayout;
    QLabel* stopTitle = wrappedPlainLabel({}, m_lastStop);
    stopTitle->setText(t(u"app.last_stop"_s));
    QPalette warning = stopTitle->palette();
    warning.setColor(QPalette::WindowText, colorsOf(this).error);
    stopTitle->setPalette(warning);
    m_lastStopLine = wrappedPlainLabel({}, m_lastStop, 0.9);
    m_lastStopLine->setObjectName(u"last-stop-line"_s);
    // Lets the reader select the line and copy it on its own.
    m_lastStopLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    stopText->addWidget(stopTitle);
    stopText->addWidget(m_lastStopLine);
    auto* clear = new QPushButton(t(u"app.clear"_s), m_lastStop);
    clear->setObjectName(u"last-stop-clear"_s);
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, this, [this] {
        // The stop is cleared before remake(), whose refresh() then finds none and hides this row.
        sessionLog().clearLastStop();
        remake();
    });
    stopRow->addLayout(stopText, 1);
    stopRow->addWidget(clear, 0, Qt::AlignTop);
    list->addWidget(m_lastStop);

    m_feedback = new SettingsSwitch(
        u"feedback-mode"_s,
        [this](bool on) {
            m_settings.setSwitch(Setting::FeedbackMode, on);
            remake();
        },
        body);
    m_feedback->setTexts(t(u"app.set_feedback_mode"_s), t(u"app.set_feedback_mode_hint_v2"_s));
    list->addWidget(m_feedback);

    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    list->addWidget(divider);
    QLabel* heading = wrappedPlainLabel({}, body);
    heading->setText(t(u"app.problem_report"_s));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    followParentFont(heading, 1.2);
    list->addWidget(heading);

    auto* rangeRow = new QHBoxLayout;
    QLabel* rangeLabel = wrappedPlainLabel({}, body);
    rangeLabel->setText(t(u"app.problem_report_days"_s));
    m_range = new QComboBox(body);
    m_range->setObjectName(u"diag-range"_s);
    wheelOnlyWhenFocused(m_range);
    for (const char* span : kSpans)
        m_range->addItem(daysLabel(m_texts, QString::fromLatin1(span)), QString::fromLatin1(span));
    // The span reaches the report through the settings: problemReportText() is given just the
    // sources and the history choice.
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        m_settings.setSetting(Setting::ProblemReportDays, m_range->itemData(index).toString());
        remake();
    });
    rangeRow->addWidget(rangeLabel);
    rangeRow->addWidget(m_range);
    rangeRow->addStretch(1);
    list->addLayout(rangeRow);

    // A row whose long title wraps: a plain tick box's text does not, and widened the page past a
    // narrow window.
    m_history = new SettingsSwitch(
        u"report-history"_s,
        [this](bool on) {
            // Held in the page and not stored, so a newly opened page starts without the history.
            // refresh() does not touch this switch either.
            m_withHistory = on;
            remake();
        },
        body);
    m_history->setTexts(t(u"app.problem_history"_s), QString());
    list->addWidget(m_history);
    QLabel* hint = wrappedPlainLabel({}, body, 0.9);
    hint->setText(t(u"app.problem_json_hint"_s));
    list->addWidget(hint);

    m_json = new QPlainTextEdit(body);
    m_json->setObjectName(u"report-json"_s);
    m_json->setReadOnly(true);
    // A fixed height makes a long report scroll inside the box and keeps the buttons below at the
    // same place.
    m_json->setFixedHeight(320);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(11);
    m_json->setFont(mono);
    // The box has the focus when its text is clicked and would handle Ctrl+C itself, so the page
    // has to see the key first.
    m_json->installEventFilter(this);
    list->addWidget(m_json);

    auto* buttons = new QHBoxLayout;
    auto* copyButton = new QPushButton(t(u"app.copy"_s), body);
    copyButton->setObjectName(u"diag-copy"_s);
    auto* share = new QPushButton(t(u"app.share"_s), body);
    share->setObjectName(u"diag-share"_s);
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    // No share sheet reaches the screens on this desktop: sharing copies and says so.
    connect(share, &QPushButton::clicked, this, [this] { copy(); });
    buttons->addWidget(copyButton);
    buttons->addWidget(share);
    buttons->addStretch(1);
    list->addLayout(buttons);
    list->addStretch(1);
    // The body was made without a parent; it is handed to the wrapper, and the scroll area takes
    // ownership of the wrapper.
    scroll->setWidget(new ReadingWidth(body));

    // Calls refresh() and not remake(): a change made elsewhere updates the controls, while the
    // text being read, its selection and its scroll position stay. The page's own handlers call
    // remake() themselves after storing.
    connect(&m_settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::ProblemRecordOn || key == Setting::FeedbackMode || key == Setting::ProblemKeepDays ||
            key == Setting::ProblemReportDays || key == Setting::ProblemRecord)
            refresh();
    });
    // Has to come last, since it uses the box, the switches and the last-stop row, whose pointers
    // have no value until they are created above.
    remake();
}

QString TesterReportsScreen::t(const QString& key) const
{
    return m_texts.t(key);
}

// Sets the controls from the stored state and never builds the report, so it is cheap enough to
// run on a settings signal.
void TesterReportsScreen::refresh()
{
    m_record->setOn(m_sources.fields.problemRecordOn);
    m_feedback->setOn(m_sources.fields.feedbackMode);
    // The blockers last to the end of the method and silence both boxes while their index is set
    // from code.
    const QSignalBlocker quietKeep(m_keep);
    // findData() gives -1 for a number that is not offered; a stored 5 would therefore show the
    // first entry, while the stored value stays 5.
    m_keep->setCurrentIndex(std::max(0, m_keep->findData(m_sources.fields.problemKeepDays)));
    const QSignalBlocker quietRange(m_range);
    // reportDays() first turns an unknown text into "1", so the lookup has a match: "all" gives
    // index 4 and "12" gives index 0.
    m_range->setCurrentIndex(
        std::max(0, m_range->findData(reportDays(m_settings.setting(Setting::ProblemReportDays)))));
    const std::optional<Json>& stop = sessionLog().lastStop();
    m_lastStop->setVisible(stop.has_value());
    // Without a stop the line keeps its old text, which is not seen because the row is hidden.
    if (stop)
        m_lastStopLine->setText(sessionLog().stopLineOf(*stop));
}

void TesterReportsScreen::remake()
{
    m_report = problemReportText(m_sources, m_withHistory);
    // The box keeps its scroll position where it can.
    const int at = m_json->verticalScrollBar() ? m_json->verticalScrollBar()->value() : 0;
    // Setting the text sends the view back to the top, so the position is read before and put back
    // after. The scroll bar limits it to its range: a position of 900 in a report that now ends at
    // 400 becomes 400.
    m_json->setPlainText(m_report);
    if (m_json->verticalScrollBar())
        m_json->verticalScrollBar()->setValue(at);
    // Runs after the change was stored, so the controls show what the settings hold and not merely
    // what was clicked.
    refresh();
}

bool TesterReportsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C in the box copies the whole report unless part of it is chosen.
    if (watched == m_json && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With a selection the key passes on, and the box copies the chosen part.
        if (key->matches(QKeySequence::Copy) && !m_json->textCursor().hasSelection()) {
            copy();
            // Keeps the key from the box, which has already been served by the page's own copy.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TesterReportsScreen::copy()
{
    // Takes the text built last without building it again. remake() sets m_report and the box
    // together, so the copy matches what is shown.
    copyAndSay(this, m_texts, m_report, t(u"app.copied"_s));
}

void TesterReportsScreen::askDelete()
{
    // No standard buttons, so the two added below carry the program's own texts. The page is the
    // parent, so the box goes away with it.
    auto* box = new QMessageBox(QMessageBox::Question, t(u"app.problem_delete"_s), t(u"app.problem_delete_ask"_s),
                                QMessageBox::NoButton, this);
    box->setObjectName(u"problem-delete-dialog"_s);
    // Shows the translated texts literally, even if one holds characters that look like markup.
    box->setTextFormat(Qt::PlainText);
    // The box is opened without waiting, so no code here is left to delete it after the answer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The reject role also makes this the button that Escape stands for.
    QPushButton* no = box->addButton(t(u"app.cancel"_s), QMessageBox::RejectRole);
    no->setObjectName(u"problem-delete-no"_s);
    QPushButton* yes = box->addButton(t(u"app.delete"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"problem-delete-yes"_s);
    QPointer<TesterReportsScreen> page(this);
    // Sent for the button with the accept role; cancelling ends the dialog with nothing done. The
    // guarded pointer is null once the page is gone.
    connect(box, &QMessageBox::accepted, this, [page] {
        if (!page)
            return;
        // Deletion comes before the rebuild; the other way round, the box and the text that copy()
        // hands out would still hold the old entries.
        page->m_settings.deleteProblemRecord();
        page->remake();
    });
    // Returns at once, and the answer arrives later through the signal above.
    box->open();
}

} // namespace qf
