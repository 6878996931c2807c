#include "ui/original/wordstudy/StudyText.h"

#include <QEvent>

namespace qf {

StudyText::StudyText(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
}

int StudyText::heightForWidth(int width) const
{
    const QString shown = text();
    if (shown != m_measured) {
        m_heights.fill({});
        m_measured = shown;
    }
    for (const Measured& measured : m_heights) {
        if (measured.width == width)
            return measured.height;
    }
    const int height = QLabel::heightForWidth(width);
    m_heights[size_t(m_next)] = {width, height};
    m_next = (m_next + 1) % int(m_heights.size());
    return height;
}

bool StudyText::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        m_heights.fill({});
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

} // namespace qf
