#pragma once
// One run of a topic's references (or the piece of it between two opened verse blocks) as one
// wrapped line: each verse reference a link that opens its verses on the page, chapter references
// links into the reader, the tag marks of each target, and the index's bracketed mapped and sic
// references. In select mode a tap on a verse reference chooses it; a long press starts a range.

#include <functional>

#include <QLabel>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "data/records/Records.h"
#include "ui/widgets/lists/ListSelection.h"

class QTimer;

namespace qf {

class CoreDb;
class LangDb;
class VerseMarkLookup;

// A piece of text that answers taps and long presses (held half a second, or a right click).
class RefPiece : public QLabel
{
    Q_OBJECT

public:
    explicit RefPiece(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void tapped();
    void held();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_hold;
    bool m_heldNow = false;
};

struct RefRunArgs
{
    int nodeId = 0;
    QList<TopicLine> lines;
    int depth = 0;
    LangDb* edition = nullptr; // the page's edition; null draws the numbers alone
    CoreDb* core = nullptr;    // book names the edition lacks; may be null
    const QSet<QString>* shownKeys = nullptr;
    const ListSelection<QString>* selection = nullptr;
    VerseMarkLookup* marks = nullptr; // null: no marks
    std::function<QString(const QString& key)> t;
    std::function<void(const QString& key)> onToggle;
    std::function<void(const QString& key)> onPick;
    std::function<void(const QString& key)> onMarkStart;
    // A chapter link: the reader at that King James chapter.
    std::function<void(int book, int chapter)> onChapter;
    // A bracketed mapped or sic reference that names a verse: its preview.
    std::function<void(const Ref& ref)> onPreview;
};

class RefRun : public QWidget
{
    Q_OBJECT

public:
    explicit RefRun(RefRunArgs args, QWidget* parent = nullptr);

    // The text of the line as drawn, pieces in order (for tests and accessibility).
    QString plainText() const;

private:
    RefPiece* piece(const QString& text, bool link, bool open);
    void plain(const QString& text);
    void openTarget(int book, int chapter, int verse, int verseEnd = 0);

    RefRunArgs m_args;
    QWidget* m_body;
    QList<QLabel*> m_pieces;
};

} // namespace qf
