#pragma once
// The reading screen over the carried packs the build made (King James, Reina-Valera, the core),
// on a fresh data root, shown at a fixed size. Tests that need the packs skip without them.

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace qf {

class AppState;
class ReaderScreen;
class VerseAudio;

namespace test {

class ReaderFixture : public ::testing::Test
{
protected:
    ReaderFixture();
    // Out of line: the state and scope are only declared here.
    ~ReaderFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Starts the state on the packs; false (and the test should skip) without them.
    // `addPacks` may put more packs into the datasets folder first.
    [[nodiscard]] bool start(const std::function<void(const QString& datasets)>& addPacks = {});
    // The screen at that size, rebuilt and settled.
    ReaderScreen& show(int width, int height);
    // Runs the queued work of the screen (a few turns of the event loop).
    void drain();
    [[nodiscard]] bool waitFor(const std::function<bool()>& condition, int ms = 3000);
    // One wheel notch down (positive) or up, delivered to the list.
    void wheel(int notches = 1);
    // Saves a picture of the screen when QF_SCREENSHOTS names a folder.
    void shoot(const QString& name);

    // The verse player the screen reads aloud with; set before show().
    void useAudio(VerseAudio* audio) { m_audio = audio; }

    AppState& state() { return *m_state; }
    ReaderScreen& screen() { return *m_screen; }

private:
    TempDir m_dir;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<QWidget> m_scope;
    ReaderScreen* m_screen = nullptr;
    VerseAudio* m_audio = nullptr;
};

} // namespace test
} // namespace qf
