#pragma once
// The verse page built without the program: the carried English edition and the core opened by a
// pack keeper alone, each facet the page reads made from its constructor with a quiet host, a user
// store in memory, texts that answer with their keys and openers that record their calls.

#include <memory>

#include <QMap>
#include <QString>

#include "state/StateOptions.h"
#include "state/StateServices.h"
#include "state/packs/PackFonts.h"
#include "state/texts/EditionLabels.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/verse/VersePageScreen.h"

namespace qf {
class DatasetDownloads;
class IoReadingAudioStore;
} // namespace qf

namespace qf::test {

// Every key's text is the key itself.
class KeyTexts : public StateServices
{
public:
    QString t(const QString& key, const QMap<QString, QString>& = {}) const override { return key; }
    QString primaryLanguage() const override { return QStringLiteral("en"); }
    std::optional<QString> editionString(const QString&, const QString&) const override { return std::nullopt; }
    QString errorPlace() const override { return QStringLiteral("verse page test"); }
};

class VersePageParts : public FacetsAlone
{
public:
    // Opens the core and the English edition from the pack files in `packsDir`; `ok()` tells
    // whether both opened.
    explicit VersePageParts(const QString& packsDir);
    ~VersePageParts();

    bool ok() const;
    // The page's sources over these parts (no notes tab: that one is built over the state).
    VersePageSources sources();

    PackFonts fonts;
    KeyTexts texts;
    std::unique_ptr<EditionLabels> labels;
    std::unique_ptr<History> history;
    std::unique_ptr<DatasetDownloads> downloads;
    StateOptions options;
    std::unique_ptr<Packs> packs;
    std::unique_ptr<Bookmarks> bookmarks;
    std::unique_ptr<IoReadingAudioStore> readingAudio;
    RecordingOpeners openers;
};

} // namespace qf::test
