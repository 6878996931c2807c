/*
 * Draws the same glyph through each icon set that offers it and compares the rendered pixels. Each
 * row of the glyph table pairs a name with drawing functions of one common signature, so sets with
 * different enums can be compared in one loop. The first set in a row is the reference for the
 * others.
 */
#include <functional>
#include <vector>

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include "ui/audio/AudioIcons.h"
#include "ui/info/InfoIcons.h"
#include "ui/notes/CommunityIcons.h"
#include "ui/notes/NotesIcons.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/reader/bookmarks/BookmarkIcons.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/ShellIcons.h"

namespace qf {
namespace {

using Icon = std::function<QIcon(const QColor&, int)>;

// Goes through QIcon to a pixmap, so the comparison covers what a widget would get, not the
// drawing code alone.
QImage image(const Icon& icon, const QColor& color, int size)
{
    // With a pixel ratio of 2.0, a size of 24 asks for 48 device pixels a side, which shows finer
    // differences.
    return icon(color, size).pixmap(QSize(size, size), 2.0).toImage();
}

// Glyphs that several sets offer must look the same wherever a screen takes them from.
TEST(IconShapes, ASharedGlyphLooksTheSameInEverySetThatOffersIt)
{
    struct Glyph
    {
        const char* name;
        std::vector<Icon> sets;
    };
    // Each row needs at least one set, because front() is called on it; a row with one set would
    // compare nothing.
    const std::vector<Glyph> glyphs{
        {"info",
         {[](const QColor& c, int s) { return audioIcon(AudioIcon::Info, c, s); },
          [](const QColor& c, int s) { return wordStudyIcon(WordStudyIcon::Info, c, s); },
          [](const QColor& c, int s) { return infoIcon(InfoIcon::Info, c, s); }}},
        {"info filled",
         {[](const QColor& c, int s) { return audioIcon(AudioIcon::InfoFilled, c, s); },
          [](const QColor& c, int s) { return wordStudyIcon(WordStudyIcon::InfoFilled, c, s); }}},
        {"help",
         {[](const QColor& c, int s) { return wordStudyIcon(WordStudyIcon::Help, c, s); },
          [](const QColor& c, int s) { return infoIcon(InfoIcon::Help, c, s); }}},
        {"plus",
         {[](const QColor& c, int s) { return wordStudyIcon(WordStudyIcon::Plus, c, s); },
          [](const QColor& c, int s) { return bookmarkIcon(BookmarkIcon::Add, c, s); },
          [](const QColor& c, int s) { return communityIcon(CommunityIcon::Add, c, s); }}},
        {"close",
         {[](const QColor& c, int s) { return shellIcon(ShellIcon::Close, c, s); },
          [](const QColor& c, int s) { return notesIcon(NotesIcon::Close, c, s); }}},
        {"back",
         {[](const QColor& c, int s) { return shellIcon(ShellIcon::Back, c, s); },
          [](const QColor& c, int s) { return readerIcon(ReaderIcon::Back, c, s); }}},
    };
    const QColor color(0x20, 0x30, 0x40);
    for (const Glyph& glyph : glyphs)
        for (const int size : {24, 48}) {
            const QImage first = image(glyph.sets.front(), color, size);
            // Two null images compare equal, so without this stop an icon that draws nothing could
            // pass.
            ASSERT_FALSE(first.isNull()) << glyph.name;
            for (std::size_t i = 1; i < glyph.sets.size(); ++i)
                EXPECT_EQ(image(glyph.sets[i], color, size), first)
                    << glyph.name << " at " << size << " from set " << i;
        }
}

} // namespace
} // namespace qf
