#include "ui/reader/toolbar/ReadingToggle.h"

#include "state/StateServices.h"
#include "state/view/ViewState.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

ReadingToggle::ReadingToggle(ViewState& view, const StateServices& texts, QWidget* parent)
    : QToolButton(parent), m_view(view), m_texts(texts)
{
    setObjectName(u"reading-toggle"_s);
    setFixedSize(36, 36);
    setIconSize(QSize(18, 18));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] { m_view.setImmersive(!m_view.immersive()); });
}

void ReadingToggle::refresh(bool overText)
{
    const bool on = m_view.immersive();
    // The scheme of the screen around: this button's own palette takes the colours of its style
    // sheet, which are those of the scheme it was last drawn in.
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    const QString key = QStringList{on ? u"on"_s : u"off"_s, overText ? u"over"_s : u"bar"_s, colours.surface.name(),
                                    m_texts.primaryLanguage()}
                            .join(u'|');
    if (key == m_key)
        return;
    m_key = key;
    // The way back from reading mode is the only control left: as plain as the toolbar's icons.
    QColor iconColour = overText && !on ? colours.onSurface : colours.onSurfaceVariant;
    if (overText && !on)
        iconColour.setAlphaF(0.5f);
    setIcon(readerIcon(on ? ReaderIcon::CloseFullscreen : ReaderIcon::OpenInFull, iconColour, 18));
    const QString tip = m_texts.t(on ? u"app.leave_reading_mode"_s : u"app.reading_mode"_s);
    setToolTip(tip);
    setAccessibleName(tip);
    // Reached with Tab it shows a ring as the toolbar's icons do; its borderless look hid the style's.
    setStyleSheet((overText ? u"QToolButton { background: transparent; border: none; }"_s
                            : u"QToolButton { background: %1; border: none; border-radius: 8px; }"_s.arg(
                                  colours.surfaceContainerHighest.name())) +
                  u" QToolButton:focus { border: 2px solid palette(window-text); border-radius: 8px; }"_s);
}

} // namespace qf
