// Pictures of the comments page with its chips, the moderation messages and the signature IDs
// page, light and dark, wide and narrow, for a person to look at: written only when QF_SHOT_DIR
// names a folder.
#include <QDir>
#include <QVBoxLayout>

#include "NotesFixture.h"
#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/MessageBox.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteSourcesOpener.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/NotesAccess.h"
#include "ui/notes/comments/CommentsScreen.h"
#include "ui/notes/publish/SignatureIdsScreen.h"
#include "ui/shell/Theme.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// Builds one comment as a list item. The six values go into a single arg() call, which fills the
// places in one pass, so a "%1" inside a comment's text is left alone. Nothing is escaped here, so
// the text must already be fit for HTML.
QString entry(const QString& hash, const QString& author, const QString& lang, const QString& who, const QString& at,
              const QString& text)
{
    return u"<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"%2\" data-lang=\"%3\" data-who=\"%4\""
           u" data-at=\"%5\"><span class=\"ci-text\">%6</span></li>"_s.arg(hash, author, lang, who, at, text);
}

class CommunityShots : public NotesFixture
{
protected:
    void snap(const QString& name)
    {
        // Runs the event loop for a moment so that layout and painting settle before the picture
        // is taken.
        QTest::qWait(50);
        scope->grab().save(QDir(m_folder).filePath(name + u".png"_s));
    }
    template <typename T> T* place(T* widget)
    {
        // The layout is made the first time and used again for the next screen. A deleted widget
        // leaves its layout by itself, so the tests only have to delete the old screen before
        // placing another.
        if (!context->layout())
            new QVBoxLayout(context);
        context->layout()->setContentsMargins(0, 0, 0, 0);
        context->layout()->addWidget(widget);
        widget->show();
        return widget;
    }
    // Read when the fixture is built. An unset variable gives an empty string, and the test skips
    // on that.
    QString m_folder = qEnvironmentVariable("QF_SHOT_DIR");
};

TEST_F(CommunityShots, CommentsMessagesAndSignatureIds)
{
    if (m_folder.isEmpty())
        GTEST_SKIP() << "QF_SHOT_DIR is not set";
    QDir().mkpath(m_folder);
    CommunityStore& store = *test::NotesAccess::store(state->notes());
    // The entries cover different shapes of a comment: two in one pool, one of them in Spanish
    // within the English pools, one without an author name, and one without "who" and time.
    store.putPools(
        u"en"_s, {{u"Bible/john/3/16#Discussion_/_Insights"_s,
                   entry(u"1111111111111111"_s, u"Ann"_s, u"en"_s, u"ann123456"_s, u"2026-12-02T08:05:00Z"_s,
                         u"The whole gospel in one verse: the giving comes before the believing."_s) +
                       entry(u"2222222222222222"_s, u"Bob"_s, u"es"_s, u"bob987"_s, u"2026-12-01T20:00:00Z"_s,
                             u"Porque de tal manera amó Dios al mundo, que ha dado a su Hijo unigénito."_s)},
                  {u"Bible/john/3#Major_Insights"_s,
                   entry(u"3333333333333333"_s, {}, u"en"_s, u"carol"_s, u"2026-12-02T07:00:00Z"_s,
                         u"Nicodemus comes by night and leaves with more questions than he brought."_s)},
                  {u"Bible/genesis/1#Major_Insights"_s,
                   entry(u"4444444444444444"_s, u"Dan"_s, u"en"_s, {}, {}, u"Order out of the deep, day by day."_s)}});
    // The answer comes through a callback, so the test waits for it before it makes signature IDs.
    std::optional<bool> open;
    state->notes().unlockKeys([&](const Status& status) { open = status.isOk(); });
    ASSERT_TRUE(waitUntil([&] { return open.has_value(); }));
    state->notes().newSignatureId();
    state->notes().newSignatureId();
    // Two IDs exist by now and only the last one gets a new name, so the pictures show a renamed
    // ID beside one left as it was made.
    state->notes().renameSignatureId(store.authorIds().last().id, u"Laptop"_s);
    // One message says kept and the other removed with a reason. Their times differ in form as
    // well: one has a time of day, the other is a bare date.
    MessageBox(*state->user())
        .keep(parseMessages(
            R"({"messages":[{"id":"m1","at":"2026-12-02T08:00:00Z","kind":"note","page":"john/3/16","about":"The whole gospel in one verse","decision":"kept"},)"
            R"({"id":"m2","at":"2026-12-01","kind":"request","page":"genesis/1","decision":"removed","reason":"It repeats another note."}]})"));
    state->user()->addNote(Ref{43, 3, 16}, u"en"_s, u"Read this beside Numbers 21 and the serpent lifted up."_s,
                           u"Discussion_/_Insights"_s, u"verse"_s);
    // Verse 0 goes with the "chapter" scope, where the note above names verse 16 and has the scope
    // "verse".
    state->user()->addNote(Ref{1, 1, 0}, u"en"_s, u"Count the days and what each one separates."_s, u"Major_Insights"_s,
                           u"chapter"_s);
    state->settings().setSwitch(Setting::OfflineMode, true);
    // Two themes times two widths make four rounds with four pictures each, so 16 files, with
    // names such as "comments-dark-480.png".
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            const QString tag = (dark ? u"dark-"_s : u"light-"_s) + QString::number(size.width());
            // Each round mounts anew at its own size, and the palette is set before the screens
            // are built so that they start out in the right colours.
            mount(size.width(), size.height());
            scope->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            // A plain widget does not paint its own background unless told to, and without it the
            // palette's window colour could be missing from the picture.
            page->setAutoFillBackground(true);
            auto* comments = place(new CommentsScreen(noteSourcesOf(*state), context));
            snap(u"comments-"_s + tag);
            click(u"comments-chip-messages"_s);
            ASSERT_TRUE(waitUntil([&] { return shown(u"msg-m1"_s); }));
            snap(u"messages-"_s + tag);
            // The chips work as switches: a second click on messages turns them off again before
            // drafts is turned on, so the two views do not mix.
            click(u"comments-chip-messages"_s);
            click(u"comments-chip-drafts"_s);
            snap(u"drafts-"_s + tag);
            click(u"comments-chip-drafts"_s);
            // Deleted by hand so that the signature page has the layout to itself in the next
            // picture.
            delete comments;
            auto* ids = place(new SignatureIdsScreen(noteSourcesOf(*state), {}, context));
            ids->rebuild();
            snap(u"sig-ids-"_s + tag);
            delete ids;
        }
    }
}

} // namespace
