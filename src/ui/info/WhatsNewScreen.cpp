/*
 * Holds the release notes and lays them out under a page bar. The constructor walks the list it is
 * given once, turning each release into a heading and a row per change in a single column, which
 * is then held to the reading width and made to scroll. The list is a parameter, so the page shows
 * whatever entries its caller passes, in the order they come.
 */
#include "ui/info/WhatsNewScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/info/InfoPage.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

const QList<WhatsNewEntry>& whatsNewEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. A new release goes at the front, because the page does not sort.
    static const QList<WhatsNewEntry> entries{
        {u"1.0"_s,
         u"2026-11-26"_s,
         {
             u"The first start asks the language you read in, then which other Bibles to keep on this device."_s,
             u"The app opens faster. Your first page comes first and the rest follows, with no blank white screen "
             u"while you wait."_s,
             u"Settings are in clear groups, starting with Language."_s,
             u"The app looks for a newer version at most once a day. You can turn this off in Settings, "
             u"Connection. Nothing downloads until you tap."_s,
             u"Other readers' notes can be turned off in Settings, Connection."_s,
             u"Settings, Connection shows what the app sent and received. Notes and reports wait on your device "
             u"until you send them yourself."_s,
             u"The Library shows how much space each language takes on this device, and can remove one you no "
             u"longer need."_s,
             u"A download that fails no longer stops the others, and downloads that did not finish are ticked "
             u"again next time."_s,
             u"On an iPad or a wide screen, Search, Settings, Help, the Library and Tags keep a comfortable "
             u"reading width."_s,
             u"With a screen reader, a verse is read as one sentence."_s,
             u"Search in Japanese and Chinese finds a single character."_s,
             u"History keeps the whole word you tapped and shows it in its own language's letters."_s,
             u"A tap opens a note on your device for changing, and a deleted note or bookmark can be brought back "
             u"with Undo."_s,
             u"A choice too wide for the screen is shown as a list, one option on each line."_s,
             u"Many smaller fixes in the Library, Search, Help, bookmarks and topics."_s,
         }},
        {u"1.0"_s, u"2026-11-25"_s, {u"The first release of the Quillfold app."_s}},
    };
    return entries;
}

// The entries are read only during construction, so the list need not outlive it. An empty list
// gives the bar over an empty column.
WhatsNewScreen::WhatsNewScreen(const StateServices& texts, const QString& title, const QList<WhatsNewEntry>& entries,
                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"whats-new"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new PageBar(texts, title, this));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::start);
    column->setSpacing(spacing::tiny);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const WhatsNewEntry& entry = entries[i];
        // The wide gap stands between releases, so the first one has none above it.
        if (i > 0)
            column->addSpacing(spacing::wide);
        QLabel* heading = infoLabel(entry.version + u" · "_s + entry.date, InfoStyle::TitleSmall, content);
        // Numbered by position, not by version, because releases may share a version, as both
        // entries above do; the names stay distinct.
        heading->setObjectName(u"whats-new-release-"_s + QString::number(i));
        column->addWidget(heading);
        column->addSpacing(spacing::tiny);
        for (const QString& line : entry.lines) {
            auto* row = new QWidget(content);
            row->setObjectName(u"whats-new-line"_s);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            // The bullet is a label of its own with stretch 0 and the text takes the rest of the
            // width, so wrapped lines start under the text, not under the bullet.
            layout->addWidget(infoLabel(u"•  "_s, InfoStyle::BodyMedium, row), 0, Qt::AlignTop);
            layout->addWidget(infoLabel(line, InfoStyle::BodyMedium, row), 1, Qt::AlignTop);
            column->addWidget(row);
        }
    }
    // Takes the height left over when the notes are shorter than the view, which keeps the rows
    // together at the top.
    column->addStretch(1);
    // Only this part has a stretch, so it gets the height below the bar, and the bar stays in
    // place while the notes scroll.
    page->addWidget(infoScroll(new ReadingWidth(content), u"whats-new-list"_s, this), 1);
}

} // namespace qf
