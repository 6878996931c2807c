#pragma once
// The body of a comment: its parts as one run of plain text, the verse links among them in the
// primary colour. The text is put in as text, never read as markup; the links are made here from
// the parts' places. It is as high as its text at its width and does not scroll. Hovering a link
// shows its hover text; clicking it (or Enter on it) reports the link's index.

#include <functional>

#include <QList>
#include <QTextBrowser>

namespace qf {

class CommentText : public QTextBrowser
{
    Q_OBJECT

public:
    struct Piece
    {
        QString text;
        bool link = false;
    };
    // `hover` gives the tooltip of a link by its index among the links.
    CommentText(const QList<Piece>& pieces, const QColor& linkColor, std::function<QString(int)> hover,
                QWidget* parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where the link of that index starts in the text; -1 when there is none.
    int linkPosition(int index) const;

Q_SIGNALS:
    void linkActivated(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    std::function<QString(int)> m_hover;
    QList<int> m_linkStarts;
};

} // namespace qf
