/*
 * Strips personal and bulky content from error texts before they are stored or logged.
 * scrubCommon() replaces addresses, home folders, identifiers and the like by short marks;
 * scrubMessage() adds cuts for statements and quoted text, scrubWhere() shortens its result
 * further, and scrubStack() applies the common rules frame by frame. firstFrame() then gives the
 * part of a stack that identifies an error. Lines are cut before the patterns run, which bounds
 * the work on huge inputs.
 */
#include "platform/diagnostics/Scrub.h"

#include <QRegularExpression>
#include <QStringList>

namespace qf {

namespace {

constexpr qsizetype kLineLimit = 1000;
constexpr qsizetype kMessageLimit = 300;
constexpr qsizetype kWhereLimit = 120;
constexpr qsizetype kStackLimit = 800;
constexpr int kStackFrames = 8;

const QString kEllipsis = QStringLiteral("\u2026");

// White space as script engines count it (not only ASCII), for the rules that stop at a blank.
#define QF_WS "\\s\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}"

// A match of an IPv6 candidate is only an address when it has "::" or at least four colons, so that
// clock times such as 10:42:07 stay.
QString scrubIpv6(const QString& text)
{
    // The checks on both sides keep the pattern from starting or ending inside a word, so a name
    // such as qf::cut stays whole: its "::" follows a letter.
    static const QRegularExpression candidate(
        QStringLiteral("(?<![\\w.:])[0-9A-Fa-f]{0,4}(?::[0-9A-Fa-f]{0,4}){2,7}(?![\\w:])"));
    QString out;
    qsizetype last = 0;
    auto it = candidate.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() == 0)
            continue;
        const QStringView found = m.capturedView();
        // A rejected candidate leaves last where it is, so its text is copied unchanged with the
        // next piece.
        if (!found.contains(QStringLiteral("::")) && found.count(QLatin1Char(':')) < 4)
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QStringLiteral("#:#");
        last = m.capturedEnd();
    }
    // A match has at least two colons and so cannot end at 0; last is 0 only when nothing was
    // replaced.
    if (last == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

QString elideDoubleQuoted(QString text)
{
    // Seven or more characters between the quotes are elided; a short name such as "title" stays
    // readable.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]{7,}\""));
    return text.replace(quoted, QStringLiteral("\"\u2026\""));
}

QString elideSingleQuoted(QString text)
{
    static const QRegularExpression quoted(QStringLiteral("'[^']{7,}'"));
    return text.replace(quoted, QStringLiteral("'\u2026'"));
}

bool isFrame(const QString& line)
{
    // Three shapes count as frames: a numbered line or one starting with "at", a "name@file:12"
    // form, and a line naming a source file such as main.cpp.
    static const QRegularExpression numbered(QStringLiteral("^[" QF_WS "]*(#\\d+[" QF_WS "]|at[" QF_WS "])"));
    static const QRegularExpression located(QStringLiteral("@[^" QF_WS "]+:\\d"));
    static const QRegularExpression sourceFile(QStringLiteral("\\.(cpp|h|js|mjs)\\b"));
    return numbered.match(line).hasMatch() || located.match(line).hasMatch() || sourceFile.match(line).hasMatch();
}

bool isOwnFrame(const QString& frame)
{
    return frame.contains(QStringLiteral("quillfold")) || frame.contains(QStringLiteral("qf::"));
}

} // namespace

QString cutLine(const QString& text)
{
    return text.size() > kLineLimit ? text.left(kLineLimit) : text;
}

QString scrubCommon(const QString& input)
{
    // Drops the query or fragment but stops at a colon, so a position after it survives:
    // "?v=3:12:5" shrinks to ":12:5".
    static const QRegularExpression address(QStringLiteral("(https?://[^" QF_WS "?#)]*)[?#][^" QF_WS "):]*"));
    static const QRegularExpression browser(QStringLiteral("Mozilla/\\d[^\"\\n\\r\\x{2028}\\x{2029}]*"));
    static const QRegularExpression windowsHome(QStringLiteral("[A-Za-z]:[\\\\/](?i:users)[\\\\/][^\\\\/\"'\\n]+"));
    static const QRegularExpression unixHome(QStringLiteral("/(?:home|Users)/[^/\"'\\n]+"));
    static const QRegularExpression identifier(
        QStringLiteral("\\b[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\b"));
    static const QRegularExpression email(
        QStringLiteral("(?<![\\w.+-])[\\w.+-]{1,64}@[\\w-]{1,64}\\.[\\w-]{1,64}[\\w.-]{0,64}"));
    static const QRegularExpression ipv4(QStringLiteral("\\b\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\b"));

    QString text = cutLine(input);
    text.replace(address, QStringLiteral("\\1"));
    text.replace(browser, QStringLiteral("#browser"));
    // Must run before the Unix rule, which would match inside C:/Users/x/a and leave "C:~/a"
    // instead of "~/a".
    text.replace(windowsHome, QStringLiteral("~"));
    text.replace(unixHome, QStringLiteral("~"));
    text.replace(identifier, QStringLiteral("#id"));
    text.replace(email, QStringLiteral("#email"));
    text.replace(ipv4, QStringLiteral("#.#.#.#"));
    return scrubIpv6(text);
}

QString scrubMessage(const QString& input)
{
    static const QStringList markers = {
        QStringLiteral("Causing statement"),
        QStringLiteral("parameters:"),
        QStringLiteral("statement:"),
        QStringLiteral("Source:"),
        QStringLiteral("\"text\""),
        QStringLiteral("\"body\""),
        QStringLiteral("text="),
        QStringLiteral("body="),
        QStringLiteral("q="),
    };

    // Only the first line with content is kept; leading blanks and line feeds are skipped to find
    // it.
    qsizetype start = 0;
    while (start < input.size() && input.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < input.size() && input.at(end) != QLatin1Char('\r') && input.at(end) != QLatin1Char('\n'))
        ++end;
    QString text = cutLine(input.mid(start, end - start));

    // What follows a marker may be user text, so it is dropped whole. Each pass searches the
    // already shortened text: with "failed, statement: a parameters: b" the second marker cuts
    // before "parameters:", then the third leaves "failed, …".
    for (const QString& marker : markers) {
        const qsizetype at = text.indexOf(marker);
        if (at >= 0)
            text = text.left(at) + kEllipsis;
    }
    text = scrubCommon(text);
    text = elideSingleQuoted(elideDoubleQuoted(text)).trimmed();
    // 299 characters and the ellipsis make exactly 300.
    if (text.size() > kMessageLimit)
        text = text.left(kMessageLimit - 1) + kEllipsis;
    return text;
}

QString scrubWhere(const QString& text)
{
    return scrubMessage(text).left(kWhereLimit);
}

QString scrubStack(const std::optional<QString>& stack)
{
    static const QRegularExpression blanks(QStringLiteral("[" QF_WS "]+"));
    if (!stack)
        return {};

    QStringList chosen;
    int index = 0;
    for (const QString& raw : stack->split(QLatin1Char('\n'))) {
        if (chosen.size() >= kStackFrames)
            break;
        const QString line = cutLine(raw);
        if (!isFrame(line))
            continue;
        QString frame = line.trimmed();
        frame.replace(blanks, QStringLiteral(" "));
        frame = elideDoubleQuoted(scrubCommon(frame));
        // The first three frames are kept whatever they are, later ones only when they are the
        // application's own. With own frames at 5 and 7, the frames 0, 1, 2, 5 and 7 are chosen.
        if (index < 3 || isOwnFrame(frame))
            chosen.append(frame);
        ++index;
    }

    QString joined;
    for (const QString& frame : chosen) {
        // The 1 stands for the line feed. Joining ends at the first frame that does not fit, so
        // frames are kept whole and in order.
        if (joined.size() + frame.size() + 1 > kStackLimit)
            break;
        if (!joined.isEmpty())
            joined += QLatin1Char('\n');
        joined += frame;
    }
    // Reached when the first frame alone fills the limit; a cut frame is still better than an
    // empty stack.
    if (joined.isEmpty() && !chosen.isEmpty())
        return chosen.first().left(kStackLimit);
    return joined;
}

QString firstFrame(const QString& stack)
{
    static const QRegularExpression prefix(QStringLiteral("^#\\d+\\s+"));
    for (const QString& raw : stack.split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        // Removes the frame number, so "#0 main" and "#4 main" give the same text and keyOf()
        // treats them alike.
        line.remove(prefix);
        if (!line.isEmpty())
            return line;
    }
    return {};
}

} // namespace qf
