/*
 * Wires the facets a verse page reads into one bundle that a test can own. The constructor builds
 * them over the keeper, store and reading facet of the base class, and sources() gathers the lot
 * into the single struct the page is constructed from.
 */
#include "ui/verse/VersePageParts.h"

#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/packs/DatasetDownloads.h"

using namespace Qt::StringLiterals;

namespace qf::test {

VersePageParts::VersePageParts(const QString& packsDir)
    : FacetsAlone(packsDir), fonts([](const QByteArray&) { return true; })
{
    labels = std::make_unique<EditionLabels>(keeper, quietLabelHooks());
    history = std::make_unique<History>(*reading, quietHistoryHost());
    history->attach(store);
    downloads = std::make_unique<DatasetDownloads>();
    // Packs is given *downloads, so that object must exist first; declared before packs in the
    // class, it is also destroyed after it.
    packs = std::make_unique<Packs>(platform, keeper, fonts, fields, *downloads, options, QString(), quietPacksHost());
    bookmarks = std::make_unique<Bookmarks>(*reading, quietBookmarkHost());
    readingAudio = createReadingAudioStore(dir.path(u"root"_s));
}

// Defaulted here, where DatasetDownloads and IoReadingAudioStore are complete types: the header
// only forward-declares them, and unique_ptr needs the full type to delete.
VersePageParts::~VersePageParts() = default;

bool VersePageParts::ok() const
{
    return keeper.lang(u"en"_s) && keeper.core();
}

VersePageSources VersePageParts::sources()
{
    return VersePageSources{.texts = texts,
                            .fields = fields,
                            .databases = keeper,
                            .labels = *labels,
                            .fonts = fonts,
                            .reading = *reading,
                            .history = *history,
                            .tags = *tags,
                            .settings = *settings,
                            .packs = *packs,
                            .bookmarks = *bookmarks,
                            .start = nullptr,
                            .readingAudio = *readingAudio,
                            .notesTab = {}};
}

} // namespace qf::test
