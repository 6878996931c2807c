#pragma once
// The card of one comment of the site (key "comment-" + entry hash): its text with the verse
// links the program makes, the author, the remove flag on another reader's comment or "Yours" on
// the user's own, the signature ID it went under, the translation chip, and on an own entry Edit
// and Delete, or the line of a change that waits for the site (the card then drawn faded). Every
// text from the site is plain text.

#include <QFrame>
#include <QPointer>

#include "community/CommunityProtocol.h"
#include "community/PageParser.h"
#include "ui/notes/NoteSources.h"

namespace qf {

class CommentCard : public QFrame
{
    Q_OBJECT

public:
    // A comment of `pool`, read in `lang` (the edition's language). `panel` is where messages go
    // and whose presence later steps check.
    CommentCard(const NoteSources& sources, const QString& lang, const Pool& pool, const Comment& comment,
                QWidget* panel, QWidget* parent);

    // The site edit of an own entry: the long-text dialog, the posting terms, the signed edit.
    void edit();
    // The site deletion of an own entry, after a question.
    void remove();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showOriginal();

    NoteSources m_sources;
    QString m_lang;
    Pool m_pool;
    Comment m_comment;
    QPointer<QWidget> m_panel;
};

} // namespace qf
