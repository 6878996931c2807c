/*
 * Tests the page that draws the essay on old Bibles, from single lines up to the whole page. A
 * line becomes text widgets and address widgets, and a tap or Enter on an address goes through the
 * offline check to the link opener. The opener is a fake that records addresses, so no browser
 * starts. The network gate and the request list are shared by the whole process, so the fixture
 * resets them around each test. The page is also built without texts, as on the first run.
 */
#include "ui/info/WhyOldBiblesScreen.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/texts/FirstRunTexts.h"
#include "support/EventDrain.h"
#include "support/FakeLinkOpener.h"
#include "ui/info/InfoTexts.h"
#include "ui/info/WhyAddress.h"
#include "ui/info/WhyText.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageBar.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class WhyOldBiblesScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
    }
    // Reset again after the test, so that an Offline setting turned on here does not reach tests
    // of other fixtures in the same process.
    void TearDown() override
    {
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
    }

    // What a line builder drew: the texts and the addresses, in order ("<address>" for a link).
    static QStringList drawn(QWidget* line)
    {
        QStringList out;
        // A line without links is a single text widget and not a container, so it is its own only
        // entry.
        if (auto* text = qobject_cast<WhyText*>(line))
            return {text->text()};
        // Only direct children are read, in the order they were added. A layout is a child object
        // too, and both casts pass over it.
        for (QObject* child : line->children()) {
            if (auto* address = qobject_cast<WhyAddress*>(child))
                out << u'<' + address->address() + u'>';
            else if (auto* text = qobject_cast<WhyText*>(child))
                out << text->text();
        }
        return out;
    }

    test::EnglishTextsOnly texts;
    // No widget is handed this object, yet it records what they open, so it has to exist while a
    // test taps or presses keys.
    test::FakeLinkOpener host;
};

// A full stop right after a link is dropped from plain text: ". and more " is drawn as "and more
// ", and a piece that is only "." is not drawn at all. Italic text is left alone, so ". kept"
// keeps its stop.
TEST_F(WhyOldBiblesScreenTest, LinesDrawTextsBetweenLinksWithoutTheirClosingStops)
{
    QWidget parent;
    const struct
    {
        const char* name;
        QString text;
        QStringList drawn;
    } cases[] = {
        {"a citation, its address and the closing stop",
         u"A Work (1611). [https://a.org/w](https://a.org/w)."_s,
         {u"A Work (1611). "_s, u"<https://a.org/w>"_s}},
        {"text between two links loses a leading full stop",
         u"[https://a.org](https://a.org). and more [https://b.org](https://b.org)"_s,
         {u"<https://a.org>"_s, u"and more "_s, u"<https://b.org>"_s}},
        {"an italic piece after a link keeps its text",
         u"[x](https://a.org) *. kept*"_s,
         {u"<https://a.org>"_s, u". kept"_s}},
        {"no link: one text with its italic piece", u"in *italic* type [3]"_s, {u"in italic type [3]"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawn(whyLine(c.text, parent.font(), 1.45, &texts, &parent)), c.drawn);
    }
    auto* italics = qobject_cast<WhyText*>(whyLine(u"in *italic* type"_s, parent.font(), 1.45, &texts, &parent));
    ASSERT_NE(italics, nullptr);
    // The range is start and length in the drawn text, without the asterisks: "in " takes 3
    // characters and "italic" 6.
    EXPECT_EQ(italics->italicRanges(), (QList<QPair<int, int>>{{3, 6}}));
}

TEST_F(WhyOldBiblesScreenTest, TheEnglishPageShowsItsTitleAndSourcesWithoutTheNote)
{
    WhyOldBiblesScreen page(&texts, std::nullopt);
    page.resize(480, 800);
    EXPECT_EQ(page.language(), u"en"_s);
    // The note that the page is in English appears only for other languages, so here it must be
    // missing.
    EXPECT_EQ(page.findChild<QWidget*>(u"why-old-bibles-english"_s), nullptr);
    EXPECT_NE(page.findChild<QWidget*>(u"why-old-bibles-list"_s), nullptr);
    const QLabel* title = page.findChild<PageBar*>()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), u"Why these old Bibles?"_s);
    for (int number = 1; number <= 20; ++number)
        EXPECT_NE(page.findChild<QWidget*>(u"why-source-"_s + QString::number(number)), nullptr) << number;
    // The same 26 links that the essay's own test counts, now as widgets, so none was lost while
    // drawing.
    EXPECT_EQ(page.findChildren<WhyAddress*>().size(), 26);
    // Source 2: its citation, then its address; the stop after the link is not drawn.
    QWidget* second = page.findChild<QWidget*>(u"why-source-2"_s);
    EXPECT_EQ(second->findChildren<WhyAddress*>().size(), 1);
    for (const WhyText* text : second->findChildren<WhyText*>())
        EXPECT_NE(text->text().trimmed(), u"."_s);
}

// The page is made before it joins the window; the reader's text size reaches it afterwards and
// every line grows with it, keeping the larger body lines larger than the sources.
TEST_F(WhyOldBiblesScreenTest, TheLinesGrowWithTheTextSize)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new WhyOldBiblesScreen(&texts, std::nullopt);
    layout->addWidget(page);
    // Taken before the font changes and read again after it, so the page has to keep these widgets
    // and change their fonts rather than build new lines.
    const QList<WhyText*> lines = page->findChildren<WhyText*>();
    ASSERT_FALSE(lines.isEmpty());
    // Each line is compared with its own earlier size, since body lines and sources differ. A line
    // of 10 points must come to 14, within 0.05.
    QMap<WhyText*, double> before;
    for (WhyText* line : lines)
        before.insert(line, line->font().pointSizeF());
    // Starts from the window's own font, so only the size changes. Setting it on the window is
    // what passes it down to the page and its lines.
    QFont large = window.font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    window.setFont(large);
    for (WhyText* line : lines)
        EXPECT_NEAR(line->font().pointSizeF(), before.value(line) * 1.4, 0.05) << line->text().toStdString();
}

TEST_F(WhyOldBiblesScreenTest, ALanguageWithoutItsEssayShowsTheEnglishOneUnderTheNote)
{
    // From the first run, with no state.
    WhyOldBiblesScreen page(nullptr, u"de"_s);
    const QLabel* note = page.findChild<QLabel*>(u"why-old-bibles-english"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), firstRunText(u"de"_s, u"app.why_old_bibles_english"_s));
    EXPECT_FALSE(note->text().isEmpty());
    EXPECT_EQ(page.findChildren<WhyAddress*>().size(), 26);

    // Without a language, the state's primary one.
    texts.primary = u"fr"_s;
    WhyOldBiblesScreen primary(&texts, std::nullopt);
    EXPECT_EQ(primary.language(), u"fr"_s);
    const QLabel* english = primary.findChild<QLabel*>(u"why-old-bibles-english"_s);
    ASSERT_NE(english, nullptr);
    // The language is French but the note is English, because the texts of this test hold only the
    // English table.
    EXPECT_EQ(english->text(), u"This page is in English. It is not yet written in your language."_s);
}

TEST_F(WhyOldBiblesScreenTest, AnAddressOpensOnlyWhenItIsAWebAddressAndOfflineIsOff)
{
    QWidget page;
    auto* messenger = new Messenger(&page);
    page.resize(480, 400);
    page.show();
    // Each tap has its own row, and the events are drained while that row still exists, so work it
    // queued can finish before it is destroyed.
    auto tap = [&](const QString& address) {
        WhyAddress row(address, address, page.font(), &texts, &page);
        row.show();
        QTest::mouseClick(&row, Qt::LeftButton);
        test::drainEvents();
    };
    tap(u"https://example.org/a"_s);
    tap(u"http://example.org/b"_s);
    tap(u"ftp://example.org/c"_s);
    tap(u"not an address at all"_s);
    // Four taps, two addresses opened: ftp and text that is no address are dropped without a word.
    EXPECT_EQ(host.opened(), (QStringList{u"https://example.org/a"_s, u"http://example.org/b"_s}));

    // A failing opener is ignored.
    host.answer(test::FakeLinkOpener::Answer::Throws);
    EXPECT_NO_FATAL_FAILURE(tap(u"https://example.org/d"_s));

    // Offline: the message, a refused request, and nothing opened.
    NetGate::instance().setOffline(true);
    // Counted after the failing tap, so the comparison concerns the offline tap alone, whether or
    // not the fake recorded the one that threw.
    const qsizetype before = host.opened().size();
    tap(u"https://example.org/e"_s);
    EXPECT_EQ(host.opened().size(), before);
    EXPECT_EQ(messenger->text(), u"The Offline setting is on, so nothing is downloaded or sent."_s);
    const QList<RequestLine> lines = RequestList::instance().lines();
    ASSERT_FALSE(lines.isEmpty());
    // A refused address still gets a line in the request list, so the user can see what was held
    // back. The list is checked for being empty first, because last() needs an entry.
    EXPECT_TRUE(lines.last().refused);
    EXPECT_EQ(lines.last().url, u"https://example.org/e"_s);
}

TEST_F(WhyOldBiblesScreenTest, LinksAreReachedWithTabAndOpenedWithEnter)
{
    WhyOldBiblesScreen page(&texts, std::nullopt);
    page.resize(1280, 800);
    page.show();
    page.activateWindow();
    // Key focus needs an active window. Without one focusWidget() would stay null and the loop
    // below could not find an address.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    WhyAddress* reached = nullptr;
    // Other widgets may take the focus before the first address, so Tab is pressed until one is
    // reached. The limit of 40 makes the test fail instead of running on for ever.
    for (int i = 0; i < 40 && !reached; ++i) {
        // Before anything has the focus the key goes to the page, and after that to the widget
        // that holds the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &page, Qt::Key_Tab);
        reached = qobject_cast<WhyAddress*>(QApplication::focusWidget());
    }
    ASSERT_NE(reached, nullptr) << "no address took the focus";
    QTest::keyClick(reached, Qt::Key_Return);
    test::drainEvents();
    // The whole list is compared, so Enter must open the focused address once and nothing else.
    EXPECT_EQ(host.opened(), QStringList{reached->address()});
}

} // namespace
} // namespace qf
