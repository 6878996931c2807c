/*
 * Builds one settings row from a check box and labels in a grid; the check box alone holds the
 * on/off state. A click on a label is turned into a click of the box, so it reaches the owner
 * through the same toggled signal as a direct click. setOn goes the other way: it changes the box
 * with its signals blocked.
 */
#include "ui/settings/SettingsSwitch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"

namespace qf {

SettingsSwitch::SettingsSwitch(const QString& key, std::function<void(bool on)> toggled, QWidget* parent)
    : QWidget(parent), m_mark(new QLabel(this)), m_box(new QCheckBox(this)), m_title(new QLabel(this)),
      m_subtitle(new QLabel(this))
{
    m_box->setObjectName(key);
    for (QLabel* label : {m_title, m_subtitle}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    m_subtitle->setProperty("muted", true);
    QPalette muted = m_subtitle->palette();
    muted.setColor(QPalette::WindowText, colorsOf(this).onSurfaceVariant);
    m_subtitle->setPalette(muted);
    followParentFont(m_subtitle, 0.9);
    m_subtitle->hide();
    m_mark->hide();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, spacing::tiny, 0, spacing::tiny);
    grid->setHorizontalSpacing(spacing::small);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_mark, 0, 0, Qt::AlignTop);
    grid->addWidget(m_box, 0, 1, Qt::AlignTop);
    grid->addWidget(m_title, 0, 2);
    grid->addWidget(m_subtitle, 1, 2);
    grid->setColumnStretch(2, 1);
    // An empty callback is allowed: the box still changes, and nobody is told.
    connect(m_box, &QCheckBox::toggled, this, [toggled = std::move(toggled)](bool on) {
        if (toggled)
            toggled(on);
    });
}

void SettingsSwitch::setTexts(const QString& title, const QString& subtitle)
{
    // The box has no text of its own, so its accessible name and description are kept in step with
    // the two labels here.
    if (m_title->text() != title) {
        m_title->setText(title);
        m_box->setAccessibleName(title);
    }
    if (m_subtitle->text() != subtitle) {
        m_subtitle->setText(subtitle);
        m_box->setAccessibleDescription(subtitle);
    }
    // An empty subtitle is hidden, so it leaves no blank line under the title.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString SettingsSwitch::title() const
{
    return m_title->text();
}

bool SettingsSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_title || watched == m_subtitle) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A disabled box ignores label clicks too, and the event goes on to the base class.
        if (mouse->button() == Qt::LeftButton && m_box->isEnabled()) {
            m_box->setFocus(Qt::MouseFocusReason);
            m_box->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSwitch::setOn(bool on)
{
    if (m_box->isChecked() == on)
        return;
    // Without the blocker setChecked would emit toggled, and the owner would hear its own value as
    // if the reader had changed it.
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(on);
}

void SettingsSwitch::setMark(const QIcon& mark)
{
    m_mark->setPixmap(mark.pixmap(24, 24));
    m_mark->show();
}

void SettingsSwitch::setSubtitleKey(const QString& key)
{
    m_subtitle->setObjectName(key);
}

bool SettingsSwitch::isOn() const
{
    return m_box->isChecked();
}

} // namespace qf
