// Pictures of the feedback sheet, the removal sheet and a waiting message, light and dark, wide
// and narrow, for a person to look at: written only when QF_SHOT_DIR names a folder.
#include <QDir>

#include "NotesFixture.h"
#include "community/Community.h"
#include "community/PageParser.h"
#include "main/pages/notes/NoteOpeners.h"
#include "state/notes/Notes.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/publish/WaitingMessage.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class NotesShots : public NotesFixture
{
protected:
    void snap(const QString& name)
    {
        QCoreApplication::processEvents();
        scope->grab().save(QDir(m_folder).filePath(name + u".png"_s));
    }
    QString m_folder = qEnvironmentVariable("QF_SHOT_DIR");
};

TEST_F(NotesShots, SheetsAndTheWaitingMessage)
{
    // Skipping here, before any window is mounted, keeps ordinary runs from doing the work.
    if (m_folder.isEmpty())
        GTEST_SKIP() << "QF_SHOT_DIR is not set";
    QDir().mkpath(m_folder);
    // The server refuses each feedback post with 503, so the message cannot be delivered and the
    // waiting message with its "send now" button comes up.
    server.route(u"/_fb"_s, 503, {});
    state->reading().open(43, 3);
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            const QString tag = (dark ? u"dark-"_s : u"light-"_s) + QString::number(size.width());
            // Each pass gets a new window and a new messenger, so no sheet or message from the
            // pass before shows in its pictures.
            mount(size.width(), size.height());
            scope->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            page->setAutoFillBackground(true);
            openFeedback(context, *state, state->reading().locationCode());
            // The sheet may need some turns of the event loop to appear, and find() would fail the
            // test if asked too early.
            ASSERT_TRUE(waitUntil([&] { return shown(u"note-text"_s); }));
            QTest::keyClicks(find<CappedTextEdit>(u"note-text"_s), u"The heading of this chapter is cut off."_s);
            snap(u"feedback-"_s + tag);
            click(u"note-send"_s);
            ASSERT_TRUE(waitUntil([&] { return shown(u"waiting-send-now"_s); }));
            snap(u"waiting-"_s + tag);
            // The waiting message is put away, so that it does not cover part of the removal sheet
            // in the next picture.
            messenger->dismiss();
            Comment comment;
            comment.hash = u"0123456789abcdef"_s;
            comment.who = u"ab12"_s;
            // The sheet is opened for a made-up comment; no pool in this test has to hold it.
            removeCommentSheet(context, *state, comment, u"Bible/john/3/16#Notes_and_References"_s, u"en"_s, {});
            ASSERT_TRUE(waitUntil([&] { return shown(u"remove-here"_s); }));
            snap(u"remove-"_s + tag);
            // Closed while the page that hosts it still exists, as the next mount() replaces that
            // page.
            closeLowerSheet();
            QCoreApplication::processEvents();
        }
    }
}

} // namespace
