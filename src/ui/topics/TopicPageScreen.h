#pragma once
// The page of one topic of the topical indexes, every index at once: a title per index, headings
// that open and close, runs of references whose verses open inline, and choosing verses for the
// shared verse actions. A topic the core holds no outline for is the plain list of its verses.
// Reads the core when it is made, so it is made only while the core is open.

#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

#include "data/records/Records.h"
#include "ui/search/SearchPick.h"
#include "ui/topics/TopicOutline.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace qf {

class DatabaseKeeper;
class LangDb;
class Notes;
class Openers;
class Packs;
class Reading;
class SelectBar;
class Settings;
class StateServices;
class Tags;
class VerseListScreen;
class VerseMarkLookup;
struct MirrorFields;

// What the topic page reads, changes and opens.
struct TopicPageSources
{
    const StateServices& texts;
    // The primary language (the titles' and headings' labels); the help and feedback switches.
    const MirrorFields& fields;
    // The core's outline and the editions whose verses it shows.
    const DatabaseKeeper& databases;
    // Opened at a verse or chapter; the page follows its languages.
    Reading& reading;
    // Only its packsChanged.
    const Packs& packs;
    // The star, the verses' marks and the picked verses' tags; the page follows its changes.
    Tags& tags;
    // The comment counts beside the verses.
    const Notes& notes;
    // The star, the feedback button and the copy format.
    Settings& settings;
    // The preview of a reference, help, feedback and the tag sheet.
    Openers& openers;
};

class TopicPageScreen : public QWidget
{
    Q_OBJECT

public:
    // `name` as the core stores it; `lang` the edition whose verses it shows (the primary one when
    // that is not open). What `sources` names must outlive the page.
    TopicPageScreen(const TopicPageSources& sources, QString name, QString lang, QWidget* parent = nullptr);
    ~TopicPageScreen() override;

    // Refreshes from its sources in place (the scroll position stays).
    void rebuild();
    // The page's model; tests drive and read it.
    TopicOutline* outline() const { return m_outline.get(); }
    // The verse list shown instead of the outline; null while there is an outline.
    VerseListScreen* verseList() const { return m_verseList; }
    const QString& title() const { return m_title; }
    // The verses the actions take: each chosen reference's units, each unit once.
    QList<SearchPick::Picked> picked();
    // Select mode on: leaves it (nothing chosen) and answers true.
    bool leaveSelect();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LangDb* edition() const;
    QString titleText() const;
    void change(const std::function<void()>& step);
    void layBar();
    void layRows();
    void orderTabs();
    void buildMore();
    QWidget* makeRow(const TopicRow& row);
    QWidget* headingRow(const TopicNode& node);
    void openChapter(int book, int chapter);
    QList<Unit> verseListUnits();

    TopicPageSources m_sources;
    QString m_name;
    QString m_lang;
    QString m_title;
    std::unique_ptr<TopicOutline> m_outline;
    std::unique_ptr<VerseMarkLookup> m_marks;
    VerseListScreen* m_verseList = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_bar = nullptr;
    QWidget* m_narrowHead = nullptr;
    SelectBar* m_selectBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsHolder = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QList<TopicRow> m_specs;
    int m_built = 0;
    bool m_laying = false; // the rows are being made again
    bool m_dirty = false;
    std::optional<bool> m_laidNarrow;
};

} // namespace qf
