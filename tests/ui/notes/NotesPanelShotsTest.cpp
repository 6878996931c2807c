// Pictures of the verse page's notes with comments, the place notes page and the publish page,
// light and dark, wide and narrow, for a person to look at: written only when QF_SHOT_DIR names
// a folder.
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "NotesFixture.h"
#include "community/CommunityStore.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/notes/NoteOpeners.h"
#include "main/pages/verse/VersePageOpener.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "support/NotesAccess.h"
#include "ui/notes/PlaceNotesScreen.h"
#include "ui/notes/publish/PublishScreen.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

// Builds one comment entry of a pool. The html goes in as it stands, so a caller can pass links or
// escaped signs; with a chip text, a button that carries it follows the comment. All four texts
// are put in by one arg() call, so a percent sign with a digit inside one of them is not taken for
// a placeholder.
QString entry(const QString& hash, const QString& author, const QString& html, const QString& chip = {})
{
    return u"<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"%2\" data-lang=\"en\" data-orig=\"\">"
           u"<span class=\"ci-text\">%3</span>%4</li>"_s.arg(hash, author, html,
                                                             chip.isEmpty()
                                                                 ? QString()
                                                                 : u"<button class=\"glosa-en\" data-en=\"%1\">"
                                                                   u"EN</button>"_s.arg(chip));
}

class NotesPanelShots : public NotesFixture
{
protected:
    // Saves the whole scope as a PNG in the chosen folder. Several rounds of events run first,
    // because work done in one round can queue more for the next, and the picture should show the
    // settled layout.
    void snap(const QString& name)
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        scope->grab().save(QDir(m_folder).filePath(name + u".png"_s));
    }
    // Scrolls the shown page's scroll area so that the widget of that key is at its top.
    void scrollTo(const QString& key)
    {
        // The search stays inside the current page. When the page lacks the widget or a scroll
        // area, nothing moves and the picture is taken as the page stands.
        QWidget* top = stack->currentWidget();
        auto* target = top->findChild<QWidget*>(key);
        auto* area = top->findChild<QScrollArea*>();
        if (!target || !area)
            return;
        // Positions and the scroll range are right only after pending layout work has run.
        QCoreApplication::processEvents();
        // The position is taken relative to the scrolled content, so it does not depend on how far
        // the area is scrolled already. Eight pixels of space stay above the widget, and the
        // scroll bar holds the value within its range.
        area->verticalScrollBar()->setValue(target->mapTo(area->widget(), QPoint(0, 0)).y() - 8);
    }
    QString m_folder = qEnvironmentVariable("QF_SHOT_DIR");
    PageStack* stack = nullptr;
};

TEST_F(NotesPanelShots, VerseNotesPlaceNotesAndThePublishPage)
{
    if (m_folder.isEmpty())
        GTEST_SKIP() << "QF_SHOT_DIR is not set";
    QDir().mkpath(m_folder);
    // Three entries for the pictures: one with a link, one with escaped tags that should read as
    // plain text plus a chip, and one without an author in a second section.
    test::NotesAccess::store(state->notes())
        ->putPools(u"en"_s,
                   {{u"Bible/john/3/16#Discussion_/_Insights"_s,
                     entry(u"1111111111111111"_s, u"Ann"_s,
                           u"The whole gospel in one verse: love first, then the gift, then the promise. Compare "
                           u"<a href=\"/john/3/17\" data-kjv-range=\"3:17-3:17\">John 3:17</a> for the purpose."_s) +
                         entry(u"2222222222222222"_s, u"Bob"_s, u"&lt;b&gt;Not bold&lt;/b&gt;, as it should be."_s,
                               u"Todo el evangelio en un versículo."_s)},
                    {u"Bible/john/3/16#Notes_and_References"_s,
                     entry(u"3333333333333333"_s, QString(), u"See also Romans 5:8 and 1 John 4:9."_s)}});
    const qint64 draft = state->user()->addNote(Ref{43, 3, 16}, u"en"_s, u"Read this with Numbers 21."_s,
                                                u"Discussion_/_Insights"_s, u"verse"_s);
    // Of the two notes on the verse, the first stays a draft and this one is turned into a failed
    // one, so that one picture shows both states.
    const qint64 failed = state->user()->addNote(Ref{43, 3, 16}, u"en"_s, u"For God so loved the world."_s,
                                                 u"Discussion_/_Insights"_s, u"verse"_s);
    NoteChange change;
    change.status = NoteStatus::Failed;
    change.server = u"app.pub_offline"_s;
    state->user()->updateNote(failed, change);
    // Verse 0 with the level "chapter" places the note on the whole of John 3.
    state->user()->addNote(Ref{43, 3, 0}, u"en"_s, u"Nicodemus comes by night."_s, u"Major_Insights"_s, u"chapter"_s);
    (void)draft;
    // The test relies on the English pack holding a unit for John 3:16.
    const Unit unit = *state->databases().lang(u"en"_s)->unitAt(Ref{43, 3, 16});
    // openPlaceNotes() is given no place; the reading position set here makes it show John 3.
    state->reading().open(43, 3);
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            const QString tag = (dark ? u"dark-"_s : u"light-"_s) + QString::number(size.width());
            // Each of the four passes builds a new window, while the notes and comments in the
            // state stay, so the pictures differ only in theme and size. The tag of the last pass
            // is "dark-480".
            mount(size.width(), size.height());
            scope->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            page->setAutoFillBackground(true);
            // The stack belongs to the new context widget, so the pointer is set again after each
            // mount() and must not be used across passes.
            stack = new PageStack(new QWidget, context);
            context->setLayout(new QVBoxLayout);
            context->layout()->setContentsMargins(0, 0, 0, 0);
            context->layout()->addWidget(stack);
            openVersePage(stack->currentWidget(), *state, u"en"_s, unit);
            QCoreApplication::processEvents();
            scrollTo(u"notes-panel"_s);
            snap(u"verse-notes-"_s + tag);
            scrollTo(u"note-editor"_s);
            snap(u"verse-notes-editor-"_s + tag);
            // Back to the root page, so that the next screen opens from the same place as this one
            // did.
            stack->pop();
            openPlaceNotes(stack->currentWidget(), *state);
            snap(u"place-notes-"_s + tag);
            stack->pop();
            openPublishScreen(stack->currentWidget(), *state);
            snap(u"publish-"_s + tag);
            stack->pop();
            QCoreApplication::processEvents();
        }
    }
}

} // namespace
