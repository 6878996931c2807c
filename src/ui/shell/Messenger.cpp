/*
 * Shows one message at a time in a frame laid over the bottom of its host widget. say() wraps its
 * text in a note for post(), which dismisses the message showing, fills the widgets, places the
 * frame and starts the timer unless the note persists. The timer, the close button, a tap where
 * the note allows it and the action button all lead to dismiss(), which also drops the stored
 * action. A filter on the host's events places the frame again when the host is resized under a
 * visible message.
 */
#include "ui/shell/Messenger.h"

#include <exception>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/ErrorReport.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kIdleKey = u"messenger"_s;

} // namespace

Messenger::Messenger(QWidget* host)
    : QFrame(host), m_text(new QLabel(this)), m_action(new QPushButton(this)), m_close(new QPushButton(this)),
      m_timer(new QTimer(this))
{
    setObjectName(kIdleKey);
    m_text->setObjectName(u"messenger-text"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_action->setObjectName(u"messenger-action"_s);
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->hide();
    m_close->setObjectName(u"messenger-close"_s);
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setText(u"\u2715"_s);
    m_close->setFixedWidth(m_close->fontMetrics().height() * 2);
    m_close->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::page, spacing::medium, spacing::page, spacing::medium);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action);
    layout->addWidget(m_close);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Messenger::dismiss);
    connect(m_action, &QPushButton::clicked, this, &Messenger::runAction);
    connect(m_close, &QPushButton::clicked, this, &Messenger::dismiss);
    // The host is used here and in place() without a check, so it must not be null.
    host->installEventFilter(this);
    hide();
}

Messenger* Messenger::of(QWidget* widget)
{
    // Only the direct children of each widget on the way up are searched, so a messenger deep
    // inside a neighbouring page is not taken by mistake.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* messenger = w->findChild<Messenger*>(QString(), Qt::FindDirectChildrenOnly))
            return messenger;
    }
    return nullptr;
}

void Messenger::say(const QString& text, int ms)
{
    MessengerNote note;
    note.text = text;
    note.ms = ms;
    post(std::move(note));
}

void Messenger::post(MessengerNote note)
{
    // Also stops the old message's timer, which would otherwise go on running and hide a new note
    // that persists.
    dismiss();
    // The host's colours: this messenger's own window colour is the inverse once a message showed.
    const ThemeColors& colors = colorsOf(parentWidget());
    QPalette p = palette();
    // The inverse of the page, so the message stands out on either theme.
    p.setColor(QPalette::Window, colors.onSurface);
    p.setColor(QPalette::WindowText, colors.surface);
    p.setColor(QPalette::ButtonText, colors.inversePrimary);
    setPalette(p);
    setAutoFillBackground(true);
    setObjectName(note.key.isEmpty() ? kIdleKey : note.key);
    m_text->setText(note.text);
    // An action without a label is dropped, as no button could run it; a label without an action
    // shows no button, since visibility follows m_run.
    m_run = note.actionLabel.isEmpty() ? nullptr : std::move(note.action);
    m_action->setText(note.actionLabel);
    m_action->setObjectName(note.actionKey.isEmpty() ? u"messenger-action"_s : note.actionKey);
    m_action->setVisible(bool(m_run));
    m_closesOnTap = note.closesOnTap;
    m_close->setVisible(note.persists);
    m_close->setAccessibleName(note.closeLabel);
    m_close->setToolTip(note.closeLabel);
    place();
    show();
    raise();
    // Set for a persisting note too, because shownMs() reads it back; only the start is skipped.
    m_timer->setInterval(note.ms);
    if (!note.persists)
        m_timer->start();
}

void Messenger::dismiss()
{
    m_timer->stop();
    m_run = nullptr;
    setObjectName(kIdleKey);
    hide();
}

QString Messenger::text() const
{
    return isVisible() ? m_text->text() : QString();
}

int Messenger::shownMs() const
{
    return isVisible() ? m_timer->interval() : 0;
}

bool Messenger::closesByItself() const
{
    return isVisible() && m_timer->isActive();
}

bool Messenger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void Messenger::mousePressEvent(QMouseEvent* event)
{
    if (m_closesOnTap)
        dismiss();
    QFrame::mousePressEvent(event);
}

void Messenger::runAction()
{
    // Taken first: the action may post the next message.
    std::function<void()> run = std::move(m_run);
    // Hidden before the action runs: afterwards, this call would take away a message the action
    // had just posted.
    dismiss();
    if (!run)
        return;
    // Qt does not support exceptions leaving a slot, so those derived from std::exception end
    // here.
    try {
        run();
    } catch (const std::exception& error) {
        reportException(error, u"message action"_s);
    }
}

void Messenger::place()
{
    QWidget* host = parentWidget();
    const int width = std::min(host->width() - 2 * spacing::page, 560);
    // The wrapped text makes the height depend on the width; the size hint serves when the layout
    // gives no such height.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // Clear of the bars along the bottom, so their buttons stay in reach.
    int bottom = host->height();
    for (const QWidget* bar : host->findChildren<QWidget*>()) {
        if (!bar->property(kKeepsMessagesClear).toBool() || !bar->isVisible())
            continue;
        const QRect at(bar->mapTo(host, QPoint(0, 0)), bar->size());
        // Only bars reaching into the message's usual place count, and the highest top wins. With
        // a host 800 high, a message of 50 and a margin of 16, the limit is 734: a bar from 740 to
        // 799 counts, and the message's top becomes 740 - 50 - 16 = 674.
        if (at.bottom() >= host->height() - spacing::page - height && at.top() < bottom)
            bottom = at.top();
    }
    setGeometry((host->width() - width) / 2, bottom - height - spacing::page, width, height);
}

} // namespace qf
