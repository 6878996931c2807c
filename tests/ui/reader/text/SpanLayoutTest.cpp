// Laid-out verse texts are shared between equal spans, looks and widths, and never between texts
// that differ in anything they are drawn with.

#include "ui/reader/text/SpanLayout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

QList<VerseTextSpan> words(WordHighlight second = WordHighlight::None)
{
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

ReaderLook lookWith(const QColor& red)
{
    ReaderLook look;
    look.bible.setPixelSize(18);
    look.red = red;
    look.chosenFill = Qt::yellow;
    return look;
}

QColor foregroundAt(const QTextLayout& layout, int position)
{
    for (const QTextLayout::FormatRange& range : layout.formats())
        if (range.start <= position && position < range.start + range.length)
            return range.format.foreground().color();
    return {};
}

TEST(SpanLayout, EqualTextsShareOneLayoutAndAnyDifferenceGetsItsOwn)
{
    SpanLayout::clearCache();
    const ReaderLook red = lookWith(Qt::red);
    SpanLayout first(red, false);
    first.append(words(), 0);
    first.layout(300);
    SpanLayout same(red, false);
    same.append(words(), 0);
    same.layout(300);
    EXPECT_EQ(first.textLayout(), same.textLayout());

    SpanLayout narrower(red, false);
    narrower.append(words(), 0);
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
    EXPECT_EQ(foregroundAt(*first.textLayout(), 0), QColor(Qt::red));
}

TEST(SpanLayout, AWordsHighlightShowsOverTheFillOfItsVerse)
{
    SpanLayout::clearCache();
    ReaderLook look = lookWith(Qt::red);
    look.text = Qt::black;
    SpanLayout verse(look, false);
    verse.append(words(WordHighlight::Chosen), 0);
    verse.fill(0, verse.length(), Qt::gray);
    verse.layout(300);
    QImage image(300, verse.height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    verse.paint(painter, {0, 0});
    painter.end();
    const QRectF first = verse.rectOf(verse.pieces().first());
    const QRectF chosen = verse.rectOf(verse.pieces().last());
    // Just inside each box's top left corner, above the letters.
    EXPECT_EQ(image.pixelColor((first.topLeft() + QPointF(1, 1)).toPoint()), QColor(Qt::gray));
    EXPECT_EQ(image.pixelColor((chosen.topLeft() + QPointF(1, 1)).toPoint()), QColor(Qt::yellow));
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
    ASSERT_GE(layout.underlines().size(), 10);

    auto drawn = [&](QImage::Format format, QPoint shift, QPointF at, bool copied) {
        QImage image(320, 200, format);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(shift);
        SpanLayout::setCopiedUnderlines(copied);
        layout.paint(painter, at);
        SpanLayout::setCopiedUnderlines(true);
        return image;
    };
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (QPoint shift : {QPoint(0, 0), QPoint(3, 11), QPoint(-2, 5)})
            for (QPointF at : {QPointF(0, 0), QPointF(0.3, 0.7), QPointF(5.55, 2.2), QPointF(17.015625, 9.5)}) {
                SCOPED_TRACE(testing::Message()
                             << format << " " << shift.x() << "," << shift.y() << " " << at.x() << "," << at.y());
                EXPECT_TRUE(drawn(format, shift, at, true) == drawn(format, shift, at, false));
            }
}

} // namespace
} // namespace qf
