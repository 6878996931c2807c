#include "ui/history/HistoryTimes.h"

#include <optional>

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include "state/StateServices.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

bool twelveHour(const QString& format)
{
    return format.contains(u'a', Qt::CaseInsensitive);
}

// A run of one pattern letter, or of text between letters (quoted text included).
struct PatternPiece
{
    QString text;
    QChar letter; // null for text between letters
};

QList<PatternPiece> piecesOf(const QString& format)
{
    QList<PatternPiece> pieces;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        const QChar letter = !quoted && c.isLetter() ? c : QChar();
        if (!pieces.isEmpty() && pieces.last().letter == letter && (letter.isNull() || pieces.last().text.at(0) == c))
            pieces.last().text += c;
        else
            pieces.append({QString(c), letter});
    }
    return pieces;
}

// Drops the piece at `index` with one separator beside it (the one after it, else the one before).
// True when the separator taken was the one before `index`, so the pieces below it moved too.
bool dropWithSeparator(QList<PatternPiece>& pieces, qsizetype index)
{
    pieces.removeAt(index);
    if (index < pieces.size() && pieces.at(index).letter.isNull()) {
        pieces.removeAt(index);
        return false;
    }
    if (index > 0 && pieces.at(index - 1).letter.isNull()) {
        pieces.removeAt(index - 1);
        return true;
    }
    return false;
}

} // namespace

QString historyDay(const StateServices& texts, bool inUtc, const QDateTime& time, const QDateTime& now)
{
    const bool utc = inUtc;
    const QDate day = shownTime(time, utc).date();
    const qint64 days = day.daysTo(shownTime(now, utc).date());
    if (days == 0)
        return texts.t(u"app.today"_s);
    if (days == 1)
        return texts.t(u"app.yesterday"_s);
    return localDay(shownTime(time, utc));
}

QString historyClock(const QLocale& locale, const QDateTime& time, const QString& midnight, const QString& noon,
                     bool use24)
{
    const QString format = use24 ? u"HH:mm"_s : locale.timeFormat(QLocale::ShortFormat);
    const QTime clock = time.time();
    if (twelveHour(format) && clock.minute() == 0) {
        if (clock.hour() == 12)
            return noon;
        if (clock.hour() == 0)
            return midnight;
    }
    return locale.toString(clock, format);
}

bool systemUses24Hours()
{
    return !twelveHour(QLocale::system().timeFormat(QLocale::ShortFormat));
}

QString trailMinutes(const StateServices& texts, qint64 seconds)
{
    if (seconds < 60)
        return texts.t(u"app.trail_under_minute"_s);
    // Halves away from zero, as 90 s gives 2 min.
    const qint64 minutes = (seconds + 30) / 60;
    return texts.t(u"app.trail_minutes"_s, TextParams{{u"n"_s, minutes}});
}

QString monthDayPattern(const QLocale& locale, bool withYear)
{
    QList<PatternPiece> pieces = piecesOf(locale.dateFormat(QLocale::ShortFormat));
    // Only day, month and year stay, each numeric; weekdays go (with a separator each).
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        PatternPiece& piece = pieces[i];
        if (piece.letter.isNull())
            continue;
        if (piece.letter == u'y' && withYear)
            piece.text = u"yyyy"_s;
        else if (piece.letter == u'M' && piece.text.size() > 2)
            piece.text = u"M"_s;
        else if (piece.letter == u'y' || (piece.letter == u'd' && piece.text.size() > 2) ||
                 (piece.letter != u'd' && piece.letter != u'M')) {
            if (dropWithSeparator(pieces, i))
                --i;
        }
    }
    QString pattern;
    for (const PatternPiece& piece : std::as_const(pieces))
        pattern += piece.text;
    return pattern.trimmed();
}

namespace {

// The locale and numeric pattern a tag writes short dates with; none falls back to month "/" day.
struct RowDateForm
{
    QLocale locale;
    QString pattern;
};

std::optional<RowDateForm> rowDateFormOf(const QString& localeTag, bool withYear)
{
    static const QRegularExpression separator(u"[-_]"_s);
    QStringList tags{localeTag};
    const QString language = localeTag.section(separator, 0, 0);
    if (language != localeTag)
        tags.append(language);
    for (const QString& tag : std::as_const(tags)) {
        const QLocale locale(tag);
        // An unknown tag gives the C locale, which has no date habits of its own.
        if (tag.isEmpty() || locale.language() == QLocale::C)
            continue;
        const QString pattern = monthDayPattern(locale, withYear);
        const bool numeric = pattern.contains(u'd') && pattern.contains(u'M') && (!withYear || pattern.contains(u'y'));
        if (numeric)
            return RowDateForm{locale, pattern};
    }
    return std::nullopt;
}

} // namespace

QString historyRowDate(const QDateTime& time, const QDateTime& now, const QString& localeTag)
{
    const bool withYear = time.date().year() != now.date().year();
    // Every row of a list asks with the same tag: the form is worked out once per tag (interface
    // thread only).
    static QHash<QString, std::optional<RowDateForm>> forms;
    const QString key = localeTag + (withYear ? u"|y"_s : u"|"_s);
    auto found = forms.constFind(key);
    if (found == forms.constEnd()) {
        if (forms.size() > 32)
            forms.clear();
        found = forms.insert(key, rowDateFormOf(localeTag, withYear));
    }
    if (*found)
        return (*found)->locale.toString(time.date(), (*found)->pattern);
    const QDate date = time.date();
    QString text = QString::number(date.month()) + u'/' + QString::number(date.day());
    if (withYear)
        text += u'/' + QString::number(date.year());
    return text;
}

QString deviceDateLocale()
{
    return QLocale::system().name().replace(u'_', u'-');
}

} // namespace qf
