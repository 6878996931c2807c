/*
 * Builds the footer's buttons from a Setup and hands their clicks to its callbacks, one event loop
 * turn later. The row owns the footer widget and passes it to the list, which gives it a parent, a
 * place and a height. Since the list may drop the row while a click is still being handled, both
 * the callbacks and the widget's deletion are put off.
 */
#include "ui/reader/ReaderFooter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kAbove = 20;
constexpr int kBetween = 8;
constexpr int kButtonGap = 10;

} // namespace

ReaderFooter::ReaderFooter(Setup setup, QWidget* parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(u"reader-footer"_s);
    const QColor ink = colorsOf(this).onSurface;
    // The texts come from m_setup, as the parameter has already been moved from.
    auto* notes = new QPushButton(shellIcon(ShellIcon::Comments, ink, 18), m_setup.notesText, this);
    notes->setObjectName(u"reader-place-notes"_s);
    notes->setFlat(true);
    notes->setIconSize(QSize(18, 18));
    auto* previous = new QPushButton(readerIcon(ReaderIcon::Back, ink, 18), m_setup.previousText, this);
    previous->setObjectName(u"reader-prev-chapter"_s);
    previous->setEnabled(m_setup.canPrevious);
    auto* next = new QPushButton(readerIcon(ReaderIcon::Forward, ink, 18), m_setup.nextText, this);
    next->setObjectName(u"reader-next-chapter"_s);
    next->setEnabled(m_setup.canNext);
    // The chevron follows the label.
    next->setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    for (QPushButton* button : {notes, previous, next})
        button->setCursor(Qt::PointingHandCursor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kAbove, 0, 0);
    column->setSpacing(kBetween);
    column->addWidget(notes, 0, Qt::AlignHCenter);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(kButtonGap);
    // Equal stretch shares the width evenly between both buttons.
    steps->addWidget(previous, 1);
    steps->addWidget(next, 1);
    column->addLayout(steps);

    // Queued: a step replaces the list, and with it this footer.
    connect(notes, &QPushButton::clicked, this, [this] {
        // The timer is bound to this footer, so a footer deleted before it fires drops the call.
        QTimer::singleShot(0, this, [this] {
            if (m_setup.onNotes)
                m_setup.onNotes();
        });
    });
    // The step is copied into both lambdas, as the loop's own variables are gone by the time of a
    // click.
    for (const auto& [button, step] : {std::pair{previous, -1}, std::pair{next, 1}}) {
        connect(button, &QPushButton::clicked, this, [this, step = step] {
            QTimer::singleShot(0, this, [this, step] {
                if (m_setup.onStep)
                    m_setup.onStep(step);
            });
        });
    }
}

int ReaderFooter::heightForWidth(int /*width*/) const
{
    // The width plays no part; the hint already includes the space above the buttons.
    return layout()->sizeHint().height();
}

// The footer starts without a parent and gets the viewport as one when the list takes the row in.
ReaderFooterRow::ReaderFooterRow(ReaderFooter::Setup setup) : m_footer(new ReaderFooter(std::move(setup))) {}

ReaderFooterRow::~ReaderFooterRow()
{
    // Later: a click handler of the footer may still be running.
    if (m_footer) {
        // Deletion waits for the event loop, so hiding keeps the old footer from staying on screen
        // until then. A footer that never got a parent is deleted at once. The QPointer is null if
        // the viewport deleted it first.
        m_footer->hide();
        if (m_footer->parent())
            m_footer->deleteLater();
        else
            delete m_footer;
    }
}

int ReaderFooterRow::heightForWidth(int width)
{
    return m_footer ? m_footer->heightForWidth(width) : 0;
}

} // namespace qf
