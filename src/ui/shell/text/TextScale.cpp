/*
 * Keeps the text scales on an object directly under a root widget, where other widgets find it by
 * walking up their parents. set stores the two scales and emits changed only when the pair
 * differs; the free functions read them and use 1.0 when no holder is found. An application-wide
 * event filter also hands the root's font to windows opened from its tree.
 */
#include "ui/shell/text/TextScale.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace qf {

double AppTextScaler::applied() const
{
    // The system's answer for 14 ÷ 14.
    const double s = system * 14.0 / 14.0;
    if (s <= 0)
        return 1.0;
    // For the system scales that set lets through, the cap keeps system times result within 1.6:
    // at 1.3, a factor of 1.4 is cut to about 1.23.
    return std::max(1.0, std::min(factor, 1.6 / s));
}

double interfaceFactor(double readingScale)
{
    // Takes over half of the growth: a reading scale of 1.5 gives 1.25, and from 1.8 on the result
    // stays at 1.4.
    return readingScale <= 1.0 ? 1.0 : std::min((readingScale - 1.0) * 0.5 + 1.0, 1.4);
}

AppTextScaling::AppTextScaling(QWidget* root) : QObject(root), m_root(root)
{
    setObjectName(u"app-text-scaling"_s);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool AppTextScaling::eventFilter(QObject* watched, QEvent* event)
{
    // Every path returns false, so the event still reaches its widget.
    if (event->type() != QEvent::Polish || !watched->isWidgetType() || !m_root)
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // Only windows opened from the root's tree, and not those that chose a font of their own.
    if (!window->isWindow() || window == m_root || window->testAttribute(Qt::WA_SetFont))
        return false;
    for (const QWidget* opener = window->parentWidget(); opener; opener = opener->parentWidget())
        if (opener == m_root) {
            window->setFont(m_root->font());
            break;
        }
    return false;
}

void AppTextScaling::set(double readingScale, double systemScale)
{
    const AppTextScaler next{std::clamp(systemScale, 0.85, 1.3), interfaceFactor(readingScale)};
    if (next == m_scaler)
        return;
    m_scaler = next;
    Q_EMIT changed();
}

const AppTextScaling* AppTextScaling::of(const QWidget* widget)
{
    // Looks only at direct children on each level, so the nearest holder upward wins.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* holder = w->findChild<AppTextScaling*>(QString(), Qt::FindDirectChildrenOnly))
            return holder;
    return nullptr;
}

double appTextFactorOf(const QWidget* widget)
{
    const AppTextScaling* holder = AppTextScaling::of(widget);
    return holder ? holder->scaler().applied() : 1.0;
}

double systemTextScaleOf(const QWidget* widget)
{
    const AppTextScaling* holder = AppTextScaling::of(widget);
    return holder ? holder->scaler().system : 1.0;
}

double bibleFontSize(const QWidget* widget, double readingScale, double base)
{
    // Divides the app factor out, so text enlarged by it afterwards ends at base times
    // readingScale: 16 at 1.5 with a factor of 1.25 gives 19.2, and 19.2 times 1.25 is 24.
    return base * readingScale / appTextFactorOf(widget);
}

void systemTextOnly(QWidget* widget)
{
    // Starts from the application's font rather than the widget's own, so repeated calls do not
    // add up.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * systemTextScaleOf(widget));
    widget->setFont(font);
}

} // namespace qf
