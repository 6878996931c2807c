// A switch of theme while the whole window shows, with every tab and More page built once: every
// widget shown afterwards draws in the new scheme, none keeps the colours of the one before.
#include <memory>
#include <string>

#include <QApplication>

#include <gtest/gtest.h>

#include "main/QuillfoldApp.h"
#include "state/AppState.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/CarriedScreenTest.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

class ThemeSwitchTest : public CarriedScreenTest
{
protected:
    void SetUp() override
    {
        CarriedScreenTest::SetUp();
        if (stopped())
            return;
        m_state = state.get();
        m_state->settings().setTheme(ThemeMode::Light);
        m_host = std::make_unique<QWidget>();
        auto* app = new QuillfoldApp(std::move(state), m_host.get());
        app->resize(1280, 800);
        m_host->resize(1280, 800);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        m_state->reading().open(43, 3);
        drain();
    }

    void TearDown() override
    {
        m_host.reset();
        CarriedScreenTest::TearDown();
    }

    // Every tab and More page shown once, so that each is built.
    void visitEverything()
    {
        for (const Tab tab : {Tab::Search, Tab::Topics, Tab::History, Tab::Tags, Tab::Reader}) {
            m_state->view().setTab(tab);
            drain();
        }
        for (const MorePage page : {MorePage::Library, MorePage::Comments, MorePage::Settings}) {
            m_state->view().setMoreTab(page);
            drain();
        }
    }

    // The shown widgets of each tab and More page whose palette is not of `scheme`, a line each.
    std::string offScheme(const ThemeColors& scheme)
    {
        QStringList off;
        const auto look = [&](const QString& where) {
            for (QWidget* widget : m_host->findChildren<QWidget*>()) {
                if (!widget->isVisible() || &colorsOf(widget) == &scheme)
                    continue;
                // A style sheet that paints a background of its own decides its palette.
                if (widget->testAttribute(Qt::WA_StyleSheet) && widget->styleSheet().contains(u"background"_s))
                    continue;
                off.append(where + u": "_s + QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                           widget->objectName());
            }
        };
        for (const Tab tab : {Tab::Search, Tab::Topics, Tab::History, Tab::Tags, Tab::Reader}) {
            m_state->view().setTab(tab);
            drain();
            look(QString::number(int(tab)));
        }
        for (const MorePage page : {MorePage::Library, MorePage::Comments, MorePage::Settings}) {
            m_state->view().setMoreTab(page);
            drain();
            look(u"more "_s + QString::number(int(page)));
        }
        off.removeDuplicates();
        return off.join(u'\n').toStdString();
    }

    AppState* m_state = nullptr;
    std::unique_ptr<QWidget> m_host;
};

TEST_F(ThemeSwitchTest, EveryShownWidgetTakesTheNewSchemeBothWaysWideAndNarrow)
{
    for (const int width : {1280, 480}) {
        SCOPED_TRACE(width);
        m_host->resize(width, 800);
        m_host->findChild<QuillfoldApp*>()->resize(width, 800);
        drain();
        visitEverything();
        ASSERT_EQ(offScheme(lightColors()), "");

        m_state->settings().setTheme(ThemeMode::Dark);
        drain();
        EXPECT_EQ(offScheme(darkColors()), "");

        m_state->settings().setTheme(ThemeMode::Light);
        drain();
        EXPECT_EQ(offScheme(lightColors()), "");
    }
}

} // namespace
} // namespace qf::test
