#pragma once
// The tags tab: each tag with its count, opening to its entries with their notes; making, renaming
// and deleting tags; each tag's order (as added, Bible order, own order, reversed) and moving
// entries in the own order; notes on entries; choosing entries and copying them; and the walk
// through a tag's verses. Rows past the first screenfuls are made as the list scrolls.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "data/user/UserRecords.h"
#include "ui/tags/TagEntries.h"
#include "ui/widgets/lists/ListSelection.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace qf {

class Bookmarks;
class Openers;
class Packs;
class Reading;
class SelectBar;
class StateServices;
class Tags;
class ViewState;
struct MirrorFields;

// What the tags tab shows, changes and opens.
struct TagsScreenSources
{
    Tags& tags;
    Bookmarks& bookmarks; // walks through a tag
    ViewState& view;      // a walk shows the reader
    Reading& reading;     // the primary edition
    Packs& packs;
    const StateServices& texts;
    const MirrorFields& fields;
    Openers& openers;
    std::function<QDateTime()> now;
    TagEntryTexts entryTexts;
    // The title bar's feedback and help buttons; either may make none.
    std::function<QWidget*(QWidget* parent)> feedbackButton;
    std::function<QWidget*(QWidget* parent)> helpButton;
};

// Asks the tags tab to open a tag the next time it builds (process-wide; only the tab reads it).
struct OpenTagRequest
{
    static std::optional<qint64>& pending();
};

class TagsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TagsScreen(TagsScreenSources sources, QWidget* parent = nullptr);

    void rebuild();

    // "tag|entry" keys of the entries of open tags, in the order shown.
    const QStringList& choosable() const { return m_choosable; }
    ListSelection<QString>& selection() { return m_selection; }
    bool isOpen(qint64 tagId) const;
    void toggleTag(qint64 tagId);
    // The copy texts of the chosen entries, as the select bar's actions copy them.
    QString chosenLinks();
    QString chosenRefs();
    QString chosenText();

    // A row of the tag dragged from `from` and dropped before `dropRow` (counted with it in place):
    // stores the new own order unless it landed where it was.
    void storeDrop(qint64 tagId, const QList<qint64>& ids, int from, int dropRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        enum class Kind
        {
            Tag,
            Walk,
            Entry,
            NewTag,
        } kind = Kind::Tag;
        UserTag tag;
        TaggedVerse entry;
        QString key;   // "tag|entry"
        int place = 0; // 1-based among the tag's entries
        bool reorder = false;
    };

    void read();
    void layHeader();
    void layRows();
    void buildMore();
    QWidget* makeRow(const Row& row);
    QWidget* tagRow(const Row& row);
    QWidget* entryRow(const Row& row);
    QWidget* newTagRow();
    void tapEntry(const Row& row);
    void askNote(const Row& row);
    void askPlace(const Row& row);
    void moveBy(const Row& row, int delta);
    void dropAt(const QString& key, const QPoint& global);
    // Stores the tag's own order with the entry at `from` put at `to` (both counted among the tag's
    // entries, `to` without it), then moves its row in place, or makes the list again.
    void storeOwnOrder(qint64 tagId, const QList<qint64>& ids, int from, int to);
    bool moveInPlace(qint64 tagId, int from, int to);
    void askRename(const UserTag& tag);
    void askDelete(const UserTag& tag);
    void askNewTag();
    // Every entry of every tag, in tag order, as copying walks them.
    QList<Row> allLines();
    QString copyOf(const std::function<QString(const Row&)>& lineOf, const QString& separator);
    HistoryEntry entryOf(const TaggedVerse& entry) const;

    TagsScreenSources m_sources;
    QSet<qint64> m_openTags;
    ListSelection<QString> m_selection;
    QList<UserTag> m_tags;
    QList<Row> m_rows; // what the list shows
    QStringList m_choosable;
    QVBoxLayout* m_column;
    QWidget* m_header = nullptr;
    SelectBar* m_selectBar = nullptr;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QWidget* m_rowsHolder;
    QVBoxLayout* m_list;
    int m_built = 0;
    bool m_dirty = false;
    bool m_movingInPlace = false; // the own order is being stored: its notice changes nothing here
    QString m_focusKey;           // the entry row to focus after a rebuild
    QString m_dragKey;            // the entry whose handle is held
};

} // namespace qf
