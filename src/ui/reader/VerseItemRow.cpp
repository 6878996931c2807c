/*
 * Shows one list item of aligned verses in one or several languages, and turns clicks on it into
 * calls to the look's handlers. The constructor gathers the section lines and builds a part for
 * each language, whose blocks hold the verse texts made from set-ups. heightForWidth places the
 * blocks in row coordinates, and painting, hit testing and spoken parts all read those boxes, so
 * it has to run first. When the selected word or verse changes, restyle alters the stored set-ups
 * and replaces only the texts affected, asking for a new layout when a height differs.
 */
#include "ui/reader/VerseItemRow.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "data/records/Folding.h"
#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSpacedAbove = 14;
constexpr int kAbove = 2;
constexpr int kBelow = 2;
constexpr int kColumnGap = 12;
constexpr int kStackGap = 6;
constexpr int kSectionGap = 6;
// A press that moves further than this is a drag, not a tap.
constexpr int kTapSlop = 8;
// A press held this long is a long press.
constexpr quint64 kLongPressMs = 500;

// Used for both measuring and painting the section lines, so that the two agree. A base size of 20
// gives 18.4, rounded to 18 pixels.
QFont sectionFont(const ReaderLook& look)
{
    QFont font = look.bible;
    font.setPixelSize(std::max(1, int(std::lround(look.fontSize * 0.92))));
    font.setItalic(true);
    return font;
}

} // namespace

// Keeps a reference to the look, which must therefore outlive the row. The item needs a chapter
// and at least one row, since the first row is read without a check.
VerseItemRow::VerseItemRow(const ReaderLook& look, ReaderItem item, bool prose, bool spaced)
    : m_look(look), m_item(std::move(item)), m_prose(prose), m_above(spaced ? kSpacedAbove : kAbove)
{
    const LoadedChapter& chapter = *m_item.chapter;
    const AlignedRow& first = chapter.rows.at(m_item.rows.first());
    // Marks with a negative word stand before the verse, and only those of the item's first verse
    // head it. Marks inside a verse go into its set-up instead.
    for (const ParaMark& mark : chapter.paras.value(first.unit.ref.verse))
        if (mark.word < 0 && mark.kind == u"section"_s && !mark.text.isEmpty())
            m_sections.append(mark.text);

    addPart(look.primary, m_item.primaryUnits(), true);
    if (look.languages > 1) {
        for (const QString& code : look.parallels) {
            QList<Unit> units;
            // A row without this language adds nothing. The part is made even when no units are
            // found, so side by side its column stays open.
            for (int index : m_item.rows)
                units += chapter.rows.at(index).parallels.value(code);
            addPart(code, units, false);
        }
    }
}

// Gathers from the look and the chapter all that a verse text needs to build its spans. The look's
// handlers are optional, so each is tested before it is called.
VerseSetup VerseItemRow::setupOf(const QString& lang, const Unit& unit, bool primary, bool withLeading) const
{
    const LoadedChapter& chapter = *m_item.chapter;
    VerseSetup setup;
    setup.unit = unit;
    setup.lang = lang;
    setup.rtl = m_look.rtl.value(lang);
    setup.wordJoin = m_look.wordJoin.value(lang, u" "_s);
    setup.current = primary && m_look.current && *m_look.current == unit.ref;
    if (m_look.shadeOf)
        setup.shade = m_look.shadeOf(unit);
    if (m_look.marksOf) {
        const VerseMarks marks = m_look.marksOf(lang, unit, primary);
        setup.markColors = marks.colors;
        setup.markStars = marks.stars;
        setup.commentCount = marks.comments;
    }
    if (!primary) {
        // A parallel verse from another chapter shows where it is from.
        const int expected = m_look.sideBySide ? chapter.otherChapters.value(lang, unit.ref.chapter) : chapter.chapter;
        if (unit.ref.chapter != expected)
            setup.numberLabel = QString::number(unit.ref.chapter) + u':' + QString::number(unit.ref.verse);
    }
    // The version is named only where parts are stacked and there are several of them. In prose,
    // addPart asks for it on the first verse alone.
    if (withLeading && !m_look.sideBySide && m_look.languages > 1 && m_look.versionOf)
        setup.leading = m_look.versionOf(lang, chapter.book);
    // Has to come before the selecting branch, which turns off the plain word taps that this call
    // may turn on.
    chooseWord(setup, lang);
    if (m_look.selecting) {
        setup.selecting = true;
        setup.wordsMode = m_look.wordsMode;
        setup.chosen = m_look.chosen && m_look.chosen(unit);
        if (m_look.pickRange)
            setup.pickRange = m_look.pickRange(lang, unit.seq);
        setup.canToggle = true;
        setup.canPick = m_look.wordsMode;
        setup.canPlainWord = false;
    }
    // The language is captured by value, because the set-up stays with the verse text after this
    // call has returned.
    setup.fold = [lang](const QString& word) { return foldWord(word, lang); };
    setup.tagMarks = m_look.tagMarks;
    setup.favorites = m_look.favorites;
    setup.redLetters = m_look.redLetters.value(lang, true);
    setup.printedBrackets = m_look.printedBrackets.value(lang);
    setup.phraseSpans = m_look.phraseSpans.value(lang);
    if (setup.phraseSpans && m_look.spanHold)
        setup.spanHold = m_look.spanHold(lang, unit.ref);
    if (primary) {
        for (const ParaMark& mark : chapter.paras.value(unit.ref.verse))
            if (mark.word >= 0)
                setup.paraMarks.insert(mark.word, mark.kind);
    }
    if (m_look.lightOf) {
        setup.light = m_look.lightOf(lang, unit);
        setup.lightKey = setup.light.whole || setup.light.token >= 0;
    }
    setup.editionMarks = editionMarkItems(unit, m_look.t);
    if (unit.absent() && m_look.absentLine)
        setup.absentLine = m_look.absentLine(lang, unit);
    return setup;
}

// A selected word lights up in three ways: itself, in its own language and verse; words sharing
// one of its ids, in any language; and words of the same folded spelling, in its own language.
void VerseItemRow::chooseWord(VerseSetup& setup, const QString& lang) const
{
    // Cleared first, because showWord passes set-ups that still hold the previous word. With no
    // word selected they stay cleared.
    setup.chosenWord.reset();
    setup.chosenIds.clear();
    setup.chosenFold.reset();
    setup.canPlainWord = false;
    if (const auto& chosen = m_look.selectedWord) {
        if (chosen->lang == lang && chosen->ref == setup.unit.ref)
            setup.chosenWord = chosen->index;
        setup.chosenIds = QSet<QString>(chosen->ids.begin(), chosen->ids.end());
        if (chosen->lang == lang)
            setup.chosenFold = foldWord(chosen->surface, lang);
        setup.canPlainWord = !m_look.selecting;
    }
}

VerseItemRow::WordShown VerseItemRow::showWord()
{
    return restyle(
        [this](VerseSetup& setup, const Part& part, const VerseText& text, int index) {
            // Read before chooseWord overwrites it, as the comparison below needs the old value.
            const bool plainWord = setup.canPlainWord;
            chooseWord(setup, part.lang);
            // A verse none of whose words the old or the new word lights keeps its text: the taps
            // changed only when a word came or went.
            return setup.canPlainWord != plainWord || !text.sameLights(index, setup);
        },
        true);
}

VerseItemRow::WordShown VerseItemRow::showVerse()
{
    return restyle(
        [this](VerseSetup& setup, const Part& part, const VerseText&, int) {
            // Only a primary verse can be current. Moving the selection flips the flag on the
            // verse left and on the verse reached, so the other verses keep their texts.
            const bool current = part.primary && m_look.current && *m_look.current == setup.unit.ref;
            const bool changed = current != setup.current;
            setup.current = current;
            return changed;
        },
        false);
}

// Calls change on a copy of each set-up and replaces a block's text only if at least one call
// returned true. The result is the strongest change met in any block, and Moved is never lowered
// again.
VerseItemRow::WordShown VerseItemRow::restyle(
    const std::function<bool(VerseSetup& setup, const Part& part, const VerseText& text, int index)>& change,
    bool lightsOnly)
{
    WordShown shown = WordShown::Same;
    for (Part& part : m_parts) {
        for (Block& block : part.blocks) {
            // All set-ups of the block are collected, changed or not, because a paragraph can only
            // be remade from its full list of verses.
            QList<VerseSetup> verses;
            QList<int> changed;
            for (int i = 0; i < block.text->verseCount(); ++i) {
                VerseSetup setup = block.text->verse(i);
                if (change(setup, part, *block.text, i))
                    changed.append(i);
                verses.append(std::move(setup));
            }
            if (changed.isEmpty())
                continue;
            // New lights are drawn over the text as it was laid out.
            std::unique_ptr<VerseText> relit = lightsOnly ? block.text->relit(verses, changed) : nullptr;
            // Without a relit text the block is built anew: a paragraph from all its verses and
            // the line starts kept in the block, otherwise a single verse, as such a block holds
            // just one.
            if (relit)
                block.text = std::move(relit);
            else if (m_prose)
                block.text = std::make_unique<ParagraphText>(m_look, verses, block.lines, m_look.rtl.value(part.lang));
            else
                block.text = std::make_unique<VerseText>(m_look, verses.first());
            if (shown == WordShown::Same)
                shown = WordShown::Painted;
            // Laid out at the width it had; the light changes no line, so the height stays.
            if (m_width >= 0 && block.text->layout(block.box.width()) != block.box.height())
                shown = WordShown::Moved;
        }
    }
    // The boxes below the changed block are now out of place; dropping the width makes the next
    // heightForWidth place everything again.
    if (shown == WordShown::Moved)
        m_width = -1;
    return shown;
}

// In prose all units share one paragraph block, and no block is made if there are none; otherwise
// each unit gets its own.
void VerseItemRow::addPart(const QString& lang, const QList<Unit>& units, bool primary)
{
    Part part;
    part.lang = lang;
    part.primary = primary;
    const bool rtl = m_look.rtl.value(lang);
    if (m_prose) {
        // Primary verses after a poetry mark, parallel ones after any paragraph mark, start a line.
        const LoadedChapter& chapter = *m_item.chapter;
        QList<VerseSetup> verses;
        QSet<Ref> lines;
        for (int i = 0; i < units.size(); ++i) {
            const Unit& unit = units.at(i);
            verses.append(setupOf(lang, unit, primary, i == 0));
            if (primary) {
                for (const ParaMark& mark : chapter.paras.value(unit.ref.verse))
                    if (mark.word < 0 && mark.kind == u"poetry"_s)
                        lines.insert(unit.ref);
            } else if (i > 0 && m_look.parasOf) {
                // Looked up by the unit's own chapter, as a parallel verse may come from another
                // one than the chapter shown. The first verse is left out, since it begins the
                // paragraph anyway.
                for (const ParaMark& mark : m_look.parasOf(lang, chapter.book, unit.ref.chapter).value(unit.ref.verse))
                    if (mark.word < 0 && (startsParagraph(mark) || mark.kind == u"poetry"_s))
                        lines.insert(unit.ref);
            }
        }
        if (!verses.isEmpty())
            part.blocks.push_back({std::make_unique<ParagraphText>(m_look, verses, lines, rtl), {}, lines});
    } else {
        for (const Unit& unit : units)
            part.blocks.push_back({std::make_unique<VerseText>(m_look, setupOf(lang, unit, primary, true)), {}, {}});
    }
    m_parts.push_back(std::move(part));
}

// Stacks the space above, the section lines and the verses, and sets each block's box on the way.
// A spaced row with one section line of 20 and a single part of 100 takes 14 + 20 + 6 + 100 + 2 =
// 142. The same width again returns the stored height.
int VerseItemRow::heightForWidth(int width)
{
    if (width == m_width)
        return m_height;
    m_width = width;
    int y = m_above;
    m_sectionHeights.clear();
    if (!m_sections.isEmpty()) {
        // Wrapping a line to measure it lays it out: once per width, not at every paint.
        const QFontMetrics metrics(sectionFont(m_look));
        for (const QString& line : m_sections) {
            const int height = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, line).height();
            m_sectionHeights.append(height);
            y += height + kSectionGap;
        }
    }
    const int parts = int(m_parts.size());
    int body = 0;
    if (m_look.sideBySide && parts > 1) {
        // Two parts in a width of 612 get columns of 300, at x 0 and 312. Mirrored, the first part
        // takes the slot at 312. The floor of 1 keeps the column positive in a very narrow row.
        const int column = std::max(1, (width - kColumnGap * (parts - 1)) / parts);
        for (int i = 0; i < parts; ++i) {
            Part& part = m_parts[size_t(i)];
            const int slot = m_look.mirrored ? parts - 1 - i : i;
            const int x = slot * (column + kColumnGap);
            part.height = 0;
            for (Block& block : part.blocks) {
                const int h = block.text->layout(column);
                block.box = QRect(x, y + part.height, column, h);
                part.height += h;
            }
            // The columns start at the same height, so the tallest one decides the height of the
            // row.
            body = std::max(body, part.height);
        }
    } else {
        for (Part& part : m_parts) {
            part.height = 0;
            for (Block& block : part.blocks) {
                const int h = block.text->layout(width);
                block.box = QRect(0, y + body, width, h);
                part.height += h;
                body += h;
            }
        }
        if (parts > 1)
            body += kStackGap;
    }
    m_height = y + body + kBelow;
    return m_height;
}

void VerseItemRow::paint(QPainter& painter, const QRect& rect)
{
    // Makes sure that the boxes and section heights belong to the width being painted; it costs
    // nothing when the width is unchanged.
    heightForWidth(rect.width());
    if (!m_sections.isEmpty()) {
        painter.setFont(sectionFont(m_look));
        painter.setPen(m_look.muted);
        int y = rect.top() + m_above;
        for (int i = 0; i < m_sections.size(); ++i) {
            const int height = m_sectionHeights.value(i);
            painter.drawText(QRect(rect.left(), y, rect.width(), height), Qt::AlignHCenter | Qt::TextWordWrap,
                             m_sections.at(i));
            y += height + kSectionGap;
        }
    }
    for (const Part& part : m_parts)
        for (const Block& block : part.blocks)
            block.text->paint(painter, rect.topLeft() + block.box.topLeft());
}

// Writes the inner point only when a block is found, so callers must test the result before using
// it. Gaps, margins and section lines belong to no block.
const VerseItemRow::Block* VerseItemRow::blockAt(const QPoint& local, QPointF* inside) const
{
    for (const Part& part : m_parts) {
        for (const Block& block : part.blocks) {
            if (block.box.contains(local)) {
                *inside = QPointF(local - block.box.topLeft());
                return &block;
            }
        }
    }
    return nullptr;
}

// The press is only remembered; the release decides what it was. True means that the event was
// used.
bool VerseItemRow::mouseEvent(QMouseEvent* event, const QPoint& local)
{
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        m_pressAt = local;
        m_pressTime = event->timestamp();
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease || event->button() != Qt::LeftButton || !m_pressAt)
        return false;
    const QPoint pressed = *m_pressAt;
    // Forgotten at every release of the left button, even after a drag, so that a later release
    // cannot pair with an old press.
    m_pressAt.reset();
    // The distance is the sum of both directions: 5 across and 4 down make 9, which is a drag.
    if ((local - pressed).manhattanLength() > kTapSlop || !m_look.onTap)
        return false;
    QPointF inside;
    const Block* block = blockAt(local, &inside);
    if (!block)
        return false;
    const SpanLayout::Piece* piece = block->text->hit(inside);
    // A long press or Ctrl+click chooses the verse, Shift+click a range to it.
    const bool held = event->timestamp() - m_pressTime >= kLongPressMs;
    const bool range = event->modifiers().testFlag(Qt::ShiftModifier);
    if (m_look.onPress && (held || range || event->modifiers().testFlag(Qt::ControlModifier))) {
        // Blank room in a paragraph of several verses points to none of them, so the press is used
        // up without choosing.
        if (!piece && block->text->verseCount() != 1)
            return true;
        const VerseSetup& setup = block->text->verse(piece ? piece->verse : 0);
        const QString lang = setup.lang;
        const Unit unit = setup.unit;
        // Holding wins over Shift: a long press with Shift down chooses the one verse, not a
        // range.
        m_look.onPress(lang, unit, range && !held);
        return true;
    }
    if (!piece) {
        // Blank room of a single verse still belongs to it.
        if (block->text->verseCount() == 1) {
            const VerseSetup& setup = block->text->verse(0);
            m_look.onTap(setup.lang, setup.unit, SpanTap::None, -1, nullptr);
        }
        return true;
    }
    const VerseSetup& setup = block->text->verse(piece->verse);
    const SpanTap tap = piece->span.tap;
    const int index = piece->span.index;
    // The index is looked up as a word only for taps on words; for the others the handler gets
    // null.
    const Word* word =
        tap == SpanTap::Word || tap == SpanTap::PlainWord ? block->text->word(piece->verse, index) : nullptr;
    // Copies: the tap may rebuild the list and with it this row.
    const QString lang = setup.lang;
    const Unit unit = setup.unit;
    const std::optional<Word> named = word ? std::optional<Word>(*word) : std::nullopt;
    // The word passed is a local copy that ends with this call, so the handler must copy what it
    // wants to keep. Nothing of the row may be touched afterwards.
    m_look.onTap(lang, unit, tap, index, named ? &*named : nullptr);
    return true;
}

Qt::CursorShape VerseItemRow::cursorAt(const QPoint& local)
{
    QPointF inside;
    const Block* block = blockAt(local, &inside);
    const SpanLayout::Piece* piece = block ? block->text->hit(inside) : nullptr;
    if (!piece)
        return Qt::ArrowCursor;
    // Only these four taps show the hand. Other pieces keep the arrow, although a click on them
    // still reaches onTap.
    switch (piece->span.tap) {
    case SpanTap::Word:
    case SpanTap::PlainWord:
    case SpanTap::Number:
    case SpanTap::Pick:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QString VerseItemRow::toolTipAt(const QPoint& local)
{
    QPointF inside;
    const Block* block = blockAt(local, &inside);
    const SpanLayout::Piece* piece = block ? block->text->hit(inside) : nullptr;
    return piece ? piece->span.tip : QString();
}

// One entry for each block, so a prose paragraph is spoken as a whole. The boxes are those of the
// last layout.
QList<ListRow::SpokenPart> VerseItemRow::spokenParts()
{
    QList<SpokenPart> parts;
    for (const Part& part : m_parts)
        for (const Block& block : part.blocks)
            parts.append({block.box, block.text->key(), block.text->spokenLabel()});
    return parts;
}

QStringList VerseItemRow::keys() const
{
    QStringList keys;
    for (const Part& part : m_parts)
        for (const Block& block : part.blocks)
            keys.append(block.text->key());
    return keys;
}

// The row owns the text returned, and showWord or showVerse may replace it, so the pointer must
// not be kept across them. The box is left untouched when the key is not found.
const VerseText* VerseItemRow::block(const QString& key, QRect* box) const
{
    for (const Part& part : m_parts) {
        for (const Block& block : part.blocks) {
            if (block.text->key() == key) {
                if (box)
                    *box = block.box;
                return block.text.get();
            }
        }
    }
    return nullptr;
}

// Gives one entry for each part, with its blocks on separate lines; a part without blocks gives an
// empty text, so the positions still match the parts.
QStringList VerseItemRow::partTexts() const
{
    QStringList texts;
    for (const Part& part : m_parts) {
        QStringList blocks;
        for (const Block& block : part.blocks)
            blocks.append(block.text->spans().text());
        texts.append(blocks.join(u'\n'));
    }
    return texts;
}

} // namespace qf
