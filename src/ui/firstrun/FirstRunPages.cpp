/*
 * Builds both pages once with empty texts and lets refresh() fill them from the model. Taps and
 * keys only call the model; its changed signal leads back to refresh(), which sets direction,
 * texts, rows and the page shown. The language and tick rows are rebuilt only when their list of
 * codes changes, and otherwise updated in place. Each path into the model first tests the guarded
 * pointer, which turns null once the model is destroyed. Keyboard focus is part of the flow,
 * because the page shortcuts work only while the focus is inside their page.
 */
#include "ui/firstrun/FirstRunPages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/host/SmallServices.h"
#include "state/packs/FirstRun.h"
#include "state/texts/FirstRunTexts.h"
#include "ui/firstrun/FilledButton.h"
#include "ui/firstrun/FirstRunChooseRow.h"
#include "ui/firstrun/FirstRunLine.h"
#include "ui/firstrun/FirstRunTickRow.h"
#include "ui/info/InfoPage.h"
#include "ui/info/WhyOldBiblesLink.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ClearedLayout.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The label starts empty; refresh() gives it its text, direction and alignment. The key serves as
// object name only and is not looked up as a text here.
QLabel* pageLine(InfoStyle style, const QString& key, QWidget* parent)
{
    QLabel* label = infoLabel({}, style, parent);
    label->setObjectName(key);
    return label;
}

// The list above and the button below, both held to the reading width.
QWidget* pageFrame(const QString& key, const QString& listKey, QWidget* list, QPushButton* button, QWidget* top,
                   QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(key);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, spacing::page);
    layout->setSpacing(spacing::small);
    if (top)
        layout->addWidget(top);
    QScrollArea* scroll = infoScroll(new ReadingWidth(list), listKey, page);
    // Not a stop of its own: it would show no focus, and it follows the focused row anyway.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The stretch hands spare height to the list, which keeps the button at the bottom of the
    // page.
    layout->addWidget(scroll, 1);
    auto* foot = new QWidget(page);
    auto* footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(spacing::page, 0, spacing::page, 0);
    footLayout->addWidget(button);
    auto* footWidth = new ReadingWidth(foot, page);
    footWidth->followViewportOf(scroll);
    layout->addWidget(footWidth);
    return page;
}

} // namespace

FirstRunPages::FirstRunPages(FirstRun& model, QWidget* parent) : QWidget(parent), m_model(&model)
{
    setObjectName(u"first-run"_s);
    // The focus sits on a row or button of the page shown, where it can be seen and the page's
    // keys work; a tap on an empty part of the pages leaves it there.
    setFocusPolicy(Qt::NoFocus);
    m_pages = new QStackedLayout(this);
    // The order sets the indexes refresh() uses: 0 for the language page, 1 for the page of other
    // Bibles.
    m_pages->addWidget(makeChoosePage());
    m_pages->addWidget(makeMorePage());

    // Both pages must exist by now, since refresh() writes to the widgets of both, whichever one
    // is shown.
    connect(&model, &FirstRun::changed, this, &FirstRunPages::refresh);
    refresh();
}

QWidget* FirstRunPages::makeChoosePage()
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(spacing::page, spacing::wide, spacing::page, spacing::page);
    column->setSpacing(spacing::small);
    m_choose = pageLine(InfoStyle::Title, QString(), list);
    m_later = pageLine(InfoStyle::BodyLarge, u"first-run-later"_s, list);
    m_whyLine = pageLine(InfoStyle::BodyMedium, u"first-run-why-line"_s, list);
    m_why = new WhyOldBiblesLink(QString(), std::nullopt, nullptr, list);
    m_why->setObjectName(u"first-run-why"_s);
    m_notOffered = pageLine(InfoStyle::BodyLarge, u"first-run-not-offered"_s, list);
    QPalette warn = m_notOffered->palette();
    warn.setColor(QPalette::WindowText, colorsOf(this).error);
    m_notOffered->setPalette(warn);
    column->addWidget(m_choose);
    column->addWidget(m_later);
    column->addWidget(m_whyLine);
    column->addWidget(m_why, 0, Qt::AlignLeading);
    column->addWidget(m_notOffered);
    m_chooseRows = new QVBoxLayout;
    m_chooseRows->setSpacing(0);
    // Nesting the row layout in the column gives it `list` as its parentWidget(). fillChooseRows()
    // relies on that, both as parent for new rows and to tell whether the focus lies among them.
    column->addLayout(m_chooseRows);
    column->addStretch(1);

    m_continue = new FilledButton(u"first-run-continue"_s, this);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->next();
    });
    QWidget* page = pageFrame(u"first-run-1"_s, u"first-run-langs"_s, list, m_continue, nullptr, this);
    // Found again by the object name passed to pageFrame(), so the two strings must stay equal.
    // With no match the pointer is null and scrollToChosenRow() does nothing.
    m_langScroll = page->findChild<QScrollArea*>(u"first-run-langs"_s);

    auto shortcut = [page, this](QKeySequence keys, auto run) {
        auto* key = new QShortcut(keys, page);
        // Active only while the page or a widget inside it has the focus, so the keys of one page
        // do not act on the other.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, run);
    };
    shortcut(QKeySequence(Qt::Key_Up), [this] { step(-1); });
    shortcut(QKeySequence(Qt::Key_Down), [this] { step(1); });
    // Return is the main key and Enter the one on the number pad; Qt treats them as two keys. As
    // shortcuts they continue from a language row too, not just from the focused button.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        shortcut(QKeySequence(enter), [this] {
            if (m_model)
                m_model->next();
        });
    return page;
}

QWidget* FirstRunPages::makeMorePage()
{
    // Has no parent yet; adding it to the page's layout in pageFrame() makes the page its owner.
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(spacing::tiny, spacing::tiny, spacing::tiny, 0);
    m_back = new QToolButton(top);
    m_back->setObjectName(u"first-run-back"_s);
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(24, 24));
    m_back->setMinimumSize(48, 48);
    m_back->setCursor(Qt::PointingHandCursor);
    topRow->addWidget(m_back);
    topRow->addStretch(1);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_model)
            m_model->back();
    });

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::page);
    column->setSpacing(spacing::small);
    m_more = pageLine(InfoStyle::Title, QString(), list);
    m_waits = pageLine(InfoStyle::BodyLarge, u"first-run-waits"_s, list);
    m_library = pageLine(InfoStyle::BodyLarge, u"first-run-library"_s, list);
    column->addWidget(m_more);
    column->addWidget(m_waits);
    column->addWidget(m_library);
    // Nested in the column for the same reason as the language rows: fillTickRows() takes the
    // rows' parent from this layout.
    m_tickRows = new QVBoxLayout;
    m_tickRows->setSpacing(0);
    column->addLayout(m_tickRows);
    m_whyFoot = new WhyOldBiblesLink(QString(), std::nullopt, nullptr, list);
    m_whyFoot->setObjectName(u"first-run-why-foot"_s);
    column->addWidget(m_whyFoot, 0, Qt::AlignLeading);
    column->addStretch(1);

    m_start = new FilledButton(u"first-run-start"_s, this);
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->start();
    });
    QWidget* page = pageFrame(u"first-run-2"_s, u"first-run-more"_s, list, m_start, top, this);
    // Bound to this page alone, so neither key does anything on the language page.
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Escape)}) {
        auto* key = new QShortcut(keys, page);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this] {
            if (m_model)
                m_model->back();
        });
    }
    return page;
}

// Moves the choice by one place without wrapping round. With five languages and the last chosen,
// Down gives 4 + 1 = 5, which is out of range, so the choice stays and the list only scrolls back
// to it.
void FirstRunPages::step(int delta)
{
    if (!m_model)
        return;
    const QStringList& order = m_model->order();
    const qsizetype at = order.indexOf(m_model->chosen());
    // A chosen code missing from the order gives -1; either key then picks the first language.
    const qsizetype next = at < 0 ? 0 : at + delta;
    if (next >= 0 && next < order.size())
        m_model->choose(order[next]);
    // Comes after choose(): the row is found by its checked state, which is brought up to date by
    // the refresh that the model's changed signal sets off.
    scrollToChosenRow();
}

QWidget* FirstRunPages::chosenRowOrContinue() const
{
    // Reads the rows, not the model, so the answer is current only once fillChooseRows() has
    // passed the choice on to them.
    for (FirstRunChooseRow* row : m_chooseRowList)
        if (row->chosen())
            return row;
    return m_continue;
}

void FirstRunPages::scrollToChosenRow()
{
    QWidget* row = chosenRowOrContinue();
    // The continue button stands below the scroll area, not in it, so there is nothing to scroll
    // to when it is the fallback.
    if (row != m_continue && m_langScroll)
        m_langScroll->ensureWidgetVisible(row, 0, spacing::small);
}

// Brings the language rows in line with the model: rebuilds them if the order changed, marks the
// chosen one, then puts the focus back. The marks have to come before the focus, because
// chosenRowOrContinue() looks for the marked row.
void FirstRunPages::fillChooseRows()
{
    const QStringList& order = m_model->order();
    // The focus stays on the list when the choice moves, and when the list is made again.
    const QWidget* focused = QApplication::focusWidget();
    // Noted before any row is removed, since a removed row can no longer tell that it had the
    // focus. Focus on another widget, such as the link or the button, is left alone.
    const bool rowFocused = focused && qobject_cast<const FirstRunChooseRow*>(focused) &&
                            m_chooseRows->parentWidget()->isAncestorOf(focused);
    // An unchanged order keeps the widgets, and with them focus and hover. The stored codes start
    // empty, so the first non-empty order builds the rows. Names are read only here, so a changed
    // name needs a changed order to appear.
    if (order != m_chooseCodes) {
        clearLaidOutWidgets(m_chooseRows);
        // The list does not own the rows; it is emptied along with the layout so that no pointer
        // to a removed row stays behind.
        m_chooseRowList.clear();
        for (const QString& code : order) {
            auto* row = new FirstRunChooseRow(code, m_model->nameOf(code), m_chooseRows->parentWidget());
            connect(row, &QAbstractButton::clicked, this, [this, code] {
                if (m_model)
                    m_model->choose(code);
            });
            m_chooseRows->addWidget(row);
            // A child made under a parent already on screen starts hidden, and the focus call
            // below needs a visible row.
            row->show();
            m_chooseRowList.append(row);
        }
        m_chooseCodes = order;
    }
    for (FirstRunChooseRow* row : m_chooseRowList)
        row->setChosen(row->code() == m_model->chosen());
    if (rowFocused)
        chosenRowOrContinue()->setFocus(Qt::OtherFocusReason);
}

// Works like fillChooseRows() but leaves the focus alone. Ticks and sizes are set on each call,
// even when the rows are kept, so a size that becomes known later shows up without a rebuild.
void FirstRunPages::fillTickRows()
{
    const QStringList others = m_model->others();
    if (others != m_tickCodes) {
        clearLaidOutWidgets(m_tickRows);
        m_tickRowList.clear();
        for (const QString& code : others) {
            auto* row = new FirstRunTickRow(code, m_model->nameOf(code), m_tickRows->parentWidget());
            connect(row, &QAbstractButton::clicked, this, [this, code] {
                if (m_model)
                    m_model->toggle(code);
            });
            m_tickRows->addWidget(row);
            row->show();
            m_tickRowList.append(row);
        }
        m_tickCodes = others;
    }
    for (FirstRunTickRow* row : m_tickRowList) {
        row->setTicked(m_model->extras().contains(row->code()));
        const std::optional<qint64> size = m_model->sizeOf(row->code());
        // An unknown size becomes an empty string, which the row takes as no size to draw or
        // speak.
        row->setSize(size ? storageMb(*size) : QString());
    }
}

void FirstRunPages::refresh()
{
    if (!m_model)
        return;
    const FirstRun& model = *m_model;
    // Child widgets without a direction of their own inherit this one; the rows read it when they
    // paint. The lines and links below set their own, because an English fallback text may run
    // against the page.
    setLayoutDirection(firstRunRightToLeft(model.chosen()) ? Qt::RightToLeft : Qt::LeftToRight);

    setFirstRunLine(m_choose, model, u"app.first_run_choose"_s);
    setFirstRunLine(m_later, model, u"app.first_run_later"_s);
    setFirstRunLine(m_whyLine, model, u"app.why_old_bibles_line"_s);
    for (WhyOldBiblesLink* link : {m_why, m_whyFoot}) {
        const QString label = model.text(u"app.why_old_bibles"_s);
        const FirstRunLineLook look =
            firstRunLineLook(model.chosen(), label, firstRunText(u"en"_s, u"app.why_old_bibles"_s));
        link->setText(label);
        link->setLayoutDirection(look.direction);
        // The English link of a right-to-left page sits at its right edge, as the lines do.
        if (QLayout* column = link->parentWidget()->layout())
            column->setAlignment(link, look.alignment);
        link->setLang(model.chosen());
    }
    m_notOffered->setVisible(model.notOffered().has_value());
    // The optional is read only inside this test; the hidden line otherwise keeps its last text.
    if (model.notOffered())
        setFirstRunLine(m_notOffered, model, u"app.first_run_not_offered"_s,
                        {{u"name"_s, model.nameOf(*model.notOffered())}});
    fillChooseRows();
    m_continue->setText(model.text(u"app.first_run_continue"_s));

    m_back->setToolTip(model.text(u"app.back"_s));
    m_back->setIcon(shellIcon(ShellIcon::Back, colorsOf(this).onSurface));
    setFirstRunLine(m_more, model, u"app.first_run_more"_s);
    m_waits->setVisible(model.waitsForConnection());
    if (model.waitsForConnection())
        setFirstRunLine(m_waits, model, u"app.first_run_waits"_s, {{u"name"_s, model.nameOf(model.chosen())}});
    setFirstRunLine(m_library, model, u"app.first_run_library"_s);
    fillTickRows();
    m_start->setText(model.text(u"app.first_run_start"_s));

    // Model pages count from 1 and layout indexes from 0; a value other than 2 shows the language
    // page.
    const int wanted = model.page() == 2 ? 1 : 0;
    // The focus moves only when the page changes, so an ordinary refresh does not pull it away
    // from the reader. Both values start at 0, so a model on page 1 skips this at construction and
    // showEvent() sets the first focus.
    if (wanted != m_shownPage || m_pages->currentIndex() != wanted) {
        m_shownPage = wanted;
        m_pages->setCurrentIndex(wanted);
        (wanted == 1 ? m_start : chosenRowOrContinue())->setFocus();
    }
}

// Sets the focus again each time the pages are shown. It uses the stored page number, not the
// model, so it also works after the model is gone.
void FirstRunPages::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    (m_shownPage == 1 ? m_start : chosenRowOrContinue())->setFocus();
}

} // namespace qf
