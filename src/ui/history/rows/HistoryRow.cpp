/*
 * Turns a history entry into the finished texts and styles of its row, and measures how wide the
 * title column must be. content() reads the lookups once and returns a value that planning and
 * painting can use later. It leaves early for the plain form; otherwise it fills the title,
 * language line and right-hand parts by the entry's kind. The column width is separate and slower
 * to find, so it is kept in one map for the program, under a key made from the language, room,
 * scale and font.
 */
#include "ui/history/rows/HistoryRow.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/PackFonts.h"
#include "state/reading/Reading.h"
#include "ui/history/HistoryLookups.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/HistoryTimes.h"
#include "ui/history/words/HistoryGloss.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kMaxColumnKeys = 64;

QHash<QString, qreal>& columnWidths()
{
    // Process-wide: every list of the program shares the measured widths.
    static QHash<QString, qreal> widths;
    return widths;
}

// The sign of an id is kept: -5 gives "history-title--5", so a trail span does not share a key
// with entry 5.
QString keyed(const char* prefix, qint64 id)
{
    return QString::fromLatin1(prefix) + QString::number(id);
}

} // namespace

// A snippet alone opens no column; it needs a words request beside it.
bool HistoryRowContent::hasRightColumn() const
{
    return words || (kind == HistoryKind::Strongs && (!word.isEmpty() || !glosses.isEmpty()));
}

namespace historyKey {
QString title(qint64 id)
{
    return keyed("history-title-", id);
}
QString snippet(qint64 id)
{
    return keyed("history-snippet-", id);
}
QString words(qint64 id)
{
    return keyed("history-words-", id);
}
QString glosses(qint64 id)
{
    return keyed("history-glosses-", id);
}
QString date(qint64 id)
{
    return keyed("history-date-", id);
}
QString time(qint64 id)
{
    return keyed("history-time-", id);
}
QString link(qint64 id)
{
    return keyed("history-link-", id);
}
} // namespace historyKey

// Two database pointers are used here. `edition` falls back to the reading language, so that a
// title can still be labelled when the line's own language is not to be had; `own` has no such
// fallback, as the version shown must belong to the line. Both may be null and are tested before
// use.
HistoryRowContent HistoryRow::content(const HistoryLookups& lookups, const QDateTime& now) const
{
    HistoryRowContent row;
    row.id = entry.id;
    row.kind = entry.kind;
    row.current = current;
    row.selected = selected;
    row.trailing = trailing;
    row.snippet = snippet;
    row.link = historyLink(lookups, entry);
    row.titleStyle = langTextStyle(lookups.fields.primary, lookups.fonts.fontLangs(), entry.lang);
    LangDb* edition = lookups.databases.lang(entry.lang);
    if (!edition)
        edition = lookups.reading.lang();
    row.editionLang = edition ? edition->lang() : entry.lang;

    const bool utc = lookups.fields.timesInUtc;
    const QDateTime shown = shownTime(entry.time, utc);
    row.clock = historyClock(QLocale(), shown, lookups.texts.t(u"app.time_midnight"_s),
                             lookups.texts.t(u"app.time_noon"_s), systemUses24Hours());
    // The entry's time and `now` are both taken through shownTime() with the same flag, so their
    // days are compared in one zone.
    row.date = historyRowDate(shown, shownTime(now, utc), deviceDateLocale());

    // Leaving here keeps word, glosses and words empty, so hasRightColumn() is false for a plain
    // row of whatever kind.
    if (note) {
        row.plain = true;
        row.note = *note;
        row.title = historyTitle(lookups, entry);
        return row;
    }

    LangDb* own = lookups.databases.lang(entry.lang);
    if (entry.kind == HistoryKind::Strongs) {
        const HistoryStrongsParts parts = historyStrongsParts(entry);
        QStringList names;
        for (const QString& id : parts.ids)
            names.append(historyNumberName(lookups, id, !parts.place));
        // A word study with a place is titled by the place, and its numbers move to the language
        // line. Without one the numbers are the title, or entry.extra when there are none.
        if (parts.place) {
            row.title = edition ? edition->labels().refLabel(*parts.place) : historyTitle(lookups, entry);
            row.langLine = names.join(u", "_s);
        } else {
            row.title = names.isEmpty() ? entry.extra : names.join(u", "_s);
        }
        row.word = parts.word;
        // Numbers without a gloss are skipped, so joining the list later leaves no empty piece
        // between two dots.
        for (const QString& id : parts.ids)
            if (const QString gloss = historyGloss(lookups, id); !gloss.isEmpty())
                row.glosses.append(gloss);
    } else {
        row.title = historyTitle(lookups, entry);
        const QString version = own ? own->version() : entry.lang;
        if (entry.kind == HistoryKind::Read)
            row.langLine = version;
        else if (entry.kind == HistoryKind::Trail)
            row.langLine = version + u" · "_s + trailMinutes(lookups.texts, entry.secs);
    }
    if (current) {
        QStringList pieces{row.langLine, lookups.texts.t(u"app.history_here"_s)};
        // A search row has no language line; without this step its text would start with a stray "
        // · ".
        pieces.removeAll(QString());
        row.langLine = pieces.join(u" · "_s);
    }

    if (words)
        row.words = historyWordsAsk(lookups.databases, entry);
    if (row.words) {
        // Direction and style are looked up by the language in the request, which need not be
        // taken for entry.lang.
        LangDb* wordsDb = lookups.databases.lang(row.words->lang);
        row.rightRtl = wordsDb && wordsDb->rtl();
        row.rightStyle = langTextStyle(lookups.fields.primary, lookups.fonts.fontLangs(), row.words->lang);
    }
    return row;
}

// Gives a cached width or measures a new one. `font` must be the unscaled font, since the scale is
// applied here. `db` may be null: the key then starts with an empty part and "150:176" is the sole
// sample.
qreal HistoryRow::columnWidthFor(LangDb* db, const QFont& font, double scale, qreal room)
{
    // A scale of zero or less counts as 1, as a font cannot have such a size.
    const double applied = scale > 0 ? scale : 1.0;
    // Room is rounded to whole units and scale to hundredths, so 300.2 and 300.4 share one entry
    // instead of being measured twice.
    const QString key = QStringList{db ? db->lang() : QString(),
                                    QString::number(qRound(room)),
                                    QString::number(qRound(applied * 100)),
                                    QString::number(font.pointSizeF()),
                                    font.family(),
                                    QString::number(font.weight())}
                            .join(u'|');
    QHash<QString, qreal>& widths = columnWidths();
    if (auto found = widths.constFind(key); found != widths.constEnd())
        return *found;

    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * applied);
    const QFontMetricsF metrics(scaled);
    // A set, because many book names share words and each word needs measuring once. Names are
    // split at spaces as a title may wrap there: "Song of Solomon" needs room for "Solomon", not
    // for the whole name.
    QSet<QString> samples{u"150:176"_s};
    if (db) {
        static const QRegularExpression space(u"\\s+"_s);
        for (const QMap<int, QString>* names : {&db->names(), &db->editionNames()})
            for (const QString& name : *names)
                for (const QString& word : name.split(space, Qt::SkipEmptyParts))
                    samples.insert(word);
    }
    qreal widest = 0;
    for (const QString& sample : std::as_const(samples))
        widest = std::max(widest, metrics.horizontalAdvance(sample));
    // With a room of 300 the limits are 126 and 186. A widest word of 150.2 gives 151 + 1 = 152
    // and is kept; one of 99.3 gives 101 and is raised to 126. `room` must not be negative, or the
    // lower limit would exceed the upper.
    const qreal width = std::clamp(std::ceil(widest) + 1, 0.42 * room, 0.62 * room);
    // The map is emptied whole, before the insert, so the width just measured survives; the others
    // are measured again when next asked for.
    if (widths.size() > kMaxColumnKeys)
        widths.clear();
    widths.insert(key, width);
    return width;
}

void HistoryRow::forgetColumnWidths()
{
    columnWidths().clear();
}

int HistoryRow::columnWidthCount()
{
    return int(columnWidths().size());
}

} // namespace qf
