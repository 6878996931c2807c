// parseTagged and plainText over a whole synthetic edition: 31,102 units of about 800,000 words
// with Strong's tags (a few numbers often, most rarely, as in real texts), supplied stretches, tag-only tokens, angle
// quotes and pilcrows.
#include <cmath>
#include <random>

#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include "data/records/TaggedText.h"

namespace {

// Builds one synthetic edition in memory and times three passes over it: plain parsing, parsing
// with a range string, and reduction to plain text. The units sit in a function-local static, so
// the first benchmark to ask for them pays for the generation, ahead of its timed loop, and the
// others read the same list. The generator has a fixed seed, so repeated runs of one build work on
// identical text.
constexpr int kUnits = 31102;

const QList<QString>& edition()
{
    static const QList<QString> units = [] {
        std::mt19937 random(1611);
        const QString vocabulary[] = {
            QStringLiteral("And"),   QStringLiteral("the"),       QStringLiteral("LORD"),     QStringLiteral("God"),
            QStringLiteral("said"),  QStringLiteral("unto"),      QStringLiteral("him,"),     QStringLiteral("earth."),
            QStringLiteral("which"), QStringLiteral("beginning"), QStringLiteral("light:"),   QStringLiteral("waters;"),
            QStringLiteral("of"),    QStringLiteral("heaven"),    QStringLiteral("children"), QStringLiteral("Israel"),
        };
        std::uniform_int_distribution<int> pickWord(0, int(std::size(vocabulary)) - 1);
        // Both ends are included, so a unit averages 25.5 words, and 31,102 units come to about
        // 793,000.
        std::uniform_int_distribution<int> wordsPerUnit(16, 35);
        // Real texts repeat a few Strong's numbers very often (Zipf): drawn log-uniformly.
        std::uniform_real_distribution<double> logStrongs(0.0, std::log(8674.0));
        // The exponential turns an even draw into a skewed one: the middle of the range, about
        // 4.53, gives 93, so half the tags share the numbers up to 93 and the rest spread into the
        // thousands. The smallest draw, 0.0, gives 1, so no tag is numbered zero.
        auto strongs = [&](std::mt19937& r) { return int(std::exp(logStrongs(r))); };
        std::uniform_int_distribution<int> percent(0, 99);

        QList<QString> out;
        out.reserve(kUnits);
        for (int u = 0; u < kUnits; ++u) {
            const bool hebrew = u < 23145;
            const QChar letter = hebrew ? QLatin1Char('H') : QLatin1Char('G');
            QString text;
            if (percent(random) < 10)
                text += QStringLiteral("\u00B6 ");
            const int count = wordsPerUnit(random);
            bool open = false;
            for (int w = 0; w < count; ++w) {
                // One roll decides all the marks of a word, so the bands also fix which marks
                // meet: below 6 may open a bracket and, being below 75, also takes a tag, while 97
                // and above takes angle quotes and no tag.
                const int roll = percent(random);
                if (!open && roll < 6) {
                    text += QLatin1Char('[');
                    open = true;
                }
                if (roll >= 97)
                    text += QChar(0x2039);
                text += vocabulary[pickWord(random)];
                if (roll >= 97)
                    text += QChar(0x203A);
                // The last word closes a bracket still open, so none runs past its unit. A word
                // that opens with roll 0 or 3 closes at once, since both divide by three.
                if (open && (roll % 3 == 0 || w == count - 1)) {
                    text += QLatin1Char(']');
                    open = false;
                }
                if (roll < 75)
                    text += QStringLiteral("{%1%2}").arg(letter).arg(strongs(random));
                if (roll >= 90 && roll < 93)
                    text += QStringLiteral(" {(%1853)}").arg(letter);
                text += w + 1 < count ? QStringLiteral(" ") : QString();
            }
            out.append(text);
        }
        return out;
    }();
    return units;
}

void parseEdition(benchmark::State& state)
{
    const QList<QString>& units = edition();
    qint64 words = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the words of one edition and not a sum over
        // the iterations.
        words = 0;
        for (const QString& unit : units) {
            const QList<qf::Word> parsed = qf::parseTagged(unit);
            words += parsed.size();
            benchmark::DoNotOptimize(parsed.constData());
        }
    }
    state.counters["units"] = double(units.size());
    state.counters["words"] = double(words);
    qsizetype chars = 0;
    for (const QString& unit : units)
        chars += unit.size();
    state.counters["chars"] = double(chars);
}
BENCHMARK(parseEdition)->Unit(benchmark::kMillisecond);

void parseEditionWithRed(benchmark::State& state)
{
    const QList<QString>& units = edition();
    // The same ranges go with each unit, so the difference from parseEdition is the cost of this
    // argument.
    const std::optional<QString> red = QStringLiteral("0-4,7,9-12");
    for (auto _ : state) {
        for (const QString& unit : units) {
            const QList<qf::Word> parsed = qf::parseTagged(unit, false, red);
            benchmark::DoNotOptimize(parsed.constData());
        }
    }
}
BENCHMARK(parseEditionWithRed)->Unit(benchmark::kMillisecond);

void plainTextEdition(benchmark::State& state)
{
    const QList<QString>& units = edition();
    for (auto _ : state) {
        for (const QString& unit : units) {
            const QString plain = qf::plainText(unit);
            benchmark::DoNotOptimize(plain.constData());
        }
    }
    state.counters["units"] = double(units.size());
}
BENCHMARK(plainTextEdition)->Unit(benchmark::kMillisecond);

} // namespace
