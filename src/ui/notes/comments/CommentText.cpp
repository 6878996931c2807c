/*
 * Shows a comment's pieces as one text document whose links carry their index instead of an
 * address. The constructor inserts the pieces and gives link number n the target "qfref:n"; the
 * click and hover handlers read n back and pass it to linkActivated or to the hover function. The
 * height follows from the width: layouts ask heightForWidth, and each resize runs fitHeight.
 */
#include "ui/notes/comments/CommentText.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

#include "ui/shell/text/TextDirection.h"

using namespace Qt::StringLiterals;

namespace qf {

CommentText::CommentText(const QList<Piece>& pieces, const QColor& linkColor, std::function<QString(int)> hover,
                         QWidget* parent)
    : QTextBrowser(parent), m_hover(std::move(hover))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The targets are only indexes, so the browser must not try to load them. It still emits
    // anchorClicked, which is handled below.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Only the base is set: the text keeps the colour the theme gives it.
    QPalette see = palette();
    see.setColor(QPalette::Base, Qt::transparent);
    setPalette(see);
    document()->setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    QString whole;
    for (const Piece& piece : pieces)
        whole += piece.text;
    QTextOption option = document()->defaultTextOption();
    // The direction is taken from the joined text, so that one piece in another script does not
    // decide it alone.
    option.setTextDirection(dirOf(whole));
    option.setAlignment(dirOf(whole) == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    document()->setDefaultTextOption(option);

    QTextCursor cursor(document());
    QTextCharFormat plain;
    int links = 0;
    for (const Piece& piece : pieces) {
        if (!piece.link) {
            cursor.insertText(piece.text, plain);
            continue;
        }
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(u"qfref:"_s + QString::number(links));
        link.setForeground(linkColor);
        // Taken before the insertion, so it is the position of the link's first character.
        m_linkStarts.append(cursor.position());
        cursor.insertText(piece.text, link);
        ++links;
    }
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        bool ok = false;
        // The path is what follows "qfref:", so the third link, "qfref:2", gives 2.
        const int index = url.path().toInt(&ok);
        if (ok)
            Q_EMIT linkActivated(index);
    });
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& url) {
        bool ok = false;
        const int index = url.path().toInt(&ok);
        // Qt sends an empty URL when the pointer leaves a link; its path is no number, so the
        // tooltip goes away.
        if (!ok || !m_hover) {
            QToolTip::hideText();
            return;
        }
        const QString tip = m_hover(index);
        setToolTip(tip);
        QToolTip::showText(QCursor::pos(), tip, this);
    });
}

// The live document is laid out at the asked width and then given its old width back, so a mere
// question from a layout leaves the shown text as it was. Rounding up keeps the last line whole.
int CommentText::heightForWidth(int width) const
{
    QTextDocument* doc = document();
    const qreal before = doc->textWidth();
    doc->setTextWidth(std::max(1, width));
    const int height = int(std::ceil(doc->size().height()));
    doc->setTextWidth(before);
    return height;
}

QSize CommentText::sizeHint() const
{
    const int width = std::max(200, this->width());
    return {width, heightForWidth(width)};
}

QSize CommentText::minimumSizeHint() const
{
    return {50, heightForWidth(std::max(50, width()))};
}

int CommentText::linkPosition(int index) const
{
    return m_linkStarts.value(index, -1);
}

void CommentText::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void CommentText::fitHeight()
{
    document()->setTextWidth(viewport()->width());
    const int height = int(std::ceil(document()->size().height()));
    // Setting the height causes another resize event; at an unchanged width the height then
    // matches, which ends the round.
    if (height != this->height())
        setFixedHeight(height);
}

} // namespace qf
