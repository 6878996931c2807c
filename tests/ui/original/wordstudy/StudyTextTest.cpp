/*
 * Checks that a StudyText can stand in for a QLabel unnoticed. Pair gives both widgets the same
 * text, font, alignment and margins, then compares every size they report and the pixels they
 * draw, so the expected values come from the label and not from fixed numbers. The first test does
 * this on a fresh pair and, for selectable texts, again after a pointer has entered. The second
 * uses a StudyText alone and checks that a change of text or font changes its height.
 */
#include "ui/original/wordstudy/StudyText.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// The label a study text stands for, set up as the word study sets up its texts.
struct Pair
{
    QLabel label;
    StudyText text;

    // Text format and word wrap are set on the label only, so `text` has to wrap and show its
    // string as plain text by itself.
    Pair(const QString& shown, bool selectable, double scale, int top) : text(shown)
    {
        label.setTextFormat(Qt::PlainText);
        label.setText(shown);
        label.setWordWrap(true);
        label.setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
        text.setSelectable(selectable);
        // AlignAbsolute stops Qt from mirroring AlignRight under a right-to-left layout, which
        // would put Hebrew on the left.
        const Qt::Alignment alignment = shown.isRightToLeft() ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft;
        QFont font = label.font();
        // Needs a font sized in points: pointSizeF() is -1 for one sized in pixels.
        font.setPointSizeF(font.pointSizeF() * scale);
        for (QLabel* each : {&label, static_cast<QLabel*>(&text)}) {
            each->setAlignment(alignment);
            each->setFont(font);
            each->setContentsMargins(0, top, 0, 0);
        }
    }

    // Leaves the widget resized. The fill matters because a new QImage holds uninitialised pixels.
    static QImage drawn(QWidget& widget, int width, int height)
    {
        widget.resize(width, height);
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        widget.render(&image);
        return image;
    }

    // Every size a layout asks and the pixels at a few widths are the label's.
    void expectSame(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(text.sizeHint(), label.sizeHint());
        EXPECT_EQ(text.minimumSizeHint(), label.minimumSizeHint());
        for (int width : {0, 40, 120, 291, 328, 1000})
            EXPECT_EQ(text.heightForWidth(width), label.heightForWidth(width)) << "width " << width;
        for (int width : {120, 328}) {
            // Both images take the label's height, so a misplaced line shows as differing pixels.
            const int height = label.heightForWidth(width) + 5;
            EXPECT_TRUE(drawn(text, width, height) == drawn(label, width, height)) << "drawn at " << width;
        }
    }
};

} // namespace

TEST(StudyTextTest, MeasuresAndDrawsAsTheLabelItStandsForBeforeAndAfterThePointerVisits)
{
    const QString texts[] = {
        u"loved"_s,
        u"ἀγαπάω"_s,
        u"to love (in a social or moral sense):—(be-)love(-ed). Compare G5368."_s,
        u"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
        u"should not perish, but have everlasting life."_s,
        u"agapáō  (ag-ap-ah'-o)"_s,
        u"a line\nand another"_s,
        u"אֱלֹהִים אֵת הַשָּׁמַיִם"_s,
        QString(),
    };
    for (const QString& shown : texts) {
        for (bool selectable : {true, false}) {
            for (double scale : {1.0, 1.6, 0.85}) {
                SCOPED_TRACE(shown.toStdString() + (selectable ? " selectable" : " plain") + " at " +
                             std::to_string(scale));
                // Only the 0.85 scale has a top margin, so margins are compared too.
                Pair pair(shown, selectable, scale, scale == 0.85 ? 7 : 0);
                pair.expectSame("fresh");
                if (!selectable)
                    continue;
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(&pair.text, &enter);
                EXPECT_TRUE(pair.text.textInteractionFlags() & Qt::TextSelectableByMouse);
                pair.expectSame("visited");
            }
        }
    }
}

TEST(StudyTextTest, ANewTextOrFontIsMeasuredAnew)
{
    StudyText text(u"short"_s);
    text.setSelectable(true);
    const int one = text.heightForWidth(200);
    text.setText(u"a much longer text that cannot stand on one line of two hundred pixels at all"_s);
    // A height remembered from the short text would equal `one` and fail here.
    EXPECT_GT(text.heightForWidth(200), one);
    const int before = text.heightForWidth(200);
    QFont font = text.font();
    font.setPointSizeF(font.pointSizeF() * 2);
    text.setFont(font);
    EXPECT_GT(text.heightForWidth(200), before);
}
