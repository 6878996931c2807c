/*
 * Lays out a page with the first-run waiting line fixed on top and a scrolling column of sections
 * under it. The constructor builds everything once; after that, the change signals of the two
 * download objects switch the storage section's remove buttons off and on, and addSection puts
 * further parts into the column. The column ends in a stretch that has to stay last.
 */
#include "ui/library/LibraryStandIn.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/audio/reading/ReadingDownloads.h"
#include "data/packs/Library.h"
#include "state/AppState.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/Packs.h"
#include "ui/firstrun/FirstRunWaitingLine.h"
#include "ui/info/InfoPage.h"
#include "ui/library/StorageSection.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

LibraryStandIn::LibraryStandIn(AppState& state, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"library-stand-in"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new FirstRunWaitingLine(state, this));

    auto* content = new QWidget;
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(0, spacing::small, 0, spacing::start);
    m_sections->setSpacing(spacing::small);
    QLabel* later = infoLabel(state.t(u"app.library"_s) + u": "_s + state.t(u"app.not_built_yet"_s),
                              InfoStyle::bodyMedium, content);
    later->setObjectName(u"library-not-built"_s);
    later->setContentsMargins(spacing::page, 0, spacing::page, 0);
    m_sections->addWidget(later);
    m_storage = new StorageSection(state, {}, content);
    // The library is asked for at each call because it can be null when the page is made. The
    // remembered list is empty here, so sizes come from the catalogue alone.
    m_storage->setListedBytes([&state](const QString& set) -> std::optional<qint64> {
        return state.library() ? listedAudioBytes(state.library()->audioPacks(), {}, set) : std::nullopt;
    });
    m_sections->addWidget(m_storage);
    m_sections->addStretch(1);
    // A data-pack or recorded-book download running disables removing.
    DatasetDownloads& downloads = state.packs().downloads();
    ReadingDownloads& books = state.readingDownloads();
    auto follow = [this, &downloads, &books] {
        m_storage->setBusy(!downloads.name().isEmpty() || books.current().has_value());
    };
    connect(&downloads, &DatasetDownloads::changed, this, follow);
    connect(&books, &ReadingDownloads::changed, this, follow);
    // Run once by hand, since a download may already be going and the signals tell only of later
    // changes.
    follow();
    page->addWidget(infoScroll(new ReadingWidth(content), u"library-list"_s, this), 1);
    new Messenger(this);
}

// The stretch is the last layout item, so count() - 1 is its index: with the note, the storage
// section and the stretch, count is 3 and the first added section goes in at 2.
void LibraryStandIn::addSection(QWidget* section)
{
    // Above the closing stretch.
    m_sections->insertWidget(m_sections->count() - 1, section);
}

} // namespace qf
