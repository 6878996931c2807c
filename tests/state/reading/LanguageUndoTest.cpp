/*
 * Checks an offer to return to a language that lapses after thirty seconds. The clock is a
 * function reading m_now, so most tests move time by hand and call poll, which answers true when
 * it ends the offer, clears it and emits the signal. Open sheets are counted and suspend the
 * deadline; closing the last one starts a full new window.
 */
#include "state/reading/LanguageUndo.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class LanguageUndoTest : public ::testing::Test
{
protected:
    qint64 m_now = 1000;
    LanguageUndo m_undo{[this] { return m_now; }};
};

} // namespace

TEST_F(LanguageUndoTest, DropsTheOfferThirtySecondsAfterTheSwitch)
{
    QSignalSpy expired(&m_undo, &LanguageUndo::expired);
    m_undo.offer(u"en"_s);
    EXPECT_EQ(m_undo.pending(), u"en"_s);
    // 1000 + 30000. The deadline itself already counts as expired: 30999 keeps the offer, 31000
    // ends it.
    EXPECT_EQ(m_undo.deadline(), 31000);
    m_now = 30999;
    EXPECT_FALSE(m_undo.poll());
    EXPECT_EQ(m_undo.pending(), u"en"_s);
    m_now = 31000;
    EXPECT_TRUE(m_undo.poll());
    EXPECT_EQ(m_undo.pending(), std::nullopt);
    EXPECT_EQ(expired.count(), 1);
    EXPECT_FALSE(m_undo.poll());
}

TEST_F(LanguageUndoTest, ANewOfferReplacesTheOldAndRestartsTheWindow)
{
    m_undo.offer(u"en"_s);
    m_now = 20000;
    m_undo.offer(u"de"_s);
    EXPECT_EQ(m_undo.pending(), u"de"_s);
    // The first offer's deadline passes without effect; the second runs to 20000 + 30000 = 50000.
    m_now = 31000;
    EXPECT_FALSE(m_undo.poll());
    m_now = 50000;
    EXPECT_TRUE(m_undo.poll());
}

TEST_F(LanguageUndoTest, PausesWhileLanguageSheetsAreOpen)
{
    QSignalSpy expired(&m_undo, &LanguageUndo::expired);
    m_undo.offer(u"en"_s);
    m_undo.sheetOpened();
    m_undo.sheetOpened();
    m_now = 100000;
    EXPECT_FALSE(m_undo.poll());
    EXPECT_EQ(m_undo.deadline(), std::nullopt);
    m_undo.sheetClosed();
    EXPECT_EQ(m_undo.deadline(), std::nullopt); // one sheet is still open
    m_undo.sheetClosed();
    EXPECT_EQ(m_undo.deadline(), 130000); // a full new window
    // A close without a matching open must neither push the count below zero nor restart the
    // window.
    m_undo.sheetClosed();
    EXPECT_EQ(m_undo.sheets(), 0);
    m_now = 130000;
    EXPECT_TRUE(m_undo.poll());
    EXPECT_EQ(expired.count(), 1);
}

TEST_F(LanguageUndoTest, AnOfferMadeWhileASheetIsOpenWaitsForItToClose)
{
    m_undo.sheetOpened();
    m_undo.offer(u"en"_s);
    EXPECT_EQ(m_undo.deadline(), std::nullopt);
    m_now = 5000;
    m_undo.sheetClosed();
    EXPECT_EQ(m_undo.deadline(), 35000);
}

TEST_F(LanguageUndoTest, DismissingStopsTheCountdownQuietly)
{
    QSignalSpy expired(&m_undo, &LanguageUndo::expired);
    m_undo.offer(u"en"_s);
    m_undo.dismiss();
    m_now = 100000;
    EXPECT_FALSE(m_undo.poll());
    EXPECT_EQ(m_undo.pending(), std::nullopt);
    m_undo.sheetClosed(); // no sheet counted and no offer: nothing starts
    EXPECT_EQ(m_undo.deadline(), std::nullopt);
    EXPECT_EQ(expired.count(), 0);
}

TEST(LanguageUndo, ItsOwnTimerEndsTheOffer)
{
    // No clock function and a 20 ms window: the object's own timer must fire through the event
    // loop, without poll.
    LanguageUndo undo({}, nullptr, 20);
    QSignalSpy expired(&undo, &LanguageUndo::expired);
    undo.offer(u"en"_s);
    ASSERT_TRUE(expired.wait(2000));
    EXPECT_EQ(undo.pending(), std::nullopt);
}
