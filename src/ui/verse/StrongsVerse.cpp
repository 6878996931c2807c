/*
 * Sets a verse with its Strong's numbers behind the tagged words, once as a plain string and once
 * as a painted widget. Both start from the same plan, which parses the words, marks those followed
 * by numbers and gives the text that joins them, so the copied line and the view place the numbers
 * alike. The widget fills its span layout in the constructor; sizing, painting and mouse handling
 * then work on that layout. A number's piece carries the number itself, which is what a click
 * reports.
 */
#include "ui/verse/StrongsVerse.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "ui/reader/text/SpanLayout.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Matches what follows the last letter, mark or digit: ".)" in "earth.)", but nothing in "LORD's".
// Marks count as part of the word, so that accents and vowel points at its end are not cut off.
const QRegularExpression& trailingPunct()
{
    static const QRegularExpression pattern(u"[^\\p{L}\\p{M}\\p{N}]+$"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// `words` and `numbered` run in step, one entry for each word; the callers index both with the
// same number.
struct LinePlan
{
    QList<Word> words;
    QList<bool> numbered;
    QString joiner;
};

LinePlan planOf(const Unit& unit, LangDb& db, bool red)
{
    LinePlan plan;
    const bool printed = db.meta().value(u"brackets"_s) == u"printed"_s;
    plan.words = parseTagged(unit.text, printed, red ? unit.red : std::nullopt);
    plan.joiner = db.wordJoin();
    // Editions without spaces tag a run of characters alike: its numbers follow the run once.
    QList<WordRange> runs;
    // With a joiner `runs` stays empty and every tagged word gets its numbers. Without one, a run
    // over the words 0 to 2 marks word 2 alone, as the range's end must equal the index.
    if (plan.joiner.isEmpty())
        runs = tagRuns(plan.words);
    for (int i = 0; i < plan.words.size(); ++i) {
        const bool tagged = !plan.words.at(i).tags.isEmpty();
        plan.numbered.append(tagged && (runs.isEmpty() || runs.at(i).second == i));
    }
    return plan;
}

// "God," gives "God" and ","; a text of punctuation alone gives an empty first part.
std::pair<QString, QString> cutPunct(const QString& text)
{
    const auto match = trailingPunct().match(text);
    if (!match.hasMatch())
        return {text, {}};
    return {text.left(match.capturedStart()), match.captured()};
}

} // namespace

// Red is not asked for, since a plain string cannot show it. The character forms are applied
// before the punctuation is cut, so the cut is made in the text as shown.
QString StrongsVerse::plain(const Unit& unit, LangDb& db, const FormsFn& forms)
{
    const LinePlan plan = planOf(unit, db, false);
    const auto shown = [&](const QString& text) { return forms ? forms(text) : text; };
    QString out;
    for (int i = 0; i < plan.words.size(); ++i) {
        const Word& word = plan.words.at(i);
        const bool last = i + 1 == plan.words.size();
        if (plan.numbered.at(i)) {
            // Example: "beginning," tagged H7225 becomes "beginning H7225,".
            const auto [core, punct] = cutPunct(shown(word.text));
            out += core + u' ' + word.tags.join(u' ') + punct;
            // With no joiner the next characters would otherwise run straight on from the number
            // or its punctuation.
            if (plan.joiner.isEmpty() && !last)
                out += u' ';
        } else {
            out += shown(word.text);
        }
        if (!last)
            out += plan.joiner;
    }
    return out;
}

// Runs need no care here: a tag repeated through a run is dropped like any other repeat.
QStringList StrongsVerse::numbersOf(const Unit& unit)
{
    QStringList numbers;
    for (const Word& word : parseTagged(unit.text))
        for (const QString& tag : word.tags)
            if (!numbers.contains(tag))
                numbers.append(tag);
    return numbers;
}

StrongsVerse::StrongsVerse(const ReaderLook& look, const Unit& unit, LangDb& db, const FormsFn& forms, bool red,
                           std::function<void(const QString& number)> onStrongs, QWidget* parent)
    : QWidget(parent), m_look(look), m_onStrongs(std::move(onStrongs))
{
    setObjectName(u"verse-strongs"_s);
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not appear on hovering.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Built from the widget's own copy of the look, not from the parameter, which may be gone
    // after the constructor.
    m_layout = std::make_unique<SpanLayout>(m_look, db.rtl());
    const LinePlan plan = planOf(unit, db, red);
    const auto shown = [&](const QString& text) { return forms ? forms(text) : text; };
    for (int i = 0; i < plan.words.size(); ++i) {
        const Word& word = plan.words.at(i);
        VerseTextSpan style;
        style.red = word.red;
        QList<VerseTextSpan> spans;
        QString punct;
        // The punctuation is held back here and appended after the numbers, matching the order in
        // plain().
        if (plan.numbered.at(i)) {
            auto cut = cutPunct(shown(word.text));
            punct = cut.second;
            style.text = cut.first;
            style.italic = word.supplied;
            // Red takes precedence: a supplied word in red is italic but not muted.
            style.muted = word.supplied && !word.red;
            spans.append(style);
        } else if (word.supplied && (!word.before.isEmpty() || !word.after.isEmpty())) {
            // Only the core of a supplied word is slanted and muted; what stands before and after
            // it keeps the upright verse style.
            VerseTextSpan before = style, core = style, after = style;
            before.text = shown(word.before);
            core.text = shown(word.core());
            core.italic = true;
            core.muted = !word.red;
            after.text = shown(word.after);
            spans << before << core << after;
        } else {
            style.text = shown(word.text);
            style.italic = word.supplied;
            style.muted = word.supplied && !word.red;
            spans.append(style);
        }
        if (plan.numbered.at(i)) {
            for (const QString& number : word.tags) {
                // The thin space is a span of its own, so the tap belongs to the number and not to
                // the gap before it.
                VerseTextSpan gap;
                gap.text = u"\u2009"_s;
                gap.role = SpanRole::Joiner;
                VerseTextSpan label;
                label.text = number;
                label.role = SpanRole::Mark;
                label.size = 0.55;
                label.color = m_look.accent;
                label.tap = SpanTap::Number;
                label.index = i;
                label.tip = number;
                label.key = u"vs-num-%1-%2"_s.arg(i).arg(number);
                spans << gap << label;
            }
            if (!punct.isEmpty()) {
                // The punctuation keeps the word's red but drops the italic and muted look of a
                // supplied word.
                VerseTextSpan after = style;
                after.text = punct;
                after.italic = false;
                after.muted = false;
                spans.append(after);
            }
        }
        m_layout->append(spans, 0);
        if (i + 1 < plan.words.size() && !plan.joiner.isEmpty())
            m_layout->appendText(plan.joiner, 0);
    }
}

// Defined here because the header only declares SpanLayout, and unique_ptr needs the complete type
// to delete it.
StrongsVerse::~StrongsVerse() = default;

const SpanLayout& StrongsVerse::spans() const
{
    return *m_layout;
}

QStringList StrongsVerse::shownNumbers() const
{
    QStringList numbers;
    for (const auto& piece : m_layout->pieces())
        if (piece.span.tap == SpanTap::Number)
            numbers.append(piece.span.tip);
    return numbers;
}

int StrongsVerse::heightForWidth(int width) const
{
    // Widths of 0 or below are raised to 1 before they reach the layout.
    return m_layout->layout(std::max(1, width));
}

QSize StrongsVerse::sizeHint() const
{
    // A widget not yet given a width, or narrower than 200, is measured at 200; one 350 wide is
    // measured at 350.
    const int width = std::max(200, this->width());
    return {width, heightForWidth(width)};
}

void StrongsVerse::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The layout is shared with heightForWidth(), which may last have run for another width, so
    // the lines are broken again for the real one before painting.
    m_layout->layout(width());
    m_layout->paint(painter, QPointF(0, 0));
}

void StrongsVerse::mouseMoveEvent(QMouseEvent* event)
{
    const auto* piece = m_layout->pieceAt(event->position());
    setCursor(piece && piece->span.tap == SpanTap::Number ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StrongsVerse::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on a left release over a number; without a callback the click does nothing.
    const auto* piece = m_layout->pieceAt(event->position());
    if (event->button() == Qt::LeftButton && piece && piece->span.tap == SpanTap::Number && m_onStrongs)
        m_onStrongs(piece->span.tip);
}

} // namespace qf
