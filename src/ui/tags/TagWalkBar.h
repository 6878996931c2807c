#pragma once
// The bar under the reader's chapters while a walk through a tag's verses runs: what the last move
// passed over, the current entry's note, the place with "n of total" and the tag, and buttons to
// step back, step on and stop. Starting a walk from the tags tab says when nothing can be walked.

#include <QWidget>

#include "data/user/UserRecords.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace qf {

class Bookmarks;
class Reading;
class StateServices;
class ViewState;

// Starts a walk through the tag and shows the reader; says "app.walk_none" in the nearest
// messenger when the tag has no verse the primary edition has.
void startWalkSaying(QWidget* context, Bookmarks& bookmarks, ViewState& view, const StateServices& texts, qint64 tagId);
// The place of a verse entry in the primary edition's numbering: "John 3:16", "John 3:16-18",
// "John 3:16 - 4:2", "Ruth 4:22 - 1 Samuel 1:1".
QString walkRef(const Reading& reading, const TaggedVerse& entry);

class TagWalkBar : public QWidget
{
    Q_OBJECT

public:
    TagWalkBar(Bookmarks& bookmarks, const Reading& reading, const StateServices& texts, QWidget* parent = nullptr);

    // Shows the walk as it stands now; hidden while none runs.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitRef();

    Bookmarks& m_bookmarks;
    const Reading& m_reading;
    const StateServices& m_texts;
    QLabel* m_said;
    QScrollArea* m_noteScroll;
    QLabel* m_note;
    QToolButton* m_back;
    QToolButton* m_forward;
    QToolButton* m_stop;
    QLabel* m_ref;
    QWidget* m_dot;
    QLabel* m_count;
    QString m_refText;
    QString m_countText;
};

} // namespace qf
