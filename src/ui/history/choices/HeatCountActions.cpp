/*
 * Builds two tappable rows that make History count visits anew, and reports how that went. The
 * first row calls History directly; the second opens a dialog whose accepted day travels through
 * countFrom to History. On either path a std::exception is reported under one shared place name
 * and ends the action, so the message to the reader appears only after History has returned
 * normally.
 */
#include "ui/history/choices/HeatCountActions.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/reading/Reading.h"
#include "ui/history/rows/HistoryIcons.h"
#include "ui/settings/SettingsLinkRow.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kPlace = QStringLiteral("visit counts");
// 30 × 86,400 seconds, so thirty days.
constexpr qint64 kShownBackSeconds = 2'592'000;

} // namespace

// The history and the texts are kept as references and must outlive this widget; `reading` is used
// only here, for its signal.
HeatCountActions::HeatCountActions(History& history, Reading& reading, const StateServices& texts,
                                   std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), m_history(history), m_texts(texts), m_now(std::move(now))
{
    setObjectName(u"heat-count-actions"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_fresh = new SettingsLinkRow(
        u"settings-heat-fresh"_s, false,
        [this] {
            // The exception is stopped here so that it does not travel on into Qt's event
            // handling, and the return skips the done message.
            try {
                m_history.startHeatFresh();
            } catch (const std::exception& error) {
                reportException(error, kPlace);
                return;
            }
            say(u"app.heat_fresh_done"_s);
        },
        this);
    m_fresh->setTexts(m_texts.t(u"app.heat_fresh"_s), m_texts.t(u"app.heat_fresh_sub"_s));
    // Their icons lead, as on the recount row above them, so that the three read as one list.
    m_fresh->setLeadingIcon([](const QColor& colour) { return historyToolIcon(HistoryTool::Restart, colour); });
    column->addWidget(m_fresh);
    m_from = new SettingsLinkRow(
        u"settings-heat-from"_s, false, [this] { pickDay(); }, this);
    m_from->setTexts(m_texts.t(u"app.heat_from"_s));
    m_from->setLeadingIcon([](const QColor& colour) { return historyToolIcon(HistoryTool::Calendar, colour); });
    column->addWidget(m_from);
    // The rows keep the strings they were given, so a language change has to hand them over again.
    connect(&reading, &Reading::languagesChanged, this, [this] {
        m_fresh->setTexts(m_texts.t(u"app.heat_fresh"_s), m_texts.t(u"app.heat_fresh_sub"_s));
        m_from->setTexts(m_texts.t(u"app.heat_from"_s));
    });
}

// Looks the messenger up at each call; when there is none the text is dropped silently.
void HeatCountActions::say(const QString& key)
{
    if (Messenger* messenger = Messenger::of(this))
        messenger->say(m_texts.t(key));
}

void HeatCountActions::countFrom(const QDate& day)
{
    try {
        // A QDateTime built from a date and a time is local, so the instant depends on the zone: 7
        // March 2024 at UTC+2 becomes 1709762400000, which is 22:00 UTC on 6 March.
        m_history.recountHeatFrom(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    } catch (const std::exception& error) {
        reportException(error, kPlace);
        return;
    }
    say(u"app.heat_recount_started"_s);
}

void HeatCountActions::pickDay()
{
    // Local time, because countFrom reads the picked day as a local one; the last day offered is
    // then the device's own today.
    const QDateTime now = m_now().toLocalTime();
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"settings-heat-from-dialog"_s);
    dialog->setWindowTitle(m_texts.t(u"app.heat_from"_s));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"settings-heat-from-calendar"_s);
    calendar->setDateRange(QDate(2020, 1, 1), now.date());
    calendar->setSelectedDate(now.addSecs(-kShownBackSeconds).date());
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    column->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(m_texts.t(u"app.cancel"_s), QDialogButtonBox::RejectRole);
    // The toolkit's own word for taking the picked day.
    QPushButton* take = buttons->addButton(QDialogButtonBox::Ok);
    take->setObjectName(u"settings-heat-from-take"_s);
    take->setDefault(true);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Enter or a double click on a day accepts the dialog just as the OK button does.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    QPointer<HeatCountActions> self(this);
    // open() returns at once, so the day is taken in this handler. The calendar belongs to the
    // dialog and can still be read here, since deletion on close is deferred to the event loop.
    connect(dialog, &QDialog::accepted, this, [self, calendar] {
        if (self)
            self->countFrom(calendar->selectedDate());
    });
    dialog->open();
}

} // namespace qf
