#include "ui/shell/AppStyle.h"

#include <QApplication>
#include <QStyleOption>

namespace qf {

namespace {

bool outlinedFrame(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_IndicatorRadioButton ||
           element == QStyle::PE_FrameLineEdit;
}

// Fusion outlines these frames in the window colour made 40 % darker (50 % for round choices):
// near black on the dark scheme, and on the light one a pale grey that an empty tick box all but
// vanishes in. A window colour that much lighter than the scheme's outline gives the outline back.
QPalette outlinedPalette(const QPalette& palette, QStyle::PrimitiveElement element)
{
    QPalette outlined = palette;
    const int lighter = element == QStyle::PE_IndicatorRadioButton ? 150 : 140;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        outlined.setColor(group, QPalette::Window, palette.color(group, QPalette::Mid).lighter(lighter));
    return outlined;
}

template <typename Option>
bool drawOutlined(const QStyle& base, QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                  const QWidget* widget)
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed)
        return false;
    Option copy(*typed);
    copy.palette = outlinedPalette(option->palette, element);
    base.drawPrimitive(element, &copy, painter, widget);
    return true;
}

} // namespace

AppStyle::AppStyle() = default;

bool AppStyle::overFusion() const
{
    const QStyle* base = baseStyle();
    if (m_askedBase != base) {
        m_askedBase = base;
        m_fusion = base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    }
    return m_fusion;
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (overFusion() && option && outlinedFrame(element)) {
        if (drawOutlined<QStyleOptionButton>(*baseStyle(), element, option, painter, widget) ||
            drawOutlined<QStyleOptionFrame>(*baseStyle(), element, option, painter, widget) ||
            drawOutlined<QStyleOption>(*baseStyle(), element, option, painter, widget))
            return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                 const QWidget* widget) const
{
    const auto* button = type == CT_PushButton ? qstyleoption_cast<const QStyleOptionButton*>(option) : nullptr;
    if (button && (button->features & QStyleOptionButton::Flat) && overFusion()) {
        // The least width is kept for buttons with a text; the text is already in `contents`.
        QStyleOptionButton untitled(*button);
        untitled.text.clear();
        return baseStyle()->sizeFromContents(type, &untitled, contents, widget);
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void AppStyle::install()
{
    if (!qobject_cast<AppStyle*>(QApplication::style()))
        QApplication::setStyle(new AppStyle);
}

} // namespace qf
