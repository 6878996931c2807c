/*
 * Lays a dimming sheet over the whole window with a panel at its bottom edge, and keeps the two in
 * step with the window. The panel's height is kept as a fraction of the window's, which dragBy()
 * changes and place() turns into pixels, so a resize keeps the proportion. The caller's content
 * function fills the panel and gets a callback to close it. Esc, a press outside the panel and
 * that callback all end in deleteLater(), and the destructor gives the focus back and emits
 * closed().
 */
#include "ui/history/jump/HistorySheet.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/shell/Theme.h"
#include "ui/shell/sheets/SheetHandle.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kStart = 0.5;
constexpr double kLeast = 0.25;
constexpr double kMost = 0.92;
constexpr int kWideFrom = 600;
constexpr int kMostWidth = 640;

QPointer<HistorySheet>& openOne()
{
    // Process-wide: one jump list at a time.
    static QPointer<HistorySheet> sheet;
    return sheet;
}

// The panel's rounded surface.
class Panel : public QWidget
{
public:
    explicit Panel(QWidget* parent) : QWidget(parent) { setObjectName(u"history-sheet"_s); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& colors = colorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The shape reaches one radius below the widget, so its lower corners are cut off and the
        // panel is rounded at the top alone.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius::sheet), radius::sheet, radius::sheet);
        painter.fillPath(path, colors.surfaceContainer);
    }
};

} // namespace

HistorySheet::HistorySheet(QWidget* window, const Content& content) : QWidget(window), m_fraction(kStart)
{
    // The earlier sheet is deleted later from the event loop. By then the pointer names the new
    // sheet, so the old one's end does not clear it.
    if (HistorySheet* before = openOne())
        before->deleteLater();
    openOne() = this;
    m_panel = new Panel(this);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* grip = new SheetHandle(u"history-sheet-handle"_s, m_panel);
    grip->dragged = [this](double dy) { dragBy(dy); };
    layout->addWidget(grip);
    // The content may keep the close callback longer than the sheet lives; the guarded pointer
    // makes a late call do nothing.
    QPointer<HistorySheet> self(this);
    QWidget* body = content(m_panel, [self] {
        if (self)
            self->deleteLater();
    });
    if (body)
        layout->addWidget(body, 1);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc works while the focus is on the sheet or inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QObject::deleteLater);
    window->installEventFilter(this);
    place();
    show();
    raise();
    SheetFocus::enter(this, body);
}

HistorySheet::~HistorySheet()
{
    // Before the panel's controls go, so that Qt does not hand the focus to some other widget.
    m_focus.leave(this);
    // Sent from the destructor, so slots must not keep the sheet or use it later.
    Q_EMIT closed();
}

HistorySheet* HistorySheet::current()
{
    return openOne();
}

int HistorySheet::panelWidth(int windowWidth)
{
    // From 600 to 639 the panel still fills the window; a window 1000 wide gets 640, which place()
    // centres with 180 on each side.
    return windowWidth >= kWideFrom ? std::min(kMostWidth, windowWidth) : windowWidth;
}

void HistorySheet::place()
{
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    const int width = panelWidth(window->width());
    const int height = std::max(1, int(window->height() * m_fraction));
    m_panel->setGeometry((window->width() - width) / 2, window->height() - height, width, height);
}

void HistorySheet::dragBy(double dy)
{
    if (!parentWidget() || parentWidget()->height() <= 0)
        return;
    // Dragging up gives a negative dy and a taller panel: -100 in a window 800 high takes 0.5 to
    // 0.625, a panel of 500.
    m_fraction = std::clamp(m_fraction - dy / parentWidget()->height(), kLeast, kMost);
    place();
}

bool HistorySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void HistorySheet::mousePressEvent(QMouseEvent* event)
{
    // Presses that the panel's controls leave unhandled arrive here too, so the position decides
    // whether to close.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        deleteLater();
}

bool HistorySheet::focusNextPrevChild(bool next)
{
    // The scrim covers the rest of the window: Tab goes round the panel instead of under it.
    return SheetFocus::step(this, next);
}

void HistorySheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colorsOf(this).scrim);
}

} // namespace qf
