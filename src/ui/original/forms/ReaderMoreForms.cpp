/*
 * Shows a counting button above two wrapped groups of widgets, the second of which appears only
 * while the list is open. A click goes through toggle(), which changes the state, redraws, and
 * tells the owner; showState() alone turns m_open into visibility and icon. The groups are fixed
 * at construction, so an owner with new forms builds a new list.
 */
#include "ui/original/forms/ReaderMoreForms.h"

#include <QAccessible>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/pickers/ChipWrap.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Reparenting hands each widget to the box, which then deletes it along with itself.
QWidget* wrapped(const QList<QWidget*>& buttons, const QString& key, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(key);
    auto* wrap = new ChipWrap(spacing::tiny, box);
    for (QWidget* button : buttons) {
        button->setParent(box);
        wrap->addWidget(button);
    }
    return box;
}

} // namespace

ReaderMoreForms::ReaderMoreForms(const StateServices& texts, const QString& strongs, int n, QList<QWidget*> pinned,
                                 QList<QWidget*> rest, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), m_strongs(strongs), m_n(n), m_onOpen(std::move(onOpen))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_button = new QPushButton(this);
    m_button->setObjectName(u"reader-more-"_s + strongs);
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setText(texts.t(u"app.audio_reader_more"_s, TextParams{{u"n"_s, n}}));
    QPalette palette = m_button->palette();
    palette.setColor(QPalette::ButtonText, colorsOf(parent).primary);
    m_button->setPalette(palette);
    connect(m_button, &QPushButton::clicked, this, &ReaderMoreForms::toggle);
    auto* line = new QHBoxLayout;
    line->addWidget(m_button);
    line->addStretch(1);
    column->addLayout(line);
    if (!pinned.isEmpty())
        column->addWidget(wrapped(pinned, u"reader-more-pinned-"_s + strongs, this));
    // The gap parts the two groups, so it exists only with pinned forms; showState() therefore
    // checks it for null.
    if (!pinned.isEmpty()) {
        m_gap = new QWidget(this);
        m_gap->setFixedHeight(spacing::tiny);
        column->addWidget(m_gap);
    }
    // Made even when there is nothing to put in it, so showState() can use it without a check.
    m_rest = wrapped(rest, u"reader-more-list-"_s + strongs, this);
    column->addWidget(m_rest);
    showState();
}

// The callback comes last because it may replace this list, as HeReaderRow::open() does; by then
// the owner has already heard the new state through the signal.
void ReaderMoreForms::toggle()
{
    m_open = !m_open;
    showState();
    Q_EMIT openChanged(m_open);
    if (m_open && m_onOpen)
        m_onOpen();
}

void ReaderMoreForms::setOpenQuietly(bool open)
{
    m_open = open;
    showState();
}

void ReaderMoreForms::showState()
{
    m_button->setIcon(
        wordStudyIcon(m_open ? WordStudyIcon::ChevronUp : WordStudyIcon::ChevronDown, colorsOf(this).primary, 18));
    // Tells screen readers what the chevron shows only to the eye.
    m_button->setAccessibleDescription(m_open ? u"expanded"_s : u"collapsed"_s);
    if (m_gap)
        m_gap->setVisible(m_open);
    m_rest->setVisible(m_open);
}

} // namespace qf
