/*
 * Holds a scroll view in a layout and keeps two overlay widgets, a fade and a line, outside that
 * layout. The vertical scroll bar drives scrolledTo(), which shows or hides both overlays when the
 * offset crosses the threshold. Since no layout manages them, place() sets their geometry by hand,
 * on each such change and on each resize.
 */
#include "ui/shell/tiles/ScrolledEdge.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

class Fade : public QWidget
{
public:
    Fade(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color))
    {
        setObjectName(u"scrolled-edge-fade"_s);
        // Clicks and wheel turns over the strip have to reach the view below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QLinearGradient gradient(0, 0, 0, height());
        QColor clear = m_color;
        // The lower stop is the same colour at alpha 0, so only the opacity changes on the way
        // down.
        clear.setAlpha(0);
        gradient.setColorAt(0, m_color);
        gradient.setColorAt(1, clear);
        QPainter(this).fillRect(rect(), gradient);
    }

private:
    QColor m_color;
};

class Line : public QWidget
{
public:
    explicit Line(QWidget* parent) : QWidget(parent)
    {
        setObjectName(u"scrolled-edge-line"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colorsOf(this).outlineVariant); }
};

} // namespace

ScrolledEdge::ScrolledEdge(QAbstractScrollArea* view, QColor fadeColor, int fadeHeight, QWidget* parent)
    : QWidget(parent), m_view(view), m_fade(new Fade(std::move(fadeColor), this)), m_line(new Line(this)),
      m_fadeHeight(fadeHeight)
{
    setObjectName(u"scrolled-edge"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    m_fade->hide();
    m_line->hide();
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { scrolledTo(value); });
}

void ScrolledEdge::scrolledTo(double offset)
{
    // The scroll bar reports whole pixels, so 0 is off and 1 is already on.
    const bool scrolled = offset > 0.5;
    // Most scroll steps end here; the overlays are touched only when the state flips.
    if (scrolled == m_scrolled)
        return;
    m_scrolled = scrolled;
    m_fade->setVisible(scrolled);
    m_line->setVisible(scrolled);
    place();
}

void ScrolledEdge::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ScrolledEdge::place()
{
    m_fade->setGeometry(0, 0, width(), m_fadeHeight);
    m_line->setGeometry(0, 0, width(), 1);
    // The view became a child after the overlays and would cover them, so they are raised. The
    // line comes last to stay above the fade.
    m_fade->raise();
    m_line->raise();
}

} // namespace qf
