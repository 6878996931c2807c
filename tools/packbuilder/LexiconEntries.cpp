#include "LexiconEntries.h"

#include <QRegularExpression>

#include "Books.h"
#include "BracketDepth.h"
#include "MarkupReader.h"

namespace qf {

namespace {

QString tidy(QString text)
{
    text.remove(u'{');
    text.remove(u'}');
    return text.simplified();
}

// "H0175" as an id, or empty.
QString idOf(const QString& ref)
{
    static const QRegularExpression shown(QStringLiteral("^([HG])0*(\\d+)$"));
    const QRegularExpressionMatch m = shown.match(ref.trimmed());
    if (m.hasMatch())
        return m.captured(1) + m.captured(2);
    return {};
}

struct Place
{
    int book = 0;
    int chapter = 0;
    int verse = 0; // 0: the whole chapter
};

std::optional<Place> placeOf(QStringView ref)
{
    const QList<QStringView> parts = ref.split(u'.');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    Place place;
    place.book = bookOfOsis(parts[0]);
    bool ok = false;
    place.chapter = parts[1].toInt(&ok);
    if (place.book == 0 || !ok || place.chapter <= 0)
        return std::nullopt;
    if (parts.size() == 3) {
        place.verse = parts[2].toInt(&ok);
        if (!ok || place.verse <= 0)
            return std::nullopt;
    }
    return place;
}

void addRanges(QStringView ref, const VerseCounts& counts, QList<TopicRange>& out)
{
    const qsizetype dash = ref.indexOf(u'-');
    const std::optional<Place> from = placeOf(dash < 0 ? ref : ref.left(dash));
    std::optional<Place> to = dash < 0 ? from : placeOf(ref.mid(dash + 1));
    if (!from || !to || to->book != from->book || to->chapter < from->chapter)
        return;
    for (int chapter = from->chapter; chapter <= to->chapter; ++chapter) {
        const int last = counts.value(from->book * 1000 + chapter);
        if (last == 0)
            return;
        int vs = chapter == from->chapter && from->verse > 0 ? from->verse : 1;
        int ve = chapter == to->chapter && to->verse > 0 ? to->verse : last;
        // A range whose end lies before its start covers only its start.
        if (chapter == from->chapter && chapter == to->chapter && from->verse > 0 && to->verse > 0 && ve < vs)
            ve = vs;
        ve = std::min(ve, last);
        if (vs > last)
            continue;
        const TopicRange range{from->book, chapter, vs, ve};
        if (!out.contains(range))
            out << range;
    }
}

} // namespace

namespace {

// Every bracket the text opens it also closes.
bool bracketsClosed(const QString& text)
{
    BracketDepth depth;
    for (const QChar c : text)
        depth.step(c);
    return depth.depth() == 0;
}

} // namespace

std::optional<LexiconEntry> parseStrongsEntry(const QString& raw, QChar letter)
{
    LexiconEntry entry;
    QString derivation;
    QString definition;
    QString beforeBreak;
    bool sawBreak = false;
    QString* into = nullptr;
    QString refText;
    bool inRef = false;
    int defDepth = 0;
    bool inOrig = false;
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        const QString& name = r.name();
        if (kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) {
            if (name == u"entryFree") {
                const QString number = r.attr(QStringLiteral("n")).trimmed();
                bool ok = false;
                const int n = number.toInt(&ok);
                if (!ok || n <= 0)
                    return std::nullopt;
                entry.id = letter + QString::number(n);
            } else if (name == u"orth" && kind == MarkupReader::Kind::Start) {
                const QString type = r.attr(QStringLiteral("type"));
                // Later forms (a variant, the word it derives from) keep neither field.
                into = type == u"trans" && entry.translit.isEmpty() ? &entry.translit
                       : type.isEmpty() && entry.lemma.isEmpty()    ? &entry.lemma
                                                                    : nullptr;
            } else if (name == u"pron" && kind == MarkupReader::Kind::Start) {
                into = entry.pron.isEmpty() ? &entry.pron : nullptr;
            } else if (name == u"def" && kind == MarkupReader::Kind::Start) {
                ++defDepth;
            } else if (name == u"orig" && kind == MarkupReader::Kind::Start) {
                inOrig = true;
            } else if (name == u"ref" && kind == MarkupReader::Kind::Start) {
                inRef = true;
                refText.clear();
            } else if (name == u"lb" && defDepth > 0) {
                if (!sawBreak && !inOrig) {
                    sawBreak = true;
                    beforeBreak = definition;
                }
                (inOrig ? derivation : definition) += u' ';
            }
        } else if (kind == MarkupReader::Kind::End) {
            if (name == u"orth" || name == u"pron")
                into = nullptr;
            else if (name == u"def")
                defDepth = std::max(0, defDepth - 1);
            else if (name == u"orig")
                inOrig = false;
            else if (name == u"ref") {
                inRef = false;
                const QString id = idOf(refText);
                if (!id.isEmpty() && !entry.related.contains(id))
                    entry.related << id;
            }
        } else if (kind == MarkupReader::Kind::Text) {
            if (inRef)
                refText += r.text();
            if (into)
                *into += r.text();
            else if (defDepth > 0)
                (inOrig ? derivation : definition) += r.text();
        }
    }
    if (entry.id.isEmpty())
        return std::nullopt;
    // The Hebrew dictionary writes the derivation as the definition's first line, ending in ";";
    // a break anywhere else is only a line break.
    if (derivation.trimmed().isEmpty() && sawBreak && tidy(beforeBreak).endsWith(u';')) {
        derivation = beforeBreak;
        definition = definition.mid(beforeBreak.size());
    }
    // A derivation that leaves a bracket open runs on into the meaning: it is the meaning's start
    // (a line that breaks inside brackets, or a Greek entry whose derivation mark ends too soon).
    if (!bracketsClosed(derivation)) {
        definition = derivation + u' ' + definition;
        derivation.clear();
    }
    definition = tidy(definition);
    static const QRegularExpression usage(QStringLiteral(":\\s*-{1,2}\\s*"));
    const QRegularExpressionMatch m = usage.match(definition);
    if (m.hasMatch()) {
        entry.kjvUsage = tidy(definition.mid(m.capturedEnd()));
        definition = tidy(definition.left(m.capturedStart()));
    }
    entry.definition = definition;
    entry.derivation = tidy(derivation);
    entry.lemma = tidy(entry.lemma);
    entry.translit = tidy(entry.translit);
    entry.pron = tidy(entry.pron);
    return entry;
}

QList<TopicRange> topicRanges(const QString& raw, const VerseCounts& counts)
{
    QList<TopicRange> out;
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        if ((kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) && r.name() == u"ref" &&
            r.hasAttr(QStringLiteral("osisRef"))) {
            const QString refs = r.attr(QStringLiteral("osisRef"));
            for (const QStringView ref : QStringView(refs).split(u' ', Qt::SkipEmptyParts))
                addRanges(ref, counts, out);
        }
    }
    return out;
}

QString topicName(const QString& raw)
{
    MarkupReader r(raw);
    for (MarkupReader::Kind kind = r.next(); kind != MarkupReader::Kind::Done; kind = r.next()) {
        if ((kind == MarkupReader::Kind::Start || kind == MarkupReader::Kind::Empty) && r.name() == u"entryFree")
            return r.attr(QStringLiteral("n")).simplified();
    }
    return {};
}

} // namespace qf
