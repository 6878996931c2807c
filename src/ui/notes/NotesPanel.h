#pragma once
// The notes of one place (a verse, a chapter or a book): other readers'
// comments by section with a refresh control, the note editor with its target
// and section choices, and the user's own notes of the place with the way to
// publishing. The editor is made once and kept: a change of the notes or
// comments refreshes only the lists, so the text and caret survive. The unsaved
// text outlives the panel in the notes facet's drafts (memory only).

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "community/CommunityProtocol.h"
#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "ui/notes/NoteSources.h"

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace qf {

class BusyCircle;
class CappedTextEdit;

struct NotesPanelArgs
{
    QString lang;  // the place's edition; the primary one stands in when it is not
                   // open
    QString level; // "verse", "chapter" or "book"
    QList<Pool> pools;
    std::function<QString(const Pool&)> poolLabel; // a line above each pool's comments when set
    std::optional<QString> page;                   // the site page the refresh falls back to
    Ref place;                                     // where new notes go without another target
    QList<std::pair<Ref, QString>> targets;        // verses a new verse note may go to
    std::function<QList<OutboxNote>()> notes;      // the user's notes of the place, in order
    bool embedded = false;                         // sized to its content, not scrolling itself
};

class NotesPanel : public QWidget
{
    Q_OBJECT

public:
    // Opens the publish screen; not set means the button is not shown.
    using OpenPublish = std::function<void(QWidget* context)>;

    NotesPanel(const NoteSources& sources, NotesPanelArgs args, OpenPublish openPublish, QWidget* parent);
    ~NotesPanel() override;

    // Brings the lists in line with the state; nothing is rebuilt when nothing
    // they show changed. The editor is never touched.
    void refreshLists();
    // Asks the site again for the comments of the place; nothing without a page.
    void refresh();
    // Saves the editor's text as a note (Save, Ctrl+Enter).
    void save();
    // The section and target a new note would get.
    QString sectionInEffect() const;
    Ref targetInEffect() const;
    const QString& draftKey() const { return m_draftKey; }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Shown;
    // The colours of the parts made once, from the palette in effect.
    void restyle();
    QString editionLang() const;
    Shown gather() const;
    void fillLists(const Shown& shown);
    void addLaterRows(int generation);
    void takeFocusBack();
    void say(const QString& text);

    NoteSources m_sources;
    NotesPanelArgs m_args;
    OpenPublish m_openPublish;
    QString m_draftKey;
    std::optional<QString> m_chosenSection;
    std::optional<Ref> m_chosenTarget;
    bool m_refreshing = false;
    // Rows still to be made, and the fill they belong to.
    QList<std::function<void()>> m_laterRows;
    int m_rowsGeneration = 0;
    bool m_filled = false; // the lists were filled once
    QPointer<QWidget> m_lastInTabs;
    QString m_focusKey; // of the row that had the focus before a refresh
    QString m_shownSignature;

    QLabel* m_others;
    QToolButton* m_refresh;
    BusyCircle* m_busy;
    QWidget* m_comments;
    QVBoxLayout* m_commentsColumn;
    CappedTextEdit* m_editor;
    QComboBox* m_target;
    QComboBox* m_section;
    QPushButton* m_save;
    QWidget* m_mine;
    QVBoxLayout* m_mineColumn;
};

} // namespace qf
