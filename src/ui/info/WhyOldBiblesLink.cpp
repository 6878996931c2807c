/*
 * Opens the essay page when clicked and keeps its help icon in the theme's primary colour. The
 * language is read at the click, so a later setLang takes effect.
 */
#include "ui/info/WhyOldBiblesLink.h"

#include <QEvent>

#include "ui/info/InfoIcons.h"
#include "ui/info/WhyOldBiblesScreen.h"
#include "ui/shell/Theme.h"

namespace qf {

WhyOldBiblesLink::WhyOldBiblesLink(const QString& label, std::optional<QString> lang, const StateServices* texts,
                                   QWidget* parent)
    : LeadingIconLink(label, parent), m_lang(std::move(lang)), m_texts(texts)
{
    setIconSize(QSize(20, 20));
    setIcon(infoIcon(InfoIcon::Help, colorsOf(parent ? parent : this).primary, 20));
    connect(this, &QPushButton::clicked, this, [this] { showWhyOldBibles(this, m_texts, m_lang); });
}

void WhyOldBiblesLink::changeEvent(QEvent* event)
{
    LeadingIconLink::changeEvent(event);
    // The icon is made for one fixed colour, so a palette change needs a new one.
    if (event->type() == QEvent::PaletteChange)
        setIcon(infoIcon(InfoIcon::Help, colorsOf(this).primary, 20));
}

} // namespace qf
