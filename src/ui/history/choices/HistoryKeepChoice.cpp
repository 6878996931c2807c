/*
 * Lets the reader pick how much history is kept, holding no copy of the choice: each display and
 * each change starts from what History has stored. The switch, the rows, the radio buttons and the
 * number boxes all end in apply, which counts the lines that would go and then calls stored, at
 * once or after a question. m_busy is up from that count until the choice is written or dropped,
 * and blocks a second one meanwhile. m_editing names the box being typed in, so that refresh can
 * show its mode before anything is stored.
 */
#include "ui/history/choices/HistoryKeepChoice.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/settings/SettingsSwitch.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kRowHeight = 56;
constexpr int kBoxWidth = 96;
constexpr int kBoxWidest = 180;

// A row that applies its mode when tapped beside its controls.
class ModeRow : public QWidget
{
public:
    ModeRow(std::function<void()> tapped, QWidget* parent) : QWidget(parent), m_tapped(std::move(tapped))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A release on the label arrives here because QLabel passes on mouse events it does not use.
    // The radio button and the number box take their own clicks, so a click on the radio does not
    // apply the mode twice.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QWidget::mouseReleaseEvent(event);
        m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

HistoryKeepChoice::HistoryKeepChoice(History& history, Settings& settings, Reading& reading, const StateServices& texts,
                                     const MirrorFields& fields, QWidget* parent)
    : QWidget(parent), m_history(history), m_texts(texts), m_fields(fields)
{
    setObjectName(u"hist-keep"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    m_on = new SettingsSwitch(
        u"hist-keep-on"_s, [this](bool on) { apply(readStored().copyWith(on)); }, this);
    column->addWidget(m_on);

    // The boxes come first because modeRow moves them into their rows.
    m_daysBox = numberBox(HistoryKeepMode::Days);
    m_linesBox = numberBox(HistoryKeepMode::Lines);
    m_modes = new QWidget(this);
    auto* modes = new QVBoxLayout(m_modes);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(0);
    // Each radio button has a different row as its parent, so Qt's automatic exclusion among
    // siblings would not link them; the group does.
    auto* group = new QButtonGroup(m_modes);
    modes->addWidget(modeRow(HistoryKeepMode::Forever, m_forever, nullptr, u"app.hist_keep_forever"_s));
    modes->addWidget(modeRow(HistoryKeepMode::Days, m_days, m_daysBox, u"app.hist_keep_days"_s));
    modes->addWidget(modeRow(HistoryKeepMode::Lines, m_lines, m_linesBox, u"app.hist_keep_lines"_s));
    // modeRow has filled these three pointers by now; before those calls they are null.
    for (QRadioButton* radio : {m_forever, m_days, m_lines})
        group->addButton(radio);
    column->addWidget(m_modes);

    const HistoryKeep keep = readStored();
    m_daysBox->setText(QString::number(keep.days));
    m_linesBox->setText(QString::number(keep.lines));
    connect(&history, &History::keepChanged, this, &HistoryKeepChoice::refresh);
    // A backup brought in may carry another choice; the texts are the primary language's.
    connect(&settings, &Settings::settingChanged, this, &HistoryKeepChoice::refresh);
    connect(&reading, &Reading::languagesChanged, this, &HistoryKeepChoice::refresh);
    refresh();
}

QLineEdit* HistoryKeepChoice::numberBox(HistoryKeepMode mode)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(u"hist-keep-"_s + historyKeepModeText(mode) + u"-box"_s);
    box->setAccessibleName(
        m_texts.t(mode == HistoryKeepMode::Days ? u"app.hist_keep_days_box"_s : u"app.hist_keep_lines_box"_s));
    // Empty text matches as well. QLineEdit holds back editingFinished while its validator is
    // unsatisfied, so without this an emptied box would never reach commit.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,7}"_s), box));
    box->setMaxLength(7);
    box->setAlignment(Qt::AlignCenter);
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    // The width follows the text scale within limits: scale 1.5 gives 144, 2.0 would give 192 and
    // is held at 180, and 0.8 stays at 96.
    const int width = std::clamp(int(kBoxWidth * m_fields.textScale), kBoxWidth, kBoxWidest);
    box->setFixedWidth(width);
    // textEdited comes from typing and not from setText, so refresh and putBack can fill a box
    // without starting an edit. The first keystroke ticks the radio of this mode; later ones
    // change nothing here.
    connect(box, &QLineEdit::textEdited, this, [this, mode] {
        if (m_editing != mode) {
            m_editing = mode;
            refresh();
        }
    });
    // Return and losing the cursor both end the edit.
    connect(box, &QLineEdit::returnPressed, box, [box] { box->clearFocus(); });
    connect(box, &QLineEdit::editingFinished, this, [this, mode] { commit(mode); });
    return box;
}

// Hands the new radio button back through `radio`. `box` is null for the row without a number.
QWidget* HistoryKeepChoice::modeRow(HistoryKeepMode mode, QRadioButton*& radio, QLineEdit* box, const QString& unitKey)
{
    // Only the mode is given to copyWith; the first place, which carries the switch's state
    // elsewhere, stays empty.
    auto* row = new ModeRow([this, mode] { apply(readStored().copyWith(std::nullopt, mode)); }, this);
    row->setObjectName(u"hist-keep-row-"_s + historyKeepModeText(mode));
    row->setMinimumHeight(kRowHeight);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 0, 16, 0);
    line->setSpacing(0);
    radio = new QRadioButton(row);
    radio->setObjectName(u"hist-keep-"_s + historyKeepModeText(mode));
    radio->setAccessibleName(m_texts.t(box ? unitKey : u"app.hist_keep_forever"_s));
    // clicked, unlike toggled, is not emitted by setChecked, so refresh can tick a radio without
    // applying a choice.
    connect(radio, &QRadioButton::clicked, this, [this, mode] { apply(readStored().copyWith(std::nullopt, mode)); });
    line->addWidget(radio);
    line->addSpacing(4);
    if (box) {
        box->setParent(row);
        line->addWidget(box);
        line->addSpacing(8);
    }
    auto* label = new QLabel(m_texts.t(unitKey), row);
    label->setTextFormat(Qt::PlainText);
    line->addWidget(label);
    line->addStretch(1);
    return row;
}

HistoryKeep HistoryKeepChoice::readStored() const
{
    return m_history.historyKeep();
}

void HistoryKeepChoice::refresh()
{
    const HistoryKeep keep = readStored();
    m_on->setTexts(m_texts.t(u"app.hist_keep"_s),
                   m_texts.t(keep.on ? u"app.hist_keep_hint"_s : u"app.hist_keep_off_hint"_s));
    m_on->setOn(keep.on);
    m_modes->setVisible(keep.on);
    // While a box is being typed in, its mode wins over the stored one: with days stored, typing
    // in the lines box ticks the lines radio.
    const HistoryKeepMode shown = m_editing.value_or(keep.mode);
    // An exclusive group ignores unchecking its checked button, so the old radio goes out only
    // when the new one is checked. Exactly one of the three comparisons should therefore hold.
    m_forever->setChecked(shown == HistoryKeepMode::Forever);
    m_days->setChecked(shown == HistoryKeepMode::Days);
    m_lines->setChecked(shown == HistoryKeepMode::Lines);
    // Focus protects a box the cursor has merely entered; m_editing protects typed text after the
    // cursor has left, as while the question of apply is open.
    if (!m_daysBox->hasFocus() && m_editing != HistoryKeepMode::Days)
        m_daysBox->setText(QString::number(keep.days));
    if (!m_linesBox->hasFocus() && m_editing != HistoryKeepMode::Lines)
        m_linesBox->setText(QString::number(keep.lines));
}

void HistoryKeepChoice::commit(HistoryKeepMode mode)
{
    // Return can bring editingFinished twice, once through the lost focus and once by itself. The
    // second call stops here, as m_busy is up or putBack has cleared m_editing. A box that was
    // only visited stops here too.
    if (m_busy || m_editing != mode)
        return;
    QLineEdit* box = mode == HistoryKeepMode::Days ? m_daysBox : m_linesBox;
    const std::optional<int> count = historyCountOf(box->text());
    if (!count) {
        putBack();
        if (Messenger* messenger = Messenger::of(this))
            messenger->say(m_texts.t(u"app.hist_keep_range"_s));
        return;
    }
    const HistoryKeep keep = readStored();
    // The count goes to the place of its own mode: 90 in the days box gives mode Days with 90 days
    // and leaves the stored number of lines alone.
    apply(mode == HistoryKeepMode::Days ? keep.copyWith(std::nullopt, mode, *count)
                                        : keep.copyWith(std::nullopt, mode, std::nullopt, *count));
}

void HistoryKeepChoice::apply(const HistoryKeep& choice)
{
    if (m_busy)
        return;
    // Every way out must lower this again, or later choices would be ignored: both catches,
    // stored, and the answer to the question do so.
    m_busy = true;
    int removes = 0;
    try {
        removes = m_history.historyCutCount(choice);
    } catch (const std::exception& error) {
        m_busy = false;
        putBack();
        reportException(error, u"history keeping"_s);
        return;
    } catch (...) {
        m_busy = false;
        putBack();
        reportUnknownException(u"history keeping"_s);
        return;
    }
    if (removes <= 0) {
        stored(choice);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, m_texts.t(u"app.hist_keep"_s),
                                m_texts.t(u"app.hist_keep_cut_ask"_s, TextParams{{u"n"_s, removes}}),
                                QMessageBox::NoButton, this);
    box->setObjectName(u"hist-keep-cut"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* no = box->addButton(m_texts.t(u"app.cancel"_s), QMessageBox::RejectRole);
    no->setObjectName(u"hist-keep-cut-no"_s);
    QPushButton* yes = box->addButton(m_texts.t(u"app.remove"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"hist-keep-cut-yes"_s);
    // Cancel is the default, so pressing Return at once removes nothing.
    box->setDefaultButton(no);
    QPointer<HistoryKeepChoice> self(this);
    // Closing the box without the remove button counts as a refusal and brings the stored choice
    // back on screen.
    connect(box, &QMessageBox::finished, this, [self, box, yes, choice] {
        if (!self)
            return;
        if (box->clickedButton() == yes) {
            self->stored(choice);
            return;
        }
        self->m_busy = false;
        self->putBack();
    });
    box->open();
}

void HistoryKeepChoice::stored(const HistoryKeep& keep)
{
    try {
        m_history.setHistoryKeep(keep);
    } catch (const std::exception& error) {
        reportException(error, u"history keeping"_s);
    } catch (...) {
        reportUnknownException(u"history keeping"_s);
    }
    // Reached after a failure too, so the controls then show what History really holds and not
    // what was asked for.
    m_busy = false;
    putBack();
}

// Unlike refresh, this overwrites the boxes even when one has the cursor. m_editing must be
// cleared before refresh, which would otherwise go on showing the abandoned mode.
void HistoryKeepChoice::putBack()
{
    const HistoryKeep keep = readStored();
    m_daysBox->setText(QString::number(keep.days));
    m_linesBox->setText(QString::number(keep.lines));
    m_editing.reset();
    refresh();
}

} // namespace qf
