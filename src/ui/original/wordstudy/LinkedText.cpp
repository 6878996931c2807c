/*
 * Shows a text as plain runs in which each Strong's number is an anchor, in a browser kept as tall
 * as its text. The constructor fills the document once and notes the numbers it linked; a click
 * goes through follow(), which calls back only for one of those. A resize wraps the text to the
 * new width and then fixes the height, which the size hints report to the layout around it.
 */
#include "ui/original/wordstudy/LinkedText.h"

#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QRegularExpression& numberPattern()
{
    // The word boundaries keep longer runs out: "G5368" matches, while "G53680" and "AG12" do not.
    // Compiled once and shared by all callers.
    static const QRegularExpression pattern(u"\\b([GH]\\d{1,4})\\b"_s);
    return pattern;
}

} // namespace

bool hasNumberLink(const QString& text)
{
    return numberPattern().match(text).hasMatch();
}

LinkedText::LinkedText(const QString& text, std::function<void(const QString&)> onNumber, QWidget* parent)
    : QTextBrowser(parent), m_onNumber(std::move(onNumber))
{
    setFrameShape(QFrame::NoFrame);
    // With links kept closed a click only emits anchorClicked; otherwise the browser would try to
    // load "G5368" as a document.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QTextBrowser { background: transparent; }"_s);
    document()->setDocumentMargin(0);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    document()->setDefaultTextOption(option);

    QTextCursor cursor(document());
    QTextCharFormat plain;
    QTextCharFormat link;
    link.setForeground(colorsOf(parent).primary);
    link.setFontUnderline(true);
    link.setAnchor(true);
    qsizetype at = 0;
    QRegularExpressionMatchIterator matches = numberPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // In "see G25 or H157" the first match starts at 4, so "see " goes in plain, then the
        // link, and `at` becomes 7, where the next plain run begins.
        cursor.insertText(text.mid(at, match.capturedStart(1) - at), plain);
        const QString number = match.captured(1);
        link.setAnchorHref(number);
        cursor.insertText(number, link);
        m_numbers.append(number);
        at = match.capturedEnd(1);
    }
    // The tail after the last number, or the whole text when it has none.
    cursor.insertText(text.mid(at), plain);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow(url.toString()); });
}

void LinkedText::follow(const QString& number) const
{
    if (m_onNumber && m_numbers.contains(number))
        m_onNumber(number);
}

QSize LinkedText::sizeHint() const
{
    // int() drops the fraction of the height, and the two spare pixels make up for it. fitHeight()
    // must use the same sum, or hint and height would disagree.
    return {QTextBrowser::sizeHint().width(), int(document()->size().height()) + 2};
}

QSize LinkedText::minimumSizeHint() const
{
    // The width of zero lets a layout make the text narrower than its hint, so it wraps instead of
    // pushing the panel wider.
    return {0, sizeHint().height()};
}

void LinkedText::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void LinkedText::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void LinkedText::fitHeight()
{
    // The width comes first, because the document's height depends on where its lines wrap.
    document()->setTextWidth(viewport()->width());
    const int height = int(document()->size().height()) + 2;
    // Setting the height brings another resize event back here; it finds the height equal and
    // stops.
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
    // While it stood lower than its lines (its width just changed) the text could scroll: it shows from the top.
    verticalScrollBar()->setValue(0);
}

} // namespace qf
