/*
 * Lets the reader choose a first and a last day on two calendars that share the same bounds. Each
 * selection change runs through follow, which keeps the two days in order and rewrites the label
 * below; range then reads the result straight from the calendars.
 */
#include "ui/history/find/HistoryDaysDialog.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "data/user/MirrorFields.h"
#include "state/StateServices.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Below this window width the calendars stand one above the other.
constexpr int kSideBySide = 640;

// Needs `oldest` no later than `today`, as std::clamp requires. With an oldest day of 1 February,
// a wanted 5 January selects 1 February.
QCalendarWidget* calendar(QWidget* parent, const QString& key, QDate oldest, QDate today, QDate day)
{
    auto* widget = new QCalendarWidget(parent);
    widget->setObjectName(key);
    widget->setDateRange(oldest, today);
    widget->setSelectedDate(std::clamp(day, oldest, today));
    widget->setGridVisible(false);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return widget;
}

} // namespace

HistoryDaysDialog::HistoryDaysDialog(const StateServices& texts, const MirrorFields& fields,
                                     std::function<QDateTime()> now, QDate oldest, QDate today,
                                     const std::optional<HistoryDays>& range, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_fields(fields), m_now(std::move(now))
{
    setObjectName(u"history-days-dialog"_s);
    setWindowTitle(texts.t(u"app.history_pick_days"_s));
    // Keeps the bounds in order for the clamping in calendar; both calendars then offer today
    // alone.
    if (oldest > today)
        oldest = today;
    auto* column = new QVBoxLayout(this);
    auto* help = new QLabel(texts.t(u"app.history_pick_days"_s), this);
    QFont big = help->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    help->setFont(big);
    column->addWidget(help);

    // Decided once, when the dialog is built: a parent window 639 wide stacks the calendars, 640
    // puts them side by side, as does having no parent.
    const bool narrow = parent && parent->window()->width() < kSideBySide;
    auto* calendars = new QBoxLayout(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_from = calendar(this, u"history-days-from"_s, oldest, today, range ? range->first : today);
    m_to = calendar(this, u"history-days-to"_s, oldest, today, range ? range->last : today);
    calendars->addWidget(m_from);
    calendars->addWidget(m_to);
    column->addLayout(calendars);

    m_shown = new QLabel(this);
    m_shown->setObjectName(u"history-days-shown"_s);
    m_shown->setAlignment(Qt::AlignCenter);
    column->addWidget(m_shown);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(texts.t(u"app.cancel"_s), QDialogButtonBox::RejectRole);
    QPushButton* take = buttons->addButton(texts.t(u"app.history_pick_days"_s), QDialogButtonBox::AcceptRole);
    take->setObjectName(u"history-days-take"_s);
    take->setDefault(true);
    column->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after both days are selected and the label exists, since follow uses all
    // three.
    connect(m_from, &QCalendarWidget::selectionChanged, this, [this] { follow(true); });
    connect(m_to, &QCalendarWidget::selectionChanged, this, [this] { follow(false); });
    // Enter on a calendar takes the range.
    connect(m_from, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(m_to, &QCalendarWidget::activated, this, &QDialog::accept);
    // Writes the label for the first time, and pulls the last day along if the given range was
    // reversed.
    follow(true);
}

HistoryDays HistoryDaysDialog::range() const
{
    return {m_from->selectedDate(), m_to->selectedDate()};
}

// With 10 March as first and 5 March as last day, moving the first sets the last to 10 March. That
// setSelectedDate emits selectionChanged and enters follow again, but the days are equal by then,
// so it goes no deeper.
void HistoryDaysDialog::follow(bool fromMoved)
{
    if (m_from->selectedDate() > m_to->selectedDate()) {
        if (fromMoved)
            m_to->setSelectedDate(m_from->selectedDate());
        else
            m_from->setSelectedDate(m_to->selectedDate());
    }
    // The clock is asked anew at each change, so the label is worded from the present moment even
    // if the dialog stays open for long.
    m_shown->setText(historyDaysLabel(m_texts, m_now(), m_fields.timesInUtc, range()));
}

} // namespace qf
