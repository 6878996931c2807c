/*
 * Sends a help request to one of two pages. The help page also gets a callback that opens search
 * help from that page.
 */
#include "main/pages/info/HelpOpener.h"

#include "state/AppState.h"
#include "ui/info/HelpScreen.h"
#include "ui/info/InfoPage.h"
#include "ui/search/SearchHelpScreen.h"

using namespace Qt::StringLiterals;

namespace qf {

void openHelp(QWidget* context, const AppState& state, const QString& topic)
{
    const Reading& reading = state.reading();
    // The match is exact: "Search" with a capital goes on to the general help page.
    if (topic == u"search"_s) {
        openSearchHelp(reading, state, context);
        return;
    }
    pushInfoPage(context, new HelpScreen(state, topic,
                                         [&reading, &state](QWidget* page) { openSearchHelp(reading, state, page); }));
}

} // namespace qf
