#pragma once
// The reading screen's side of its selection: turning the chosen verses or words into King James
// spans, into the quoting input of each shown edition, into history lines, stars and tags, and the
// short message the selection bar shows for 3 s. The screen hands in the verses it has loaded and
// redraws when asked.

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QString>

#include "data/quote/Quote.h"
#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "ui/reader/selection/ReadSelectBar.h"
#include "ui/reader/selection/ReadSelection.h"

class QTimer;
class QWidget;

namespace qf {

class DatabaseKeeper;
class History;
class Openers;
class QuoteDepths;
class Settings;
class StateServices;
class Tags;
struct MirrorFields;

// What the selection reads and changes: the open editions, the shown languages, the history, the
// tags, the copy format and the texts; the tag and copy-format sheets open through `openers`.
struct ReaderSelectSources
{
    const DatabaseKeeper& databases;
    const MirrorFields& fields;
    History& history;
    Tags& tags;
    const Settings& settings;
    const StateServices& texts;
    Openers& openers;
};

class ReaderSelect : public QObject
{
    Q_OBJECT

public:
    // `shownKjv`: the King James verses of every loaded primary unit, in list order. `redraw`
    // makes the screen show the selection again. The screen owns this and outlives it.
    ReaderSelect(const ReaderSelectSources& sources, QWidget* screen, std::function<QList<Ref>()> shownKjv,
                 std::function<void()> redraw);
    ~ReaderSelect() override;

    ReadSelection& selection() { return m_selection; }
    const ReadSelection& selection() const { return m_selection; }
    // Changes what the screen shows of the selection (for the look's key).
    QString key() const;

    // Gestures. A long press (or Ctrl+click) chooses the verse and makes it the anchor; a tap while
    // selecting toggles it or closes the range; Shift+click closes a range from the last verse
    // touched; a tap in words mode picks a word.
    void press(const Unit& unit);
    void tap(const Unit& unit);
    void rangeTo(const Unit& unit);
    void pick(const QString& lang, const Unit& unit, int word);
    // Chooses every given verse (a whole chapter), replacing what was chosen.
    void chooseAll(const QList<Ref>& refs);
    // Leaves select mode (every opening of a place).
    void leave();
    // Leaves select mode and redraws (Esc).
    void close();

    QList<Span> selectedSpans();
    // One input per open edition, primary first; one for the words' edition in words mode.
    QList<QuoteLang> quoteLangs();
    void extend(bool toBookEnd);
    void toHistory();
    // Stars or unstars every span; or opens the tag sheet.
    void mark(bool star);
    void copy();
    void share();
    // Shows the message in the bar for 3 s; a new one replaces it.
    void said(const QString& text);
    const QString& message() const { return m_message; }

    // What the bar shows now.
    ReadSelectBarSetup barSetup();

private:
    void changed();

    ReaderSelectSources m_sources;
    QWidget* m_screen;
    std::function<QList<Ref>()> m_shownKjv;
    std::function<void()> m_redraw;
    ReadSelection m_selection;
    QList<Ref> m_lastTouched; // the verse a Shift+click range starts from
    QString m_message;
    QTimer* m_saidTimer;
    std::unique_ptr<QuoteDepths> m_depths; // kept while the place stays
};

} // namespace qf
