/*
 * Holds a widget's font size at a fixed multiple of its parent's. A follower object, owned by the
 * widget, filters the events of the widget and of its current parent; a font change on either, or
 * a new parent, leads to apply(), which works the size out afresh. followParentFont() makes the
 * follower or gives an existing one a new scale, and followParentFontsBelow() takes the scales
 * from the sizes a tree has now.
 */
#include "ui/widgets/controls/ParentFont.h"

#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kFollowerName = u"parent-font-follower"_s;

// Lives on the widget it sizes. It watches the parent too: a widget whose size is its own gets no
// font change when only its parent's font changes.
class ParentFontFollower : public QObject
{
public:
    ParentFontFollower(QWidget* widget, double scale) : QObject(widget), m_widget(widget), m_scale(scale)
    {
        setObjectName(kFollowerName);
        widget->installEventFilter(this);
        watchParent();
    }

    void setScale(double scale) { m_scale = scale; }

    // Qt reports -1 for the unit a font is not sized in, so the parent's unit picks the branch. A
    // parent of 12 points and a scale of 0.9 give 10.8 points; pixel sizes are rounded and kept at
    // 1 or more.
    void apply()
    {
        if (m_applying)
            return;
        const QWidget* parent = m_widget->parentWidget();
        const QFont base = parent ? parent->font() : QApplication::font();
        QFont font = m_widget->font();
        if (base.pointSizeF() > 0) {
            const double wanted = base.pointSizeF() * m_scale;
            // A size that is already right is not set again; the tolerance absorbs rounding in the
            // floating-point sizes.
            if (std::abs(font.pointSizeF() - wanted) < 0.01)
                return;
            font.setPointSizeF(wanted);
        } else if (base.pixelSize() > 0) {
            const int wanted = std::max(1, static_cast<int>(std::lround(base.pixelSize() * m_scale)));
            if (font.pixelSize() == wanted)
                return;
            font.setPixelSize(wanted);
        } else {
            return;
        }
        // setFont() sends a FontChange back through eventFilter(), which would enter apply() again
        // from within itself.
        m_applying = true;
        m_widget->setFont(font);
        m_applying = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::ParentChange) {
            watchParent();
            apply();
        } else if (event->type() == QEvent::FontChange && (watched == m_widget || watched == m_parent)) {
            apply();
        }
        // The filter only listens, so the event still reaches its receiver.
        return false;
    }

private:
    void watchParent()
    {
        if (m_parent == m_widget->parentWidget())
            return;
        // Without this the former parent's font changes would still call apply(). The QPointer is
        // null if that parent is already gone.
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = m_widget->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
    }

    QWidget* m_widget;
    QPointer<QWidget> m_parent;
    double m_scale;
    bool m_applying = false;
};

} // namespace

void followParentFont(QWidget* widget, double scale)
{
    if (!widget)
        return;
    ParentFontFollower* follower = nullptr;
    // Looks for a follower from an earlier call, so that two with different scales do not fight
    // over one widget.
    for (QObject* child : widget->children())
        if (child->objectName() == kFollowerName)
            follower = dynamic_cast<ParentFontFollower*>(child);
    if (follower)
        follower->setScale(scale);
    else
        follower = new ParentFontFollower(widget, scale);
    follower->apply();
}

void followParentFontsBelow(QWidget* top)
{
    if (!top)
        return;
    // All shares first: following one changes the sizes the next is measured against.
    QList<std::pair<QWidget*, double>> shares;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        const QWidget* parent = widget->parentWidget();
        if (!parent || !widget->testAttribute(Qt::WA_SetFont))
            continue;
        const double own = widget->font().pointSizeF();
        const double theirs = parent->font().pointSizeF();
        // A 9-point hint in a 12-point parent gets 0.75; where either font is sized in pixels the
        // widget is passed over.
        if (own > 0 && theirs > 0)
            shares.append({widget, own / theirs});
    }
    for (const auto& [widget, share] : shares)
        followParentFont(widget, share);
}

} // namespace qf
