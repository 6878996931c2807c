// The King James recording's credits built from their parts alone: the English test edition opened
// by a pack keeper, the built-in English texts, a reading-audio store in memory and a verse player
// over a fake slice player.

#include <memory>

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/audio/playback/AudioFocus.h"
#include "data/audio/playback/VerseAudio.h"
#include "support/audio/FakeReadingAudioStore.h"
#include "support/audio/FakeSlicePlayer.h"
#include "ui/FacetsAlone.h"
#include "ui/audio/info/KjvInfoPanel.h"
#include "ui/info/InfoTexts.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// No audio site: nothing is fetched.
VerseAudio::Options fakePlayer()
{
    VerseAudio::Options options;
    options.makePlayer = [] { return std::make_unique<test::FakeSlicePlayer>(); };
    return options;
}

class KjvInfoPanelAlone : public ::testing::Test
{
protected:
    void SetUp() override { AudioFocus::instance().resetForTests(); }
    void TearDown() override
    {
        panel.reset();
        AudioFocus::instance().resetForTests();
    }

    KjvInfoPanel& show(const QStringList& notes)
    {
        panel = std::make_unique<KjvInfoPanel>(texts, facets.keeper, store, audio, notes);
        panel->resize(480, 800);
        panel->show();
        return *panel;
    }

    test::FacetsAlone facets;
    test::EnglishTextsOnly texts;
    test::FakeReadingAudioStore store;
    VerseAudio audio{fakePlayer()};
    std::unique_ptr<KjvInfoPanel> panel;
};

TEST_F(KjvInfoPanelAlone, ShowsTheVersesRemarksInTheirSectionsAndSaysWhenTheMessageHasNoSite)
{
    show({u"app.audio_src_unsure_kjv"_s, u"js.audio_flag_timing"_s});
    for (const QString& label : {u"ours"_s, u"reader"_s, u"timing"_s, u"recording"_s, u"voice"_s})
        EXPECT_TRUE(panel->findChild<QWidget*>(u"kjv-info-app.audio_src_label_"_s + label)) << label.toStdString();
    // A remark stands in its own section, and only the remarks given.
    QWidget* reader = panel->findChild<QWidget*>(u"kjv-info-app.audio_src_label_reader"_s);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->findChild<QLabel*>(u"kjv-info-verse-app.audio_src_unsure_kjv"_s));
    EXPECT_TRUE(panel->findChild<QLabel*>(u"kjv-info-verse-js.audio_flag_timing"_s));
    EXPECT_FALSE(panel->findChild<QLabel*>(u"kjv-info-verse-js.audio_flag_announce"_s));

    // With no site and no message on the device the press says so under the button.
    auto* line = panel->findChild<QLabel*>(u"publisher-message-line-kjv"_s);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisible());
    auto* button = panel->findChild<QToolButton*>(u"publisher-message-kjv"_s);
    ASSERT_TRUE(button);
    button->click();
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), texts.t(u"app.no_audio_site"_s));
}

} // namespace
} // namespace qf
