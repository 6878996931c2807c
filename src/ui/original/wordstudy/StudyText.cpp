#include "ui/original/wordstudy/StudyText.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace qf {

namespace {

// As wide as a line can be: the unbounded width of a text layout.
constexpr qreal kUnbounded = 2147483647.0 / 256.0;
constexpr qsizetype kWidthsKept = 12;

// The integer square root a text document shapes its ideal size with.
int integerRoot(unsigned value)
{
    unsigned root = 0;
    unsigned bit = 1;
    while (bit <= value)
        bit <<= 2;
    unsigned rest = value;
    while (bit != 1) {
        bit >>= 2;
        const unsigned trial = root + bit;
        root >>= 1;
        if (rest >= trial) {
            root += bit;
            rest -= trial;
        }
    }
    return int(root);
}

bool hasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

StudyText::StudyText(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
}

void StudyText::setSelectable(bool selectable)
{
    m_selectable = selectable;
    if (!selectable)
        setTextInteractionFlags(Qt::NoTextInteraction);
    else if (!ownsText())
        setTextInteractionFlags(Qt::TextSelectableByMouse);
}

bool StudyText::ownsText() const
{
    if (m_prepared && (m_layout.text() != text() || m_layout.textOption().alignment() != alignment()))
        forget();
    // The text document and the plain drawing stack lines alike only without leading; they align
    // right-to-left lines each their own way.
    const QString shown = text();
    return !shown.isEmpty() && !shown.isRightToLeft() && wordWrap() && textFormat() == Qt::PlainText && margin() == 0 &&
           indent() <= 0 && frameWidth() == 0 && QFontMetricsF(font()).leading() == 0 && !hasLineBreak(shown);
}

bool StudyText::hasDocument() const
{
    return textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void StudyText::forget() const
{
    m_prepared = false;
    m_laidFor = -2;
    m_broken.clear();
    m_hint = {};
    m_minimumHint = {};
}

StudyText::Broken StudyText::breakLines(qreal width) const
{
    if (!m_prepared) {
        m_layout.setText(text());
        m_layout.setFont(font());
        m_layout.setCacheEnabled(true);
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(layoutDirection());
        m_layout.setTextOption(option);
        m_prepared = true;
    }
    Broken result{width, 0, 0};
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width < 0 ? kUnbounded : width);
        line.setPosition(QPointF(0, result.height));
        result.height += line.height();
        result.widest = std::max(result.widest, line.naturalTextWidth());
    }
    m_layout.endLayout();
    m_laidFor = width;
    return result;
}

StudyText::Broken StudyText::broken(qreal width) const
{
    for (const Broken& known : m_broken) {
        if (known.width == width)
            return known;
    }
    if (width >= 0) {
        // A width the unbroken text fits in breaks nothing.
        const Broken whole = broken(-1);
        if (width >= whole.widest)
            return {width, whole.height, whole.widest};
    }
    if (m_broken.size() >= kWidthsKept)
        m_broken.resize(1); // the unbroken text's
    const Broken result = breakLines(width);
    m_broken.append(result);
    // The lines fit the width of the widest of them and break there as they did here.
    if (width >= 0 && result.widest < width)
        m_broken.append({result.widest, result.height, result.widest});
    return result;
}

QSizeF StudyText::documentSize(qreal width) const
{
    if (width >= 0) {
        const Broken lines = broken(width);
        return {std::max(width, lines.widest), lines.height};
    }
    // What a text document's adjustSize() settles on: a pleasing shape at most 80 x wide.
    const int most = QFontMetrics(font()).horizontalAdvance(u'x') * 80;
    int trial = most;
    QSizeF size = documentSize(trial);
    qreal ideal = broken(trial).widest;
    if (size.width() != 0) {
        trial = integerRoot(unsigned(5 * size.height() * size.width() / 3));
        size = documentSize(std::min(trial, most));
        ideal = broken(std::min(trial, most)).widest;
        if (trial * 3 < 5 * size.height()) {
            trial = integerRoot(unsigned(2 * size.height() * size.width()));
            size = documentSize(std::min(trial, most));
            ideal = broken(std::min(trial, most)).widest;
        }
    }
    return documentSize(ideal);
}

QSize StudyText::sizeForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int across = margins.left() + margins.right();
    const int down = margins.top() + margins.bottom();
    QSize text;
    if (m_selectable || hasDocument()) {
        // As the selectable label's text document measures it.
        const QSizeF size = documentSize(width >= 0 ? std::max(width - across, 0) : -1);
        text = QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    } else {
        // As the plain label measures it: trying 80, 40 and 20 average characters without a width.
        const QFontMetrics metrics(font());
        const bool tryWidth = width < 0;
        if (tryWidth)
            width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
        width -= across;
        const auto box = [this](int inside) {
            const Broken lines = broken(std::max(inside, 0));
            return QSize(int(std::ceil(lines.widest)), int(std::ceil(lines.height)));
        };
        text = box(width);
        if (tryWidth && text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2)
            text = box(width / 2);
        if (tryWidth && text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4)
            text = box(width / 4);
    }
    return QSize(text.width() + across, text.height() + down).expandedTo(minimumSize());
}

QSize StudyText::sizeHint() const
{
    if (!ownsText())
        return QLabel::sizeHint();
    if (!m_hint.isValid())
        m_hint = sizeForWidth(-1);
    return m_hint;
}

QSize StudyText::minimumSizeHint() const
{
    if (!ownsText())
        return QLabel::minimumSizeHint();
    if (!m_minimumHint.isValid()) {
        // The width of the widest word, the height of one line.
        m_minimumHint = QSize(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
        m_minimumHint.setHeight(std::min(m_minimumHint.height(), sizeHint().height()));
    }
    return m_minimumHint;
}

int StudyText::heightForWidth(int width) const
{
    if (!ownsText())
        return QLabel::heightForWidth(width);
    return sizeForWidth(width).height();
}

bool StudyText::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        forget();
        // A text left to the label is selectable from the start: the look may not change on a visit.
        if (m_selectable && !ownsText())
            setTextInteractionFlags(Qt::TextSelectableByMouse);
        break;
    case QEvent::Enter:
        if (m_selectable && !hasDocument())
            setTextInteractionFlags(Qt::TextSelectableByMouse);
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void StudyText::paintEvent(QPaintEvent* event)
{
    // Once selectable, the label's own document draws, selection and all, at the same places.
    if (!ownsText() || hasDocument()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect box = contentsRect();
    const qreal height = broken(box.width()).height;
    if (m_laidFor != box.width())
        breakLines(box.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    qreal top = box.top();
    if (alignment() & Qt::AlignVCenter)
        top += std::max((box.height() - height) / 2, qreal(0));
    else if (alignment() & Qt::AlignBottom)
        top += std::max(box.height() - height, qreal(0));
    m_layout.draw(&painter, QPointF(box.left(), top));
}

} // namespace qf
