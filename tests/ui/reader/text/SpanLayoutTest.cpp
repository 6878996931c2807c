// Laid-out verse texts are shared between equal spans, looks and widths, and never between texts
// that differ in anything they are drawn with; the lights of words cover the words, not the spaces
// after them, and drawn over the text laid out without them they look as laid out with it.

#include "ui/reader/text/SpanLayout.h"

#include <functional>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ui/reader/ReaderLook.h"
#include "ui/reader/text/VerseText.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Turns short span lists and whole verse setups into laid-out text and checks the result by layout
// identity, by format ranges and by painted pixels. Spans go in through append(), a fill follows
// them, and layout(width) comes before a height, a rectangle or a painting is asked for. The
// layout cache and the two drawing switches are static, so the tests that depend on them clear the
// cache first and put each switch back after use. The last two tests run one table of lights over
// the same verse.
QList<VerseTextSpan> words(WordHighlight second = WordHighlight::None)
{
    // Each call builds a new list, so two layouts made from two calls can share a text because
    // their spans are equal, not because they hold the same list.
    VerseTextSpan a;
    a.text = u"For God"_s;
    a.red = true;
    VerseTextSpan joiner;
    joiner.text = u" "_s;
    joiner.role = SpanRole::Joiner;
    VerseTextSpan b;
    b.text = u"so loved."_s;
    b.highlight = second;
    b.underline = true;
    return {a, joiner, b};
}

// Two looks made here differ in nothing but their red, so a layout that is not shared between them
// can be put down to that one colour.
ReaderLook lookWith(const QColor& red)
{
    ReaderLook look;
    look.bible.setPixelSize(18);
    look.red = red;
    look.chosenFill = Qt::yellow;
    return look;
}

// Takes the first format range that covers the position. The end is exclusive: a range with start
// 0 and length 7 covers positions 0 to 6.
QColor foregroundAt(const QTextLayout& layout, int position)
{
    for (const QTextLayout::FormatRange& range : layout.formats())
        if (range.start <= position && position < range.start + range.length)
            return range.format.foreground().color();
    // An invalid QColor, which equals no valid colour, so a position without a format fails the
    // comparisons made with it.
    return {};
}

TEST(SpanLayout, EqualTextsShareOneLayoutAndAnyDifferenceGetsItsOwn)
{
    // The cache outlives a single test. Emptying it means that the sharing seen below comes from
    // the layouts made here.
    SpanLayout::clearCache();
    const ReaderLook red = lookWith(Qt::red);
    SpanLayout first(red, false);
    first.append(words(), 0);
    first.layout(300);
    SpanLayout same(red, false);
    same.append(words(), 0);
    same.layout(300);
    // This compares which layout object is held, not what it contains. Two equal but separate
    // layouts would fail.
    EXPECT_EQ(first.textLayout(), same.textLayout());

    SpanLayout narrower(red, false);
    narrower.append(words(), 0);
    // Both the width and the wrapping are part of a laid-out text, so 40 pixels cannot reuse the
    // lines made for 300. The greater height shows that the text really wrapped anew.
    narrower.layout(40);
    EXPECT_NE(narrower.textLayout(), first.textLayout());
    EXPECT_GT(narrower.height(), first.height());

    SpanLayout chosen(red, false);
    chosen.append(words(WordHighlight::Chosen), 0);
    chosen.layout(300);
    EXPECT_NE(chosen.textLayout(), first.textLayout());

    // Another theme's red is its own layout, drawn in that red.
    const ReaderLook dark = lookWith(QColor(0xFF, 0x8A, 0x80));
    SpanLayout recoloured(dark, false);
    recoloured.append(words(), 0);
    recoloured.layout(300);
    ASSERT_NE(recoloured.textLayout(), first.textLayout());
    EXPECT_EQ(foregroundAt(*recoloured.textLayout(), 0), QColor(0xFF, 0x8A, 0x80));
    // The first layout is read again after the second was made, to show that the new red did not
    // recolour the text already handed out. Were one layout used for both looks, one of these two
    // colour checks would have to fail.
    EXPECT_EQ(foregroundAt(*first.textLayout(), 0), QColor(Qt::red));
}

TEST(SpanLayout, AWordsHighlightShowsOverTheFillOfItsVerse)
{
    SpanLayout::clearCache();
    ReaderLook look = lookWith(Qt::red);
    look.text = Qt::black;
    SpanLayout verse(look, false);
    verse.append(words(WordHighlight::Chosen), 0);
    // The fill runs over the whole text, both words and the space between them, so the chosen word
    // has two backgrounds competing for the same pixels.
    verse.fill(0, verse.length(), Qt::gray);
    verse.layout(300);
    // The height is known once layout() has wrapped the text, so the image cannot be made earlier.
    QImage image(300, verse.height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    verse.paint(painter, {0, 0});
    painter.end();
    // The verse was painted at 0,0, so these rectangles are also positions in the image. The first
    // word has no highlight and must show the gray fill; the last one is chosen and must show
    // yellow on top of it.
    const QRectF first = verse.rectOf(verse.pieces().first());
    const QRectF chosen = verse.rectOf(verse.pieces().last());
    // Just inside each box's top left corner, above the letters.
    EXPECT_EQ(image.pixelColor((first.topLeft() + QPointF(1, 1)).toPoint()), QColor(Qt::gray));
    EXPECT_EQ(image.pixelColor((chosen.topLeft() + QPointF(1, 1)).toPoint()), QColor(Qt::yellow));
}

// The verse text with every stretch drawn on a background in brackets.
QString litStretches(const SpanLayout& layout)
{
    // One flag for each character, set from the format ranges. Ranges that touch or overlap
    // therefore merge into one bracketed stretch, and the colour of the background plays no part.
    QList<bool> lit(layout.length(), false);
    for (const QTextLayout::FormatRange& range : layout.formats())
        if (range.format.hasProperty(QTextFormat::BackgroundBrush))
            for (int i = range.start; i < range.start + range.length; ++i)
                lit[i] = true;
    QString shown;
    for (int i = 0; i < layout.length(); ++i) {
        // A bracket opens at a lit character whose left neighbour is unlit. With characters 0 and
        // 1 lit, "In the" becomes "[In] the". The test for 0 comes first so that at(i - 1) is not
        // asked for -1.
        if (lit.at(i) && (i == 0 || !lit.at(i - 1)))
            shown += u'[';
        shown += layout.text().at(i);
        if (lit.at(i) && (i + 1 == layout.length() || !lit.at(i + 1)))
            shown += u']';
    }
    return shown;
}

TEST(SpanLayout, AWordsLightEndsWithTheWordAndARangeOrRunIsLitThrough)
{
    // Words: In(0) the beginning God(3) created the heaven,(6) and the earth(9) loved loveth earth.(12)
    const QString text = u"In the beginning{H7225} God{H430} created{H1254} the heaven{H8064}, and the{H853} "
                         u"earth{H776} loved{G25} loveth{G25} earth{H776}."_s;
    const struct
    {
        const char* name;
        std::function<void(VerseSetup&)> set;
        QString expected;
    } cases[] = {
        {"the first word", [](VerseSetup& s) { s.chosenWord = 0; },
         u"[In] the beginning God created the heaven, and the earth loved loveth earth."_s},
        {"a middle word", [](VerseSetup& s) { s.chosenWord = 3; },
         u"In the beginning [God] created the heaven, and the earth loved loveth earth."_s},
        {"the word before a comma keeps it", [](VerseSetup& s) { s.chosenWord = 6; },
         u"In the beginning God created the [heaven,] and the earth loved loveth earth."_s},
        {"the last word keeps its stop",
         [](VerseSetup& s) {
             // Word 12 is lit as the chosen word, and word 9 because it carries the same number,
             // H776. That is why two separate stretches are expected.
             s.chosenWord = 12;
             s.chosenIds = {u"H776"_s};
         },
         u"In the beginning God created the heaven, and the [earth] loved loveth [earth.]"_s},
        {"a range is lit through, up to its last letter",
         [](VerseSetup& s) {
             // Both ends of the range belong to it: words 1 to 3 are lit with the two spaces
             // between them, but not the space after "God".
             s.pickRange = std::pair{1, 3};
         },
         u"In [the beginning God] created the heaven, and the earth loved loveth earth."_s},
        {"words of the chosen numbers side by side", [](VerseSetup& s) { s.chosenIds = {u"G25"_s}; },
         u"In the beginning God created the heaven, and the earth [loved] [loveth] earth."_s},
        {"words of one family side by side", [](VerseSetup& s) { s.chosenFold = u"loves"_s; },
         u"In the beginning God created the heaven, and the earth [loved] [loveth] earth."_s},
        {"a chosen phrase is lit through",
         [](VerseSetup& s) {
             // Words 0 to 2 stand before the single number H7225, so choosing word 2 lights all
             // three of them as one stretch.
             s.phraseSpans = true;
             s.chosenWord = 2;
         },
         u"[In the beginning] God created the heaven, and the earth loved loveth earth."_s},
        {"the word read aloud",
         [](VerseSetup& s) {
             // Word 3, letters 0 up to but not including 3, which is all of "God".
             s.light = KjvLight{3, 0, 3, false};
         },
         u"In the beginning [God] created the heaven, and the earth loved loveth earth."_s},
        {"a whole verse read aloud",
         [](VerseSetup& s) {
             s.light = KjvLight{-1, 0, 0, true};
         },
         u"[In the beginning God created the heaven, and the earth loved loveth earth.]"_s},
    };
    // litStretches asks whether a background is present, not which one, so the exact colours
    // matter little here. Each kind of light used by the cases needs a fill in the look.
    ReaderLook look = lookWith(Qt::red);
    look.strongsFill = Qt::cyan;
    look.familyFill = Qt::green;
    look.litFill = Qt::magenta;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new setup for each case keeps the lights of one case out of the next.
        VerseSetup setup;
        setup.unit.ref = Ref{1, 1, 1};
        setup.unit.text = text;
        setup.fold = [](const QString& word) { return word.toLower(); };
        c.set(setup);
        SpanLayout layout(look, false);
        // The formats are already there after append(), so this test needs no layout(width).
        layout.append(wordSpans(setup, verseWords(setup), 0, false), 0);
        EXPECT_EQ(litStretches(layout).toStdString(), c.expected.toStdString());
    }
}

// Underlines are copied from ready-made strips of dots; wherever a word falls between pixels, on
// either kind of image, they must look exactly as the tiled brush draws them.
TEST(SpanLayout, CopiedUnderlinesMatchTheTiledBrushPixelForPixel)
{
    SpanLayout::clearCache();
    ReaderLook look = lookWith(Qt::red);
    look.fontSize = 18;
    look.accent = QColor(0x1E, 0x50, 0xC8);
    look.gold = QColor(0xF9, 0xA8, 0x25);
    QList<VerseTextSpan> spans;
    const QStringList texts{u"In"_s,  u"the"_s,    u"beginning"_s, u"was"_s, u"the"_s,  u"Word,"_s,
                            u"and"_s, u"(the"_s,   u"Word"_s,      u"was"_s, u"with"_s, u"God."_s,
                            u"All"_s, u"things"_s, u"were"_s,      u"made"_s};
    for (int i = 0; i < texts.size(); ++i) {
        VerseTextSpan word;
        word.text = texts.at(i);
        // The three patterns repeat every 5, 3 and 4 words, so they meet in changing combinations.
        // Of the 16 words, 13 are underlined (all but 4, 9 and 14), 6 are favourites and 4 are
        // italic.
        word.underline = i % 5 != 4;
        word.favourite = i % 3 == 0;
        word.italic = i % 4 == 1;
        VerseTextSpan joiner;
        joiner.role = SpanRole::Joiner;
        joiner.text = u" "_s;
        spans << word << joiner;
    }
    SpanLayout layout(look, false);
    layout.append(spans, 0);
    layout.layout(260);
    // Without enough underlines the image comparison below could pass while comparing hardly any
    // dots.
    ASSERT_GE(layout.underlines().size(), 10);

    auto drawn = [&](QImage::Format format, QPoint shift, QPointF at, bool copied) {
        // Wide enough for the furthest placing: 260 of text, 17.015625 of offset and 3 of shift
        // end near 280, inside the 320 pixels.
        QImage image(320, 200, format);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The shift moves the painter by whole pixels, while the offset given to paint() can carry
        // a fraction. Both decide where a dot falls, so they are varied separately.
        painter.translate(shift);
        SpanLayout::setCopiedUnderlines(copied);
        layout.paint(painter, at);
        // The switch is static and would otherwise stay off for whatever is painted next.
        SpanLayout::setCopiedUnderlines(true);
        return image;
    };
    // Two formats, three shifts and four offsets make 24 placings. The last offset, 17.015625,
    // lies 1/64 of a pixel past a whole one, where a small rounding difference would show.
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (QPoint shift : {QPoint(0, 0), QPoint(3, 11), QPoint(-2, 5)})
            for (QPointF at : {QPointF(0, 0), QPointF(0.3, 0.7), QPointF(5.55, 2.2), QPointF(17.015625, 9.5)}) {
                SCOPED_TRACE(testing::Message()
                             << format << " " << shift.x() << "," << shift.y() << " " << at.x() << "," << at.y());
                EXPECT_TRUE(drawn(format, shift, at, true) == drawn(format, shift, at, false));
            }
}

// Words: In(0) the beginning God(3) created the heaven,(6) and the earth(9) loved loveth earth.(12)
// followed (13) by a supplied stretch, a word of Christ and a last word with its stop.
const QString kVerse = u"In the beginning{H7225} God{H430} created{H1254} the heaven{H8064}, and the{H853} "
                       u"earth{H776} loved{G25} loveth{G25} earth{H776}. [And it was]{H1961} so{H3651} "
                       u"Verily{G281} unto{G3004} you{G5213} loved{G25}."_s;

// The five fills differ from one another, so a light drawn in the wrong fill changes pixels and
// cannot pass unnoticed.
ReaderLook lightsLook()
{
    ReaderLook look = lookWith(Qt::red);
    look.text = Qt::black;
    look.accent = QColor(0x1E, 0x50, 0xC8);
    look.chosenFill = QColor(0xFF, 0xE0, 0x82);
    look.strongsFill = QColor(0xB2, 0xEB, 0xF2);
    look.familyFill = QColor(0x66, 0xBB, 0x6A);
    look.litFill = Qt::magenta;
    look.currentFill = QColor(0xE0, 0xE0, 0xE0);
    look.gold = QColor(0xF9, 0xA8, 0x25);
    return look;
}

// Gives the verse without lights. Each case of the table below adds its own to a fresh copy.
VerseSetup lightsSetup()
{
    VerseSetup setup;
    setup.unit.ref = Ref{1, 1, 1};
    setup.unit.text = kVerse;
    setup.unit.red = u"16,18"_s;
    setup.lang = u"en"_s;
    setup.fold = [](const QString& word) { return word.toLower(); };
    return setup;
}

QImage drawn(const VerseText& verse, QPointF at)
{
    // Holds the widest case: a 400 pixel layout painted at 10.5 ends at 410.5.
    QImage image(420, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    verse.paint(painter, at);
    return image;
}

const struct
{
    const char* name;
    std::function<void(VerseSetup&)> set;
} kLights[] = {
    {"a chosen word and its numbers",
     [](VerseSetup& s) {
         s.chosenWord = 10;
         s.chosenIds = {u"G25"_s};
     }},
    {"a word family, lit see-through", [](VerseSetup& s) { s.chosenFold = u"loves"_s; }},
    {"a picked range over lines and a supplied stretch",
     [](VerseSetup& s) {
         // Runs from "created" (4) through the last supplied word, "was" (15).
         s.pickRange = std::pair{4, 15};
     }},
    {"a chosen phrase",
     [](VerseSetup& s) {
         s.phraseSpans = true;
         s.chosenWord = 2;
         s.chosenIds = {u"H776"_s};
     }},
    {"a lit word of Christ next to the word read aloud",
     [](VerseSetup& s) {
         // "unto" is word 18 and carries G3004, while the reading light covers its first three
         // letters, "unt". Two kinds of light thus meet inside one word.
         s.chosenIds = {u"G3004"_s};
         s.light = KjvLight{18, 0, 3, false};
     }},
    {"a verse read aloud whole",
     [](VerseSetup& s) {
         s.chosenIds = {u"G25"_s};
         s.light = KjvLight{-1, 0, 0, true};
     }},
    {"the current verse",
     [](VerseSetup& s) {
         s.current = true;
         s.chosenWord = 3;
         s.chosenFold = u"earth"_s;
     }},
};

// The lights drawn over the shared text give the pixels of the text laid out with its lights,
// wherever the text wraps and whatever fraction of a pixel it starts at.
TEST(SpanLayout, LightsDrawnOverTheTextLookAsLaidOutWithThem)
{
    const ReaderLook look = lightsLook();
    for (const auto& c : kLights) {
        for (const bool rtl : {false, true}) {
            VerseSetup setup = lightsSetup();
            c.set(setup);
            setup.rtl = rtl;
            for (const int width : {400, 170}) {
                // The cache is emptied for each width, so neither verse starts from a text left by
                // an earlier case.
                SpanLayout::clearCache();
                VerseText over(look, setup);
                over.layout(width);
                // The switch is on while the second verse is built and laid out, and off again
                // before either verse is painted.
                SpanLayout::setLightsInLayout(true);
                VerseText laidOut(look, setup);
                laidOut.layout(width);
                SpanLayout::setLightsInLayout(false);
                for (const QPointF at : {QPointF(0, 0), QPointF(3.3, 1.7), QPointF(10.5, 2.5)}) {
                    SCOPED_TRACE(testing::Message() << c.name << (rtl ? " rtl " : " ") << width << " " << at.x());
                    EXPECT_TRUE(drawn(over, at) == drawn(laidOut, at));
                }
            }
        }
    }
}

// A verse lit anew keeps its laid-out text (but under the fill of the current verse or beside the
// word read aloud) and draws as a verse made with the new lights; one that changed in more than
// its lights is not lit anew.
TEST(SpanLayout, AVerseLitAnewKeepsItsTextAndDrawsAsOneMadeLit)
{
    SpanLayout::clearCache();
    const ReaderLook look = lightsLook();
    for (const auto& c : kLights) {
        SCOPED_TRACE(c.name);
        VerseSetup setup = lightsSetup();
        c.set(setup);
        VerseSetup unlit = setup;
        // Takes away the word, number, family and range lights but leaves the reading light, the
        // current mark and the phrase setting as the case set them. The verse is therefore lit
        // anew in the four cleared fields alone.
        unlit.chosenWord.reset();
        unlit.chosenIds.clear();
        unlit.chosenFold.reset();
        unlit.pickRange.reset();
        VerseText before(look, unlit);
        before.layout(170);
        const std::unique_ptr<VerseText> relit = before.relit({setup}, {0});
        ASSERT_NE(relit, nullptr);
        // Lights may not change the wrapping: the same width has to give the same height as
        // before.
        EXPECT_EQ(relit->layout(170), before.height());
        // Three cases skip this check: the two with something read aloud and the current verse.
        // For them the pixel comparison below has to do.
        if (!setup.current && setup.light.token < 0 && !setup.light.whole) {
            EXPECT_EQ(relit->spans().textLayout(), before.spans().textLayout());
        }
        EXPECT_EQ(relit->verse(0).chosenWord, setup.chosenWord);
        // The yardstick is a verse built with its lights from the start, without passing through
        // relit().
        VerseText made(look, setup);
        made.layout(170);
        EXPECT_TRUE(drawn(*relit, {0, 0}) == drawn(made, {0, 0}));
    }
    VerseText before(look, lightsSetup());
    VerseSetup other = lightsSetup();
    // A mark colour is not one of the lights, so relit() answers with null and the caller has to
    // build a new verse.
    other.markColors = {Qt::red};
    EXPECT_EQ(before.relit({other}, {0}), nullptr);
}

} // namespace
} // namespace qf
