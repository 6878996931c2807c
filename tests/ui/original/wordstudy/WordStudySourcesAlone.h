#pragma once
// What the word study is given, built without the program: the carried core and English edition
// opened by a pack keeper, the facets it uses made from their constructors with quiet hosts over a
// user store in memory, the built-in English texts, empty audio stores and openers that record.

#include <QString>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/words/IoAudioStore.h"
#include "state/StateOptions.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/original/wordstudy/WordStudySources.h"

namespace qf::test {

class WordStudySourcesAlone : public FacetsAlone
{
public:
    // Opens the core and the English edition from the pack files in `packsDir`; `ok()` tells
    // whether both opened.
    explicit WordStudySourcesAlone(const QString& packsDir)
        : FacetsAlone(packsDir), history(*reading, quietHistoryHost()),
          packs(platform, keeper, fonts, fields, downloads, options, QString(), quietPacksHost())
    {
        history.attach(store);
    }

    bool ok() const { return keeper.lang(QStringLiteral("en")) && keeper.core(); }

    WordStudySources sources()
    {
        return WordStudySources{
            .reading = *reading,
            .history = history,
            .packs = packs,
            .tags = *tags,
            .settings = *settings,
            .databases = keeper,
            .labels = labels,
            .texts = texts,
            .fields = fields,
            .audio = WordAudioSources{.texts = texts,
                                      .clips = [this]() -> IoAudioStore& { return clips; },
                                      .readings = readings},
        };
    }

    PackFonts fonts{[](const QByteArray&) { return true; }};
    DatasetDownloads downloads;
    StateOptions options;
    EnglishTextsOnly texts;
    EditionLabels labels{keeper, quietLabelHooks()};
    History history;
    Packs packs;
    IoAudioStore clips{dir.path(QStringLiteral("root"))};
    IoReadingAudioStore readings{dir.path(QStringLiteral("root"))};
    RecordingOpeners openers;
};

} // namespace qf::test
