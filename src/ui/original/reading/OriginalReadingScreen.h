#pragma once
// One chapter of the Hebrew Old Testament or the Greek New Testament in its own numbering, as a
// lazily laid-out list of verse blocks: each block's label, the edition's own verse where it
// differs, and every word with its transliteration and its meaning in the user's Bible. A word
// opens its word study; the bar turns chapters and holds the view options; the panel under the
// list plays the recorded chapter (OlListenController) and follows the lit word. Made only while
// the core is open.

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "ui/audio/listen/FollowDriver.h"
#include "ui/original/OlPageSources.h"
#include "ui/original/reading/OlListenController.h"
#include "ui/original/reading/OlReadingRules.h"

class QLabel;
class QMenu;
class QToolButton;

namespace qf {

class LangDb;
class OlBlockView;
class OlControls;
class Openers;
class PositionedList;
class VerseAudio;
enum class Setting;

// Where the page opens: book, chapter and verse of the original numbering, and the edition shown
// beside the original text. `record` writes an "original" history line once it is shown.
struct OlPage
{
    int book = 0;
    int chapter = 0;
    int verse = 1;
    QString lang;
    bool record = false;
};

class OriginalReadingScreen : public QWidget
{
    Q_OBJECT

public:
    OriginalReadingScreen(const OlPageSources& sources, Openers& openers, VerseAudio& audio, OlPage page,
                          QWidget* parent = nullptr);
    ~OriginalReadingScreen() override;

    OlListenController& listening() { return *m_listen; }
    PositionedList* list() const { return m_list; }
    // Turns a chapter (-1 back); nothing at either end.
    void turn(int delta);
    // The first verse of the topmost block in view.
    int topVerse() const;
    const OlPage& page() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Options
    {
        bool translit = true;
        bool gloss = true;
        double scale = 1;
        QString edition;

        friend bool operator==(const Options&, const Options&) = default;
    };

    LangDb* edition() const;
    Options readOptions() const;
    // Refreshes from the state in place: the list is laid out anew only when the text size, the
    // edition or a view option changed.
    void refresh();
    void layBar();
    void startList();
    void relayRows();
    QWidget* makeRow(int index);
    QWidget* makeHeader();
    QWidget* makeFooter();
    OlBlockView* makeBlock(int b);
    const QList<OlCell>& cellsOf(int b);
    void openStudy(int b, int w);
    void onListenChanged();
    // Lights or darkens a word of a shown row on its cell; false when the row must be made anew.
    bool relightInPlace(const OlListenController::Light& light, bool on);
    void keepInSight(int verse, bool back);
    std::optional<QRectF> litBox() const;
    void flip(Setting key);
    void openReverse();
    void showInfo();
    void refreshBar();
    void paintIcons();

    OlPageSources m_sources;
    Openers& m_openers;
    VerseAudio& m_audio;
    OlPage m_page;
    std::unique_ptr<OlListenController> m_listen;
    FollowDriver m_follow;
    Options m_options;
    OlNatives m_natives;
    QHash<int, QList<OlCell>> m_cells;
    QHash<int, QString> m_ownRefs;
    OlListenController::Light m_light;
    OlStretch m_shownStretch;
    int m_listGeneration = 0;
    bool m_recorded = false;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_optionsButton = nullptr;
    QMenu* m_menu = nullptr;
    PositionedList* m_list = nullptr;
    OlControls* m_controls = nullptr;
};

} // namespace qf
