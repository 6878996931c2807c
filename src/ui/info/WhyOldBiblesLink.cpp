#include "ui/info/WhyOldBiblesLink.h"

#include <QEvent>
#include <QKeyEvent>

#include "ui/info/InfoIcons.h"
#include "ui/info/WhyOldBiblesScreen.h"
#include "ui/shell/Theme.h"

namespace qf {

WhyOldBiblesLink::WhyOldBiblesLink(const QString& label, std::optional<QString> lang, const StateServices* texts,
                                   QWidget* parent)
    : QPushButton(label, parent), m_lang(std::move(lang)), m_texts(texts)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    setIcon(infoIcon(InfoIcon::Help, colorsOf(parent ? parent : this).primary, 20));
    setMinimumSize(48, 48);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] { showWhyOldBibles(this, m_texts, m_lang); });
}

void WhyOldBiblesLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void WhyOldBiblesLink::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        setIcon(infoIcon(InfoIcon::Help, colorsOf(this).primary, 20));
}

} // namespace qf
