#pragma once
// The place picker: a dialog over the whole window in which the reader chooses a book, then a
// chapter, then a verse, one level at a time as a grid of tiles tinted by the reader's visits and
// marked with their tags and notes. A verse pick closes it and opens the reader there (or hands the
// place to the caller's callback). At the book level the books can be shown as a list of names
// and narrowed by a find field.

#include <functional>
#include <optional>

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "data/records/Records.h"
#include "state/search/SearchWidth.h"
#include "ui/pickers/PickerGrid.h"

class QLineEdit;
class QScrollArea;

namespace qf {

class DatabaseKeeper;
class History;
class LangDb;
class Notes;
class Packs;
class PickerHeader;
class PickerTiles;
class Reading;
class Settings;
class StateServices;
class Tags;
class ViewState;
struct MirrorFields;

enum class PickerLevel
{
    Book,
    Chapter,
    Verse,
};

// What a caller other than the reader hands in (set field by field).
struct BookPickerOptions
{
    std::optional<QString> langCode; // the edition shown; none (or not open): the primary
    // Receives a verse pick instead of the reader opening there.
    std::function<void(int book, int chapter, int verse)> onVerse;
    // The place to start from; none: the reader's place (with its selected verse).
    std::optional<Ref> place;
    // Called once the dialog has closed, however it closed.
    std::function<void()> closed;
};

// What the picker shows and changes.
struct BookPickerSources
{
    Reading& reading;
    const History& history;
    const Tags& tags;
    const Notes& notes;
    const Packs& packs;
    const Settings& settings;
    ViewState& view;
    const DatabaseKeeper& databases;
    const StateServices& texts;
    const MirrorFields& fields;
};

class BookPicker : public QDialog
{
    Q_OBJECT

public:
    struct Start
    {
        int book = 1;
        int chapter = 1;
        std::optional<int> verse;
        PickerLevel level = PickerLevel::Book;
        std::optional<QString> langCode;
        std::function<void(int, int, int)> onVerse;
        QPointer<QWidget> caller; // the widget that opened it
    };

    // Reads `sources` and rebuilds on the changes of what it shows (the editions, the visits, the
    // tags and notes, the theme and the heat switch); covers the window of `host`. The sources must
    // outlive it.
    BookPicker(const BookPickerSources& sources, Start start, QWidget* host);

    // The level shown now.
    PickerLevel level() const;
    std::optional<int> book() const { return m_book; }
    std::optional<int> chapter() const { return m_chapter; }
    bool listMode() const { return m_listMode; }
    bool findOpen() const { return m_findOpen; }
    const PickerGrid& grid() const { return m_grid; }
    // The tiles of the level shown; null in list mode or when nothing matches.
    PickerTiles* tiles() const { return m_tiles; }

protected:
    // Esc goes back a level (closing the find field first), and closes at the book level.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    LangDb* edition() const;
    // Applies a change of level, rebuilds and scrolls the number grid to the top.
    // Makes the change and shows its step, the keyboard on the tile keyed `focusKey`, else on the
    // reader's own place, else on the first tile.
    void go(const std::function<void()>& change, const QString& focusKey = {});
    void stepBack();
    void closeFind();
    void rebuild();
    void rebuildHeader();
    void rebuildBody();
    QWidget* bookBody(LangDb& edition);
    QWidget* bookGrid(LangDb& edition, const QList<int>& books);
    QWidget* numberBody(LangDb& edition);
    // The grid for the area's size (the tallest height since the width last changed).
    void layoutGrid();
    PickerGrid gridFor(LangDb& lang, double width, double height) const;
    double widest(const QStringList& texts) const;
    QFont tileFont(double size) const;
    void search(Width scope);
    void pickVerse(int verse);
    void followWindow();

    BookPickerSources m_sources;
    Start m_start;
    QWidget* m_over; // the window it covers
    std::optional<int> m_book;
    std::optional<int> m_chapter;
    QLineEdit* m_find;
    double m_tallest = 0;
    double m_lastWidth = 0;
    bool m_findOpen = false;
    bool m_listMode = false;
    PickerGrid m_grid;
    int m_slotColumns = 0;  // the columns the book slots were made for
    QStringList m_measured; // the labels the level's font is fitted to
    PickerHeader* m_header = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    PickerTiles* m_tiles = nullptr;
    bool m_closing = false;
};

} // namespace qf
