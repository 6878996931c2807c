#include "ui/shell/Messenger.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

Messenger::Messenger(QWidget* host) : QFrame(host), m_text(new QLabel(this)), m_timer(new QTimer(this))
{
    setObjectName(u"messenger"_s);
    m_text->setObjectName(u"messenger-text"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::page, spacing::medium, spacing::page, spacing::medium);
    layout->addWidget(m_text);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Messenger::dismiss);
    host->installEventFilter(this);
    hide();
}

Messenger* Messenger::of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* messenger = w->findChild<Messenger*>(QString(), Qt::FindDirectChildrenOnly))
            return messenger;
    }
    return nullptr;
}

void Messenger::say(const QString& text, int ms)
{
    dismiss();
    const ThemeColors& colors = colorsOf(this);
    QPalette p = palette();
    // The inverse of the page, so the message stands out on either theme.
    p.setColor(QPalette::Window, colors.onSurface);
    p.setColor(QPalette::WindowText, colors.surface);
    setPalette(p);
    setAutoFillBackground(true);
    m_text->setText(text);
    place();
    show();
    raise();
    m_timer->start(ms);
}

void Messenger::dismiss()
{
    m_timer->stop();
    hide();
}

QString Messenger::text() const
{
    return isVisible() ? m_text->text() : QString();
}

bool Messenger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void Messenger::place()
{
    QWidget* host = parentWidget();
    const int width = std::min(host->width() - 2 * spacing::page, 560);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - spacing::page, width, height);
}

} // namespace qf
