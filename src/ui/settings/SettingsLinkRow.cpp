/*
 * Lays out a tappable row as a grid: a leading icon, the title over the subtitle, and an end mark.
 * The chevron and the leading icon are pixmaps in a theme colour, so the row remembers how to draw
 * them (a flag and a function) and draws them again when the palette changes. The tap function is
 * kept here as well as handed to the base, because the keys and the hover fill depend on whether
 * there is one.
 */
#include "ui/settings/SettingsLinkRow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "ui/shell/Theme.h"
#include "ui/widgets/controls/LineIcon.h"
#include "ui/widgets/controls/ParentFont.h"

namespace qf {

// The base is initialised before the members, so it receives onTap before the move into m_tap
// empties it. The key serves as object name and, until setTexts() gives a title, as accessible
// name.
SettingsLinkRow::SettingsLinkRow(const QString& key, bool chevron, std::function<void()> onTap, QWidget* parent)
    : TapRow(onTap, parent), m_tap(std::move(onTap)), m_title(new QLabel(this)), m_subtitle(new QLabel(this)),
      m_mark(new QLabel(this)), m_leading(new QLabel(this))
{
    setObjectName(key);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(key);
    for (QLabel* label : {m_title, m_subtitle}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    const ThemeColors& colors = colorsOf(this);
    m_subtitle->setProperty("muted", true);
    QPalette muted = m_subtitle->palette();
    muted.setColor(QPalette::WindowText, colors.onSurfaceVariant);
    m_subtitle->setPalette(muted);
    followParentFont(m_subtitle, 0.9);
    m_subtitle->hide();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(spacing::small, spacing::small, spacing::small, spacing::small);
    grid->setHorizontalSpacing(spacing::small);
    grid->setVerticalSpacing(2);
    // Icon and end mark span both text rows, so they stay centred whether or not a subtitle shows.
    grid->addWidget(m_leading, 0, 0, 2, 1, Qt::AlignVCenter);
    m_leading->hide();
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(m_subtitle, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_mark, 0, 2, 2, 1, Qt::AlignVCenter);
    m_mark->setVisible(chevron);
    m_chevron = chevron;
    drawChevron();
}

void SettingsLinkRow::drawChevron()
{
    if (!m_chevron)
        return;
    m_mark->setPixmap(lineIcon(colorsOf(this).onSurfaceVariant, 20, [](QPainter& p) {
                          p.drawLine(QPointF(9, 6), QPointF(15, 12));
                          p.drawLine(QPointF(15, 12), QPointF(9, 18));
                      }).pixmap(20, 20));
}

void SettingsLinkRow::changeEvent(QEvent* event)
{
    TapRow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        drawChevron();
        drawLeading();
    }
}

void SettingsLinkRow::setLeadingIcon(std::function<QIcon(const QColor&)> icon)
{
    m_leadingIcon = std::move(icon);
    drawLeading();
    m_leading->setVisible(static_cast<bool>(m_leadingIcon));
}

void SettingsLinkRow::drawLeading()
{
    if (m_leadingIcon)
        m_leading->setPixmap(m_leadingIcon(colorsOf(this).onSurfaceVariant).pixmap(22, 22));
}

void SettingsLinkRow::setEndMark(const QIcon& mark)
{
    // Without this, a palette change would draw the chevron over the given mark. The mark is a
    // finished icon, so the caller sets it again when its colours should change.
    m_chevron = false;
    m_mark->setPixmap(mark.pixmap(20, 20));
    m_mark->show();
}

void SettingsLinkRow::setTexts(const QString& title, const QString& subtitle)
{
    if (m_title->text() != title) {
        m_title->setText(title);
        setAccessibleName(title);
    }
    if (m_subtitle->text() != subtitle)
        m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SettingsLinkRow::setSubtitleKey(const QString& key)
{
    m_subtitle->setObjectName(key);
}

QString SettingsLinkRow::title() const
{
    return m_title->text();
}

QString SettingsLinkRow::subtitle() const
{
    return m_subtitle->text();
}

void SettingsLinkRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Without a tap function the keys go on to the base.
    if (m_tap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_tap();
        return;
    }
    TapRow::keyPressEvent(event);
}

void SettingsLinkRow::paintEvent(QPaintEvent* event)
{
    TapRow::paintEvent(event);
    if (!m_tap || !(hasFocus() || underMouse()))
        return;
    // Hover and focus show as a soft fill with a rounded edge, as lists do.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = colorsOf(this).onSurface;
    // Focus outweighs hover when both hold: 10 % against 6 %.
    fill.setAlphaF(hasFocus() ? 0.10 : 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect(), radius::box, radius::box);
}

} // namespace qf
