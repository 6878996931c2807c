#pragma once
// The one row that shows a history line, a reading-trail span or a tag entry: the kind's icon, the
// title, a short language line, optionally a right-hand column (a search snippet, the first words of
// the verse or a word study's glosses), and a narrow end column with the link button, the date and
// the clock. Its plain form (given a note) is a dense row with the note under the title. A row is a
// value: the list prepares it once from what it reads (content()), plans it at its width
// (HistoryRowPlan.h) and paints it in HistoryRowDelegate.

#include <optional>

#include <QMetaType>
#include <QString>
#include <QStringList>

#include "data/user/UserRecords.h"
#include "ui/history/words/WordsAsk.h"
#include "ui/shell/text/LangFonts.h"

class QFont;

namespace qf {

struct HistoryLookups;
class LangDb;

// What stands at the row's end.
enum class HistoryTrailing
{
    Link,    // the link button
    Tick,    // an empty tick box (select mode)
    Ticked,  // a ticked tick box
    Nothing, // the list puts its own control there
};

// Everything a row shows, read once from the state; planning and painting read no state but the
// first words.
struct HistoryRowContent
{
    qint64 id = 0; // the line's id, negative for trail spans; the element keys carry it
    HistoryKind kind = HistoryKind::Read;
    bool current = false;
    bool selected = false;
    bool plain = false; // the plain form, with `note` under the title
    QString note;
    QString title;
    QString langLine;
    std::optional<WordsAsk> words; // first words to show in the right-hand column
    QString snippet;               // shown in place of the first words when not empty
    bool rightRtl = false;         // the words' edition runs right to left
    QString word;                  // a word study's word, drawn in weight 600
    QStringList glosses;
    QString date;
    QString clock;
    QString link;
    QString editionLang; // the edition the title is written in (its book names size the title column)
    std::optional<LangTextStyle> titleStyle; // the line's language, when it is not the primary
    std::optional<LangTextStyle> rightStyle; // the words' language, when it is not the primary
    HistoryTrailing trailing = HistoryTrailing::Link;

    // A right-hand column: a words request, or a word study with a word or glosses.
    bool hasRightColumn() const;
    // Both ticked or current: title and icon in the primary colour.
    bool lit() const { return selected || current; }

    friend bool operator==(const HistoryRowContent&, const HistoryRowContent&) = default;
};

// The element keys of a row, ending in its id ("history-title-" + id, ...).
namespace historyKey {
QString title(qint64 id);
QString snippet(qint64 id);
QString words(qint64 id);
QString glosses(qint64 id);
QString date(qint64 id);
QString time(qint64 id);
QString link(qint64 id);
} // namespace historyKey

// The fields a list gives a row.
struct HistoryRow
{
    HistoryEntry entry;
    bool current = false;  // where history navigation stands (jump list)
    bool selected = false; // ticked in a selection
    HistoryTrailing trailing = HistoryTrailing::Link;
    std::optional<QString> note; // given: the plain form
    bool words = false;          // show the first words of read lines and spans
    QString snippet;             // a matched piece of text from the history search

    // The content as the lookups read it now; `now` is the time the dates count from.
    HistoryRowContent content(const HistoryLookups& lookups, const QDateTime& now) const;

    // The width of the title column beside a right-hand column: wide enough for "150:176" and for
    // the longest word of any of the edition's book names in `font` at `scale`, held between 0.42
    // and 0.62 of `room`. Kept for the program in a map of at most 64 keys (emptied when fuller).
    static qreal columnWidthFor(LangDb* db, const QFont& font, double scale, qreal room);
    // Empties the width map (tests).
    static void forgetColumnWidths();
    // Keys in the width map.
    static int columnWidthCount();
};

} // namespace qf

Q_DECLARE_METATYPE(qf::HistoryRowContent)
