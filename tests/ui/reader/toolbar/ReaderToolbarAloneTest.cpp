// The reader's toolbar built from its facets alone, without the program: the English test edition
// in a pack keeper, an in-memory user store, recording openers and the built-in English texts.
// Its tools reach the openers and the facets, and show a focus ring when Tab reaches them.

#include <memory>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "state/UserStateFixture.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/reader/toolbar/ReaderToolbar.h"
#include "ui/reader/toolbar/ReadingToggle.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class ReaderToolbarAloneTest : public test::UserStateFixture
{
protected:
    ReaderToolbarAloneTest()
    {
        QDir().mkpath(dir.path(u"root/datasets"_s));
        test::buildEnglishEdition(dir.path(u"root/datasets"_s));
        keeper.openFirst(u"en"_s, {}, false);
        fields.primary = u"en"_s;

        ReadingHost readingHost = test::quietReadingHost();
        readingHost.setting = [this](const QString& key) -> std::optional<QString> {
            const auto it = settings.constFind(key);
            return it == settings.cend() ? std::nullopt : std::optional<QString>(*it);
        };
        readingHost.setSetting = [this](const QString& key, const QString& value) { settings.insert(key, value); };
        readingHost.openEdition = [this](const QString& code) { return keeper.lang(code) != nullptr; };
        readingHost.clock = [this] { return now; };
        reading = std::make_unique<Reading>(keeper, fields, std::move(readingHost));
        reading->attach(*store);
        reading->open(43, 3, 16);

        HistoryHost historyHost = test::quietHistoryHost();
        historyHost.clock = [this] { return now; };
        history = std::make_unique<History>(*reading, std::move(historyHost));
        history->attach(*store);

        bookmarks = std::make_unique<Bookmarks>(*reading, test::quietBookmarkHost());
        bookmarks->attach(*store);

        ViewHost viewHost = test::quietViewHost();
        viewHost.langOpen = [](const QString& lang) { return lang == u"en"_s; };
        view = std::make_unique<ViewState>(handOver, std::move(viewHost));
    }

    ReaderToolbar& bar()
    {
        if (!m_bar) {
            ReaderToolbar::Hooks hooks;
            hooks.say = [this](const QString& text, int) { said << text; };
            hooks.anchorTap = [this] { said << u"anchor tap"_s; };
            m_bar = std::make_unique<ReaderToolbar>(
                ReaderToolbarSources{*reading, *history, *bookmarks, *view, keeper, fields, texts, openers, {}},
                std::move(hooks));
            m_bar->resize(1280, 48);
            m_bar->refresh(std::nullopt);
        }
        return *m_bar;
    }

    test::FakePlatform platform{dir.path(u"root"_s)};
    DatabaseKeeper keeper{platform, DatabaseKeeper::Hooks{}};
    MirrorFields fields;
    QMap<QString, QString> settings;
    SearchHandOver handOver;
    std::unique_ptr<Reading> reading;
    std::unique_ptr<History> history;
    std::unique_ptr<Bookmarks> bookmarks;
    std::unique_ptr<ViewState> view;
    test::EnglishTextsOnly texts;
    test::RecordingOpeners openers;
    QStringList said;

private:
    std::unique_ptr<ReaderToolbar> m_bar;
};

TEST_F(ReaderToolbarAloneTest, ToolsOpenTheirPagesThroughTheOpeners)
{
    const struct
    {
        const char* tool;
        const char* call;
    } cases[] = {
        {"langs", "languages"},  {"original", "original at reader"}, {"notes", "place notes"},
        {"help", "help reader"}, {"history", "history sheet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        bar().runTool(QString::fromUtf8(c.tool));
        ASSERT_FALSE(openers.calls().isEmpty());
        EXPECT_EQ(openers.calls().last(), QString::fromUtf8(c.call));
    }
    // The page note names the place being read.
    bar().runTool(u"note"_s);
    EXPECT_EQ(openers.calls().last(), u"feedback "_s + reading->locationCode());
}

TEST_F(ReaderToolbarAloneTest, ToolsAndTheBookmarkButtonReachTheFacets)
{
    bar().runTool(u"search"_s);
    EXPECT_EQ(view->tab(), Tab::Search);

    // No reading mark is set yet: the reading facet says so and the bar passes it on.
    bar().runTool(u"reading"_s);
    EXPECT_EQ(said, QStringList{texts.t(u"app.reading_mark_none"_s)});

    // The bookmark button names the active bookmark and hands a tap to the screen.
    bookmarks->newBookmarkHere(Ref{43, 3, 16});
    bar().refresh(std::nullopt);
    auto* anchor = bar().findChild<QToolButton*>(u"reader-anchor"_s);
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(anchor->toolTip().startsWith(u"John 3:16"_s)) << anchor->toolTip().toStdString();
    Q_EMIT anchor->pressed();
    Q_EMIT anchor->released();
    EXPECT_EQ(said.last(), u"anchor tap"_s);
}

// How many pixels along the top and bottom edges of a shown control change when Tab gives it the
// focus: a ring shows there, where the control without the focus shows only its plain look.
int ringPixels(QWidget* control)
{
    control->clearFocus();
    const QImage plain = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    if (!control->hasFocus())
        return -1;
    const QImage focused = control->grab().toImage();
    int changed = 0;
    for (int x = 0; x < focused.width(); ++x)
        for (const int y : {1, 2, focused.height() - 3, focused.height() - 2})
            if (focused.pixelColor(x, y) != plain.pixelColor(x, y))
                ++changed;
    return changed;
}

// A tool and the reading-mode toggle beside them show that Tab reached them.
TEST_F(ReaderToolbarAloneTest, AToolReachedWithTabShowsAFocusRing)
{
    ReaderToolbar& toolbar = bar();
    toolbar.show();
    toolbar.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&toolbar] { return QApplication::activeWindow() == &toolbar; }));
    auto* search = toolbar.findChild<QToolButton*>(u"reader-search"_s);
    ASSERT_NE(search, nullptr);
    EXPECT_GT(ringPixels(search), search->width());

    for (const bool overText : {false, true}) {
        SCOPED_TRACE(overText ? "over the text" : "in the bar");
        ReadingToggle toggle(*view, texts, nullptr);
        toggle.refresh(overText);
        toggle.show();
        toggle.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&toggle] { return QApplication::activeWindow() == &toggle; }));
        EXPECT_GT(ringPixels(&toggle), toggle.width());
    }
}

} // namespace
} // namespace qf
