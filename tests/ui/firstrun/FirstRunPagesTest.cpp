/*
 * Drives the two pages of the first start, the language choice and the further Bibles, by mouse
 * and keyboard. The pages are a view over a FirstRun model: a click or key changes the model, and
 * tests read the result from the model and the widgets alike. Tests also feed the model directly,
 * with a website list that came or failed, and check how the pages follow. The model must outlive
 * the pages built on it.
 */
#include "ui/firstrun/FirstRunPages.h"

#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform/host/SmallServices.h"
#include "state/packs/FirstRun.h"
#include "state/texts/FirstRunTexts.h"
#include "support/EventDrain.h"
#include "ui/firstrun/FirstRunChooseRow.h"
#include "ui/firstrun/FirstRunLine.h"
#include "ui/firstrun/FirstRunTickRow.h"
#include "ui/info/WhyOldBiblesLink.h"
#include "ui/shell/Theme.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// An entry as the website list would give it. The unpacked size is set to three times the
// download, so a row that showed the wrong one of the two would be noticed.
DatasetInfo langEntry(const QString& code, qint64 gzBytes)
{
    DatasetInfo entry;
    entry.name = u"lang_"_s + code + u".sqlite"_s;
    entry.kind = DatasetKind::Lang;
    entry.lang = code;
    entry.bytes = gzBytes * 3;
    entry.gzBytes = gzBytes;
    return entry;
}

// Whether `color` is drawn within two pixels of `at`.
bool drawnNear(const QImage& image, QPoint at, const QColor& color)
{
    // Looks at a square of 5 by 5 pixels, which allows for a ring that is thin or slightly offset.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint point = at + QPoint(dx, dy);
            // Near an edge part of the square lies outside the image, where there is no pixel to
            // read.
            if (!image.rect().contains(point))
                continue;
            // The differences of the three channels are added up and must stay below 24, which
            // forgives smoothed edges: 10 + 8 + 5 = 23 still matches, 24 does not.
            const QColor seen = image.pixelColor(point);
            if (std::abs(seen.red() - color.red()) + std::abs(seen.green() - color.green()) +
                    std::abs(seen.blue() - color.blue()) <
                24)
                return true;
        }
    return false;
}

class FirstRunPagesTest : public ::testing::Test
{
protected:
    // Builds the model first and the pages over it. A second call replaces the model before the
    // pages, so the old pages have to be reset before that.
    FirstRunPages& show(const QStringList& device, bool hasBase = true)
    {
        model = std::make_unique<FirstRun>(hasBase, device);
        pages = std::make_unique<FirstRunPages>(*model);
        pages->resize(480, 800);
        pages->show();
        pages->activateWindow();
        // Focus and key handling need an active window, so the tests wait for it here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(pages.get()));
        return *pages;
    }
    template <class T> T* find(const QString& key)
    {
        T* found = pages->findChild<T*>(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    QString text(const QString& key) { return find<QLabel>(key)->text(); }
    bool shown(const QString& key) { return find<QWidget>(key)->isVisibleTo(pages.get()); }
    // Sends the key to the widget that has the focus, as a real key press would go, or to the
    // pages if none has it. The events are drained so that the choice and the focus have settled
    // on return.
    void key(int code, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : pages.get();
        QTest::keyClick(target, Qt::Key(code), modifiers);
        test::drainEvents();
    }
    // Reads the codes out of the object names: "first-run-lang-es" with the prefix
    // "first-run-lang-" gives "es". Hidden rows and the "-foot" widgets under the same prefix are
    // left out.
    QStringList rowCodes(const QString& prefix)
    {
        QStringList codes;
        for (QWidget* row : pages->findChildren<QWidget*>())
            if (row->objectName().startsWith(prefix) && row->isVisibleTo(pages.get()) &&
                !row->objectName().endsWith(u"-foot"_s))
                codes << row->objectName().mid(prefix.size());
        return codes;
    }

    // Declared before the pages, so that the pages are destroyed first.
    std::unique_ptr<FirstRun> model;
    std::unique_ptr<FirstRunPages> pages;
};

// A line counts as an English fallback when the text shown equals the English one. That changes
// the look just on a right-to-left page. AlignLeading would follow the line's own direction and
// put it on the left; AlignRight with AlignAbsolute holds it on the right, where the page's other
// lines begin.
TEST(FirstRunLine, AnEnglishFallbackRunsLeftToRightAndSitsOnTheRightOfARightToLeftPage)
{
    const struct
    {
        const char* name;
        QString chosen, shown, english;
        FirstRunLineLook look;
    } cases[] = {
        {"English page", u"en"_s, u"Hello"_s, u"Hello"_s, {Qt::LeftToRight, Qt::AlignLeading}},
        {"own German text", u"de"_s, u"Hallo"_s, u"Hello"_s, {Qt::LeftToRight, Qt::AlignLeading}},
        {"English on a German page", u"de"_s, u"Hello"_s, u"Hello"_s, {Qt::LeftToRight, Qt::AlignLeading}},
        {"own Hebrew text", u"he"_s, u"שלום"_s, u"Hello"_s, {Qt::RightToLeft, Qt::AlignLeading}},
        {"English on a Hebrew page",
         u"he"_s,
         u"Hello"_s,
         u"Hello"_s,
         {Qt::LeftToRight, Qt::AlignRight | Qt::AlignAbsolute}},
        {"English on an Arabic page",
         u"ar"_s,
         u"Hello"_s,
         u"Hello"_s,
         {Qt::LeftToRight, Qt::AlignRight | Qt::AlignAbsolute}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstRunLineLook(c.chosen, c.shown, c.english), c.look);
    }
}

TEST_F(FirstRunPagesTest, ChoosingALanguageChangesEveryTextAtOnceAndTheKeysChooseAndGoOn)
{
    show({u"en-GB"_s});
    EXPECT_TRUE(shown(u"first-run-1"_s));
    // No website list has come yet, so all the languages the program knows are offered.
    EXPECT_EQ(rowCodes(u"first-run-lang-"_s).size(), 13);
    EXPECT_TRUE(find<FirstRunChooseRow>(u"first-run-lang-en"_s)->chosen());
    EXPECT_EQ(text(u"first-run-later"_s), u"You can change this later in Settings."_s);
    EXPECT_FALSE(shown(u"first-run-not-offered"_s));

    QTest::mouseClick(find<QWidget>(u"first-run-lang-es"_s), Qt::LeftButton);
    EXPECT_EQ(model->chosen(), u"es"_s);
    EXPECT_TRUE(find<FirstRunChooseRow>(u"first-run-lang-es"_s)->chosen());
    EXPECT_FALSE(find<FirstRunChooseRow>(u"first-run-lang-en"_s)->chosen());
    EXPECT_EQ(text(u"first-run-later"_s), firstRunText(u"es"_s, u"app.first_run_later"_s));
    // The check above would also pass if firstRunText() fell back to English, so this one makes
    // sure that the text really changed.
    EXPECT_NE(text(u"first-run-later"_s), u"You can change this later in Settings."_s);
    EXPECT_EQ(find<QPushButton>(u"first-run-continue"_s)->text(), firstRunText(u"es"_s, u"app.first_run_continue"_s));
    EXPECT_EQ(find<QPushButton>(u"first-run-start"_s)->text(), firstRunText(u"es"_s, u"app.first_run_start"_s));
    // The essay link and its line have no Spanish text: English, for the chosen language's page.
    EXPECT_EQ(find<QPushButton>(u"first-run-why"_s)->text(), u"Why these old Bibles?"_s);

    // The neighbours are taken from the model's own order, so the test does not depend on where
    // Spanish stands. One step down gives at + 1, and two steps up from there give at - 1.
    const QStringList order = model->order();
    const qsizetype at = order.indexOf(u"es"_s);
    key(Qt::Key_Down);
    EXPECT_EQ(model->chosen(), order.value(at + 1));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(model->chosen(), order.value(at - 1));

    key(Qt::Key_Return);
    EXPECT_EQ(model->page(), 2);
    EXPECT_TRUE(shown(u"first-run-2"_s));
    EXPECT_FALSE(shown(u"first-run-1"_s));
    // Alt+Left, Escape and the back button all lead from page 2 to page 1, so each is tried after
    // going forward again.
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(model->page(), 1);
    QTest::mouseClick(find<QPushButton>(u"first-run-continue"_s), Qt::LeftButton);
    EXPECT_EQ(model->page(), 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(model->page(), 1);
    QTest::mouseClick(find<QPushButton>(u"first-run-continue"_s), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>(u"first-run-back"_s), Qt::LeftButton);
    EXPECT_EQ(model->page(), 1);
}

// The keyboard focus shows where the keys act: a ring in the primary colour on the focused row, one
// in the label's colour inside a filled button. Rows and buttons are drawn as they would be on
// screen, in the theme the pages were made in.
TEST_F(FirstRunPagesTest, TheFocusedRowOrButtonIsRingedInBothThemes)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette before = QApplication::palette();
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(mode == ThemeMode::Dark ? "Night" : "Light");
        // Has to come before show(), because the pages take the theme they are made in.
        QApplication::setPalette(paletteFor(mode));
        const ThemeColors& colors = mode == ThemeMode::Dark ? darkColors() : lightColors();
        show({u"en"_s});
        // A ring runs along the row's edge, half way down; the fill inside it is another colour.
        const auto ringed = [&](QWidget* widget, int inset, const QColor& ring) {
            // grab() draws the widget into an image, so the check does not depend on what covers
            // the window. The point looked at is `inset` pixels in from the left edge, at half the
            // height.
            const QImage image = widget->grab().toImage();
            return drawnNear(image, {inset, image.height() / 2}, ring);
        };
        auto* english = find<FirstRunChooseRow>(u"first-run-lang-en"_s);
        EXPECT_TRUE(english->hasFocus()) << "page 1 opens on the chosen row";
        EXPECT_TRUE(ringed(english, 1, colors.primary));

        key(Qt::Key_Down);
        // Looked up by the model's new choice, because the row below English depends on the order.
        auto* next = find<FirstRunChooseRow>(u"first-run-lang-"_s + model->chosen());
        EXPECT_TRUE(next->hasFocus()) << "the focus follows the choice";
        EXPECT_FALSE(ringed(english, 1, colors.primary));
        EXPECT_TRUE(ringed(next, 1, colors.primary));

        auto* go = find<QPushButton>(u"first-run-continue"_s);
        go->setFocus(Qt::TabFocusReason);
        // The button is filled with the primary colour, so its ring lies further in, at 4 pixels
        // and not 1, and uses the colour of the label.
        EXPECT_TRUE(ringed(go, 4, colors.onPrimary));
        EXPECT_FALSE(ringed(next, 1, colors.primary));

        // The button has the focus and receives the key, which opens page 2 with its tick rows.
        key(Qt::Key_Return);
        auto* tick = find<FirstRunTickRow>(u"first-run-more-"_s + model->others().first());
        // Checked before the focus is set, so the ring found afterwards is known to come from the
        // focus.
        EXPECT_FALSE(ringed(tick, 1, colors.primary));
        tick->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ringed(tick, 1, colors.primary));
        // The next round's show() replaces the model first, so these pages must be gone by then.
        pages.reset();
    }
    QApplication::setPalette(before);
}

TEST_F(FirstRunPagesTest, PageTwoTicksTheOtherBiblesAndStartAnswersOnce)
{
    show({u"en"_s});
    // Chosen through the model, without a click; the pages have to follow that as well.
    model->choose(u"fr"_s);
    QTest::mouseClick(find<QPushButton>(u"first-run-continue"_s), Qt::LeftButton);
    // English is carried: not among the others; French is the chosen one.
    const QStringList others = rowCodes(u"first-run-more-"_s);
    EXPECT_FALSE(others.contains(u"en"_s));
    EXPECT_FALSE(others.contains(u"fr"_s));
    EXPECT_EQ(others, model->others());
    // size() is the download size as text here, not the widget's own size, so an empty one means
    // that no size is known yet.
    EXPECT_TRUE(find<FirstRunTickRow>(u"first-run-more-de"_s)->size().isEmpty()) << "no list yet";

    QTest::mouseClick(find<QWidget>(u"first-run-more-de"_s), Qt::LeftButton);
    // Two clicks tick the row and untick it again, so Portuguese must be missing from the answer
    // at the end.
    QTest::mouseClick(find<QWidget>(u"first-run-more-pt"_s), Qt::LeftButton);
    QTest::mouseClick(find<QWidget>(u"first-run-more-pt"_s), Qt::LeftButton);
    EXPECT_TRUE(find<FirstRunTickRow>(u"first-run-more-de"_s)->isChecked());
    EXPECT_FALSE(find<FirstRunTickRow>(u"first-run-more-pt"_s)->isChecked());

    // The sizes come with the website list.
    model->listCame({langEntry(u"fr"_s, 4'500'000), langEntry(u"de"_s, 12'300'000), langEntry(u"es"_s, 0)});
    // The row shows the packed size: 12'300'000 bytes read as 12 MB, while the unpacked size would
    // be 36'900'000.
    EXPECT_EQ(find<FirstRunTickRow>(u"first-run-more-de"_s)->size(), storageMb(12'300'000));
    EXPECT_EQ(find<FirstRunTickRow>(u"first-run-more-de"_s)->accessibleName(), u"Deutsch, 12 MB"_s);

    QSignalSpy answered(model.get(), &FirstRun::answered);
    QTest::mouseClick(find<QPushButton>(u"first-run-start"_s), Qt::LeftButton);
    // The second click on Start must not answer again, so the spy counts one signal.
    QTest::mouseClick(find<QPushButton>(u"first-run-start"_s), Qt::LeftButton);
    ASSERT_EQ(answered.size(), 1);
    ASSERT_TRUE(model->answer());
    // The answer holds the chosen language, then the ticked ones. English is not in it, since it
    // is carried.
    EXPECT_EQ(*model->answer(), (FirstRunChoice{u"fr"_s, {u"de"_s}}));
}

TEST_F(FirstRunPagesTest, AHebrewChoiceTurnsThePageRightToLeftWithTheEnglishLinesLeftToRight)
{
    show({u"he-IL"_s});
    // The list still offers Hebrew, so its arrival must leave the choice as it is.
    model->listCame({langEntry(u"he"_s, 3'000'000), langEntry(u"en"_s, 4'000'000), langEntry(u"es"_s, 4'000'000)});
    EXPECT_EQ(model->chosen(), u"he"_s);
    EXPECT_EQ(pages->layoutDirection(), Qt::RightToLeft);
    const QLabel* heading = find<QLabel>(u"first-run-later"_s);
    EXPECT_EQ(heading->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(heading->text(), firstRunText(u"he"_s, u"app.first_run_later"_s));
    // This line has no Hebrew text. It shows the English one, runs left to right and still sits on
    // the right side of the page.
    const QLabel* line = find<QLabel>(u"first-run-why-line"_s);
    EXPECT_EQ(line->text(), u"These Bibles are old on purpose."_s);
    EXPECT_EQ(line->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(line->alignment() & Qt::AlignRight);
    EXPECT_TRUE(line->alignment() & Qt::AlignAbsolute);
    EXPECT_EQ(find<QWidget>(u"first-run-why"_s)->layoutDirection(), Qt::LeftToRight);

    // Back to a left-to-right language.
    QTest::mouseClick(find<QWidget>(u"first-run-lang-es"_s), Qt::LeftButton);
    EXPECT_EQ(pages->layoutDirection(), Qt::LeftToRight);
    // On a left-to-right page the line goes back to the leading edge, so the absolute flag set for
    // Hebrew must be cleared.
    EXPECT_EQ(find<QLabel>(u"first-run-why-line"_s)->alignment() & Qt::AlignAbsolute, Qt::Alignment());
}

// When the list drops the chosen language, the choice moves to one that is still offered and the
// page says which was lost.
TEST_F(FirstRunPagesTest, AChosenLanguageTheListNoLongerOffersIsNamedOnPageOne)
{
    show({u"en"_s});
    QTest::mouseClick(find<QWidget>(u"first-run-lang-de"_s), Qt::LeftButton);
    model->listCame({langEntry(u"en"_s, 4'000'000), langEntry(u"es"_s, 4'000'000)});
    EXPECT_TRUE(shown(u"first-run-not-offered"_s));
    // The sentence is in the language now chosen, with the lost one filled in under its own name,
    // Deutsch.
    EXPECT_EQ(text(u"first-run-not-offered"_s),
              firstRunText(model->chosen(), u"app.first_run_not_offered"_s, {{u"name"_s, u"Deutsch"_s}}));
    // The rows shrink from the full set to the two languages of the list.
    EXPECT_EQ(rowCodes(u"first-run-lang-"_s).size(), 2);
    EXPECT_TRUE(find<FirstRunChooseRow>(u"first-run-lang-"_s + model->chosen())->chosen());
}

TEST_F(FirstRunPagesTest, WithoutTheWebsiteAnotherLanguageSaysItWaitsForAConnection)
{
    show({u"de"_s});
    // A failed list does not take the choice away, unlike a list that came without the language.
    // German stays chosen, and page 2 says that it waits.
    model->listFailedNow();
    EXPECT_EQ(model->chosen(), u"de"_s);
    model->next();
    EXPECT_TRUE(shown(u"first-run-waits"_s));
    EXPECT_EQ(text(u"first-run-waits"_s), firstRunText(u"de"_s, u"app.first_run_waits"_s, {{u"name"_s, u"Deutsch"_s}}));
    // Going back and choosing again must also remove the notice, since page 2 is the same widget
    // on the second visit.
    model->back();
    QTest::mouseClick(find<QWidget>(u"first-run-lang-en"_s), Qt::LeftButton);
    model->next();
    EXPECT_FALSE(shown(u"first-run-waits"_s)) << "English is carried";
}

} // namespace
} // namespace qf
