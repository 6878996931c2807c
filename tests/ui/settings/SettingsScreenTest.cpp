/*
 * Runs the settings page over a started application state and checks what a reader sees, what is
 * stored and what is said. The fixture puts the page in a shown window beside a messenger and
 * finds widgets by their object names. Tests act through clicks, keys and a prepared file picker,
 * then compare the widgets with the state and the user store. Presets and extra packs have to be
 * in place before the state starts, so tests that need them start it themselves before mounting.
 * Results that may come later, such as dialogs and messages, are waited for.
 */
#include "ui/settings/SettingsScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "community/Community.h"
#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "main/pages/settings/SettingsNeighbours.h"
#include "platform/net/RequestList.h"
#include "state/AppStateFixture.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"
#include "support/EventDrain.h"
#include "support/FakeFilePicker.h"
#include "support/LangFixtures.h"
#include "support/NotesAccess.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"
#include "ui/settings/BackupActions.h"
#include "ui/settings/SettingsLinkRow.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/FindBox.h"
#include "ui/tags/TagSetsScreen.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The screen and messenger pointers borrow from host's tree of children, so they are valid just as
// long as host is. Calling state() or user() needs a started state, which mount() provides if the
// test has not.
class SettingsScreenTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        // A failed ASSERT inside a called function leaves that function alone; this wrapper passes
        // the failure on and ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
    }

    void TearDown() override
    {
        // The page reads from the state, so its widgets have to be gone before the base class
        // tears its own parts down.
        host.reset();
        AppStateWiring::TearDown();
    }

    SettingsScreen& mount(QSize size = {1280, 800})
    {
        // Keeps a state the test has already started, with its presets and packs, and starts a
        // plain one otherwise.
        AppState& state = m_state ? *m_state : start(false);
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new SettingsScreen(settingsScreenSources(state, picker), {}, host.get());
        layout->addWidget(screen);
        messenger = new Messenger(host.get());
        host->resize(size);
        host->show();
        QApplication::setActiveWindow(host.get());
        // Focus checks and key shortcuts need an active window. This is an EXPECT because the
        // ASSERT macros return without a value, which a function returning a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        return *screen;
    }

    // An unknown key records a failure and gives null, but the test runs on; a caller that must
    // stop there adds its own ASSERT_NE.
    template <class T> T* find(const QString& key)
    {
        T* found = host->findChild<T*>(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    // Asks whether the widget would be visible with host shown, so a row scrolled out of sight
    // still counts. A missing widget and a hidden one both give false, which suits rows that may
    // be either removed or hidden.
    bool shown(const QString& key)
    {
        QWidget* widget = host->findChild<QWidget*>(key);
        return widget && widget->isVisibleTo(host.get());
    }
    void type(const QString& text)
    {
        FindBox* box = screen->searchBox();
        box->setFocus();
        // With the old text selected, the first key replaces it, so a test can type one search
        // after another without clearing the box.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // The dialog the page opened, found by its key.
    template <class T = QDialog> T* dialog(const QString& key)
    {
        T* found = nullptr;
        // Looks the dialog up again on each pass, because it may be made some time after the
        // click, and one that exists but is not visible yet does not count. After five seconds the
        // failure is recorded and the last find, possibly null, is returned, so callers check it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                found = host->findChild<T*>(key);
                return found && found->isVisible();
            },
            5000))
            << key.toStdString();
        return found;
    }
    // The ASSERT ends this helper and not the test that called it. click() also works on a button
    // that is scrolled out of view, though not on a disabled one.
    void clickButton(const QString& key)
    {
        auto* button = host->findChild<QAbstractButton*>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
    }
    // Polls, since a message may follow work that ends after the click. The text has to match
    // exactly, so a test that expects the same message twice must dismiss the first one.
    [[nodiscard]] bool said(const QString& text)
    {
        return waitFor([&] { return messenger->text() == text; }, 5000);
    }
    AppState& state() { return *m_state; }
    UserStore& user() { return *m_state->user(); }

    FakeFilePicker picker;
    std::unique_ptr<QWidget> host;
    SettingsScreen* screen = nullptr;
    Messenger* messenger = nullptr;
};

TEST_F(SettingsScreenTest, TheEmptySearchShowsEverySectionWithTheInternalOneClosed)
{
    mount();
    for (const QString& id : SettingsScreen::sectionIds())
        EXPECT_TRUE(shown(u"settings-section-"_s + id)) << id.toStdString();
    for (const QString& key : {u"settings-help"_s, u"settings-note"_s, u"settings-check-update"_s,
                               u"text-size-slider"_s, u"theme-choice"_s, u"offline-mode"_s, u"settings-export"_s})
        EXPECT_TRUE(shown(key)) << key.toStdString();
    EXPECT_FALSE(shown(u"settings-none"_s));
    EXPECT_FALSE(shown(u"settings-data-source"_s)) << "the internal section starts closed";
    EXPECT_FALSE(shown(u"settings-reset"_s));
    // One readable language: one row that takes no tap.
    EXPECT_TRUE(shown(u"reading-en"_s));
    // The rows that lead elsewhere carry their icon before the title.
    for (const QString& key :
         {u"settings-signature-ids"_s, u"settings-export"_s, u"settings-credits"_s, u"settings-section-internal"_s}) {
        auto* row = find<SettingsLinkRow>(key);
        ASSERT_NE(row, nullptr);
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        // An icon counts when a visible label holds a picture and starts less than 40 pixels from
        // the left edge of its parent; a picture at the far end of the row would not do.
        const bool leads = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->isVisibleTo(label->window()) && !label->pixmap().isNull() && label->x() < 40;
        });
        EXPECT_TRUE(leads) << key.toStdString();
    }
    for (const QString& key : {u"about-copy"_s, u"about-whats-new"_s, u"settings-reset"_s})
        EXPECT_FALSE(find<QPushButton>(key)->icon().isNull()) << key.toStdString();
}

// The reader's text size reaches the window after the page was made: headings stay larger and
// the small lines under the rows smaller than the rows, all growing with it.
TEST_F(SettingsScreenTest, HeadingsAndSmallLinesGrowWithTheTextSize)
{
    mount();
    QFont larger = host->font();
    larger.setPointSizeF(20);
    host->setFont(larger);
    const auto points = [&](const QString& key) { return find<QWidget>(key)->font().pointSizeF(); };
    // With the window at 20 points the heading comes out at 25, which is 1.25 times, and the small
    // lines at 18, which is 0.9 times. The tolerance takes up rounding in the font sizes.
    EXPECT_NEAR(points(u"settings-section-text"_s), 25, 0.01);
    EXPECT_NEAR(points(u"about-lines"_s), 18, 0.01);
    EXPECT_NEAR(points(u"update-daily-sub"_s), 18, 0.01);
}

TEST_F(SettingsScreenTest, TypingNarrowsTheListAndEscClearsIt)
{
    mount();
    // The pieces stand the other way round from the row's title and still find it. A section's
    // heading stays while a row under it matches and goes when none does, as the language section
    // shows.
    type(u"size text"_s);
    EXPECT_TRUE(shown(u"text-size-slider"_s));
    EXPECT_TRUE(shown(u"settings-section-text"_s));
    EXPECT_FALSE(shown(u"theme-choice"_s));
    EXPECT_FALSE(shown(u"settings-section-language"_s));
    EXPECT_FALSE(shown(u"settings-help"_s)) << "the help buttons show only with an empty box";
    EXPECT_FALSE(shown(u"settings-check-update"_s));
    EXPECT_TRUE(screen->searchBox()->hasFocus()) << "narrowing never takes the caret from the box";

    type(u"zzzz"_s);
    EXPECT_TRUE(shown(u"settings-none"_s));
    EXPECT_EQ(find<QLabel>(u"settings-none"_s)->text(), u"No setting matches."_s);
    EXPECT_FALSE(shown(u"settings-section-text"_s));

    // A section's title shows the whole section.
    type(u"Backup"_s);
    for (const QString& key : {u"settings-export"_s, u"settings-import"_s, u"settings-tagsets"_s})
        EXPECT_TRUE(shown(key)) << key.toStdString();

    // Escape has to empty the box and also bring back the full list, including the help button
    // that a search hides.
    QTest::keyClick(screen->searchBox(), Qt::Key_Escape);
    EXPECT_TRUE(screen->searchBox()->text().isEmpty());
    EXPECT_TRUE(shown(u"theme-choice"_s));
    EXPECT_TRUE(shown(u"settings-help"_s));
}

TEST_F(SettingsScreenTest, SearchingOpensTheInternalSectionAndItsHeaderTakesNoTap)
{
    mount();
    // The box asks for nothing but is not empty, so the page counts as searched: the internal rows
    // open without a stored choice, and the help button goes.
    type(u"   "_s);
    EXPECT_TRUE(shown(u"settings-data-source"_s)) << "spaces only match every row, the internal ones too";
    EXPECT_TRUE(shown(u"theme-choice"_s));
    EXPECT_FALSE(shown(u"settings-help"_s));
    QTest::mouseClick(find<QWidget>(u"settings-section-internal"_s), Qt::LeftButton);
    // The search is what holds the section open here, so a tap on its header must not store a
    // choice. An absent value shows that the key was not written at all, not even as closed.
    EXPECT_EQ(user().setting(u"settings_advanced"_s), std::nullopt);

    type(u"internal settings"_s);
    for (const QString& key :
         {u"settings-data-source"_s, u"settings-pub-site"_s, u"keep-langs-open"_s, u"settings-reset"_s})
        EXPECT_TRUE(shown(key)) << key.toStdString();
    EXPECT_FALSE(shown(u"theme-choice"_s));
}

TEST_F(SettingsScreenTest, TheInternalHeaderStoresOpenThenClosed)
{
    mount();
    auto* header = find<SettingsLinkRow>(u"settings-section-internal"_s);
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(user().setting(u"settings_advanced"_s), u"open"_s);
    EXPECT_TRUE(shown(u"settings-reset"_s));
    // The same pointer is clicked again, so opening the section must not replace its header row.
    // Closing stores the word "closed" instead of removing the key.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(user().setting(u"settings_advanced"_s), u"closed"_s);
    EXPECT_FALSE(shown(u"settings-reset"_s));
}

TEST_F(SettingsScreenTest, KeysFocusTheBoxAndLeaveItForTheList)
{
    mount();
    host->activateWindow();
    // Focus starts on a switch outside the box, so Ctrl+F has to move it there.
    find<QCheckBox>(u"offline-mode"_s)->setFocus();
    QTest::keyClick(find<QCheckBox>(u"offline-mode"_s), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(screen->searchBox()->hasFocus());
    QTest::keyClick(screen->searchBox(), Qt::Key_Down);
    EXPECT_FALSE(screen->searchBox()->hasFocus());
    // Down may land on any widget of the page; the test asks only that the focus stays inside the
    // screen and does not get lost.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(screen->isAncestorOf(focused));

    // Space toggles a switch; arrows move the text size by tenths.
    auto* prose = find<QCheckBox>(u"paragraph-mode"_s);
    prose->setFocus();
    QTest::keyClick(prose, Qt::Key_Space);
    EXPECT_TRUE(state().prose());
    auto* slider = find<QSlider>(u"text-size-slider"_s);
    slider->setFocus();
    // The slider counts tenths: one step to the right makes its value 11, which is a scale of 1.1,
    // stored as text with two decimals.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(state().textScale(), 1.1);
    EXPECT_EQ(user().setting(u"text_scale"_s), u"1.10"_s);
    EXPECT_EQ(slider->value(), 11);

    // The wheel that scrolls the page past the slider leaves the text size alone.
    const auto wheel = [](QWidget* target) {
        // A delta of -120 is one notch of an ordinary wheel, turned down. The event is sent
        // straight to the slider, so the slider has to decide by its own focus whether to take it.
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    prose->setFocus();
    wheel(slider);
    EXPECT_DOUBLE_EQ(state().textScale(), 1.1);
    slider->setFocus();
    wheel(slider);
    // The focused slider goes one step back, from 11 to 10, which is a scale of 1.0.
    EXPECT_DOUBLE_EQ(state().textScale(), 1.0) << "a focused slider takes the wheel";
}

TEST_F(SettingsScreenTest, SwitchesAndChoicesStoreThroughTheState)
{
    mount();
    auto* theme = find<QWidget>(u"theme-choice"_s);
    QToolButton* night = nullptr;
    // The button is picked by its label, so this needs the page in English.
    for (QToolButton* button : theme->findChildren<QToolButton*>())
        if (button->text() == u"Night"_s)
            night = button;
    ASSERT_NE(night, nullptr);
    night->click();
    EXPECT_EQ(state().themeMode(), ThemeMode::Dark);
    EXPECT_EQ(user().setting(u"theme"_s), u"dark"_s);

    find<QCheckBox>(u"heat-map"_s)->click();
    EXPECT_FALSE(state().heatMap());
    EXPECT_FALSE(shown(u"settings-heat-recount"_s)) << "the recount row goes with the heat map";
    type(u"count"_s);
    EXPECT_TRUE(shown(u"settings-heat-recount"_s)) << "but a search finds it";

    // Offline on: turning the daily check on then sends nothing.
    find<QCheckBox>(u"check-on-start"_s)->click();
    // The check is on at first, so that click turned it off. It has to be off here for the later
    // click to turn it on, which is the moment that could send a request.
    ASSERT_FALSE(state().checkOnStart());
    // The list is shared by the whole process and may hold requests from earlier steps; emptying
    // it makes the last check speak just for what follows.
    RequestList::instance().resetForTests();
    find<QCheckBox>(u"offline-mode"_s)->click();
    EXPECT_TRUE(state().offline());
    find<QCheckBox>(u"check-on-start"_s)->click();
    EXPECT_TRUE(state().checkOnStart());
    // Gives a request that was queued for later its chance to be listed before the list is
    // expected to be empty.
    test::drainEvents();
    EXPECT_TRUE(RequestList::instance().lines().isEmpty());
}

TEST_F(SettingsScreenTest, PublishingByItselfIsTurnedOnOnlyAfterItIsConfirmed)
{
    mount();
    auto* box = find<QCheckBox>(u"auto-publish-notes"_s);
    ASSERT_NE(box, nullptr);
    // A check box ticks itself when clicked, so the page has to take the tick back while the
    // question is open. The click also has to return with the dialog still showing, or the test
    // could not answer it.
    box->click();
    QDialog* ask = dialog(u"auto-publish-confirm"_s);
    ASSERT_NE(ask, nullptr);
    EXPECT_FALSE(state().notes().autoPublishNotes()) << "nothing is stored before the answer";
    EXPECT_FALSE(box->isChecked());
    clickButton(u"auto-publish-yes"_s);
    EXPECT_TRUE(waitFor([&] { return state().notes().autoPublishNotes(); }, 5000));
}

TEST_F(SettingsScreenTest, TheTagSetsRowOpensItsPageOverTheFilePicker)
{
    AppState& state = start(false);
    host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    // Built by hand instead of through mount(), because the tag sets open as a page on a PageStack
    // and mount() puts the screen straight into a layout. The screen starts without a parent and
    // is handed to the stack.
    screen = new SettingsScreen(settingsScreenSources(state, picker));
    layout->addWidget(new PageStack(screen, host.get()));
    messenger = new Messenger(host.get());
    host->resize(1280, 800);
    host->show();
    QTest::mouseClick(find<QWidget>(u"settings-tagsets"_s), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return host->findChild<QWidget*>(u"tagsets-page"_s) != nullptr; }, 5000));
    clickButton(u"tagset-import"_s);
    ASSERT_TRUE(waitFor([&] { return picker.opens.size() == 1; }, 5000)) << "the page reads files through the picker";
    // The size limit goes along with the request, so the picker knows it before a file is chosen.
    EXPECT_EQ(picker.opens.first().maxBytes, kTagSetMaxBytes);
}

TEST_F(SettingsScreenTest, RowsComeAndGoWithWhatTheyShow)
{
    mount();
    EXPECT_FALSE(shown(u"settings-publish"_s)) << "no verse note yet";
    EXPECT_FALSE(shown(u"settings-show-hidden"_s)) << "nothing hidden";
    EXPECT_FALSE(shown(u"char-forms"_s)) << "no Chinese edition";
    // This build names no maker's site or contact address.
    for (const QString& key : {u"settings-privacy-page"_s, u"settings-contact"_s, u"settings-download-page"_s})
        EXPECT_FALSE(shown(key)) << key.toStdString();

    // The rows are written straight into the store, behind the back of the state, which therefore
    // tells nobody. The two signals sent by hand below make the page read the store again.
    user().addNote(Ref{43, 3, 16}, u"en"_s, u"A note"_s, QString(), u"verse"_s);
    // The hidden comments are kept as a JSON list of ids; its two entries give the "(2)" in the
    // button's text, and showing them again leaves an empty list.
    user().setSetting(u"hidden_comments"_s, u"[\"a\",\"b\"]"_s);
    Q_EMIT state().notes().notesChanged();
    Q_EMIT state().notes().commentsChanged();
    EXPECT_TRUE(shown(u"settings-publish"_s));
    EXPECT_EQ(find<QLabel>(u"settings-publish-count"_s)->text(), u"Saved notes (1)"_s);
    ASSERT_TRUE(shown(u"settings-show-hidden"_s));
    EXPECT_TRUE(find<QPushButton>(u"settings-show-hidden"_s)->text().contains(u"(2)"_s));
    find<QPushButton>(u"settings-show-hidden"_s)->click();
    EXPECT_FALSE(shown(u"settings-show-hidden"_s));
    EXPECT_EQ(user().setting(u"hidden_comments"_s), u"[]"_s);
}

TEST_F(SettingsScreenTest, TheChineseEditionBringsTheFormsChoiceAndItsSample)
{
    // The pack is built in a scratch folder and installed by its bytes before the state starts, so
    // that the state finds it there. The preset asks for languages to be kept open, and the sample
    // needs the edition's tables.
    QFile file(test::buildChineseEdition(m_scratch.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    install(u"lang_zh.sqlite"_s, file.readAll());
    preset({{u"keep_langs_open"_s, u"on"_s}});
    start(false);
    mount();
    // The choice and its sample may appear some time after the page is mounted, so both are waited
    // for before the texts are read.
    ASSERT_TRUE(waitFor([&] { return shown(u"char-forms"_s); }));
    ASSERT_TRUE(waitFor([&] { return shown(u"char-forms-sample-text-simp"_s); }));
    EXPECT_EQ(find<QLabel>(u"char-forms-sample-text-print"_s)->text(), u"神愛世人"_s);
    EXPECT_EQ(find<QLabel>(u"char-forms-sample-text-simp"_s)->text(), u"神爱世人"_s);
    // Two languages: a heading and a radio row each; the primary's takes no tap.
    EXPECT_TRUE(shown(u"reading-en"_s));
    EXPECT_TRUE(shown(u"reading-zh"_s));
    // Counted once the sample is on show, so any rise afterwards comes from the rebuild that the
    // new choice causes. Bold type marks the form chosen.
    const int searched = screen->samples().searches();
    state().settings().setCharForms(CharForms::Simp);
    EXPECT_TRUE(find<QLabel>(u"char-forms-sample-text-simp"_s)->font().bold());
    EXPECT_EQ(screen->samples().searches(), searched) << "a rebuild reads the kept sample";
}

TEST_F(SettingsScreenTest, ResetRemovesExactlyTheInternalKeys)
{
    preset({{u"keep_langs_open"_s, u"on"_s}, {u"theme"_s, u"dark"_s}, {u"settings_advanced"_s, u"open"_s}});
    start(false);
    mount();
    // Taken after mounting, with the data address and the site already stored; the two checks
    // below make sure that their absence after the reset means something.
    const QMap<QString, QString> before = user().allSettings();
    ASSERT_TRUE(before.contains(u"data_base"_s));
    ASSERT_TRUE(before.contains(u"community_site"_s));
    clickButton(u"settings-reset"_s);
    auto* box = dialog<QMessageBox>(u"settings-reset-dialog"_s);
    ASSERT_NE(box, nullptr);
    find<QPushButton>(u"settings-reset-yes"_s)->click();
    EXPECT_TRUE(said(state().t(u"app.reset_done"_s)));
    QMap<QString, QString> after = user().allSettings();
    for (const QString& key : {u"keep_langs_open"_s, u"data_base"_s, u"community_site"_s})
        EXPECT_FALSE(after.contains(key)) << key.toStdString();
    // Taking the rows out of the store is not enough: the running state has to fall back too, to
    // the default library address and the default community site.
    EXPECT_FALSE(state().keepLangsOpen());
    EXPECT_EQ(state().library()->base(), Library::siteBase(Library::defaultBase()));
    EXPECT_EQ(test::NotesAccess::community(state().notes())->site(), Community::defaultSite());
    QMap<QString, QString> rest = before;
    for (const QString& key : {u"keep_langs_open"_s, u"data_base"_s, u"community_site"_s})
        rest.remove(key);
    // Turning keeping off stored "off" before the row went; nothing else changed.
    after.remove(u"keep_langs_open"_s);
    // Each key outside the internal ones must still hold its earlier value, among them the dark
    // theme and the open section from the presets.
    for (auto it = rest.begin(); it != rest.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(SettingsScreenTest, TheAddressDialogsStoreOnlyUsableAddresses)
{
    preset({{u"settings_advanced"_s, u"open"_s}});
    start(false);
    mount();
    const QString siteBefore = test::NotesAccess::community(state().notes())->site();
    struct Case
    {
        const char* name;
        QString row;
        QString typed;
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {"a plain http site", u"settings-pub-site"_s, u"http://notes.example.org"_s, std::nullopt},
        {"blank", u"settings-pub-site"_s, u"   "_s, std::nullopt},
        {"slashes cut", u"settings-pub-site"_s, u" https://notes.example.org/// "_s, u"https://notes.example.org"_s},
        {"a folder as data", u"settings-data-source"_s, u"  file:///srv/packs  "_s, u"file:///srv/packs"_s},
        {"no address", u"settings-data-source"_s, u"packs please"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pubSite = c.row == u"settings-pub-site"_s;
        // Read afresh for each case, since an earlier case may have changed the address. The site
        // is held by the community part and the data address by the library, so each row is
        // checked against the part that uses it.
        const QString before =
            pubSite ? test::NotesAccess::community(state().notes())->site() : state().library()->base();
        QTest::mouseClick(find<QWidget>(c.row), Qt::LeftButton);
        QDialog* ask = dialog(u"text-box-dialog"_s);
        ASSERT_NE(ask, nullptr);
        auto* field = ask->findChild<QLineEdit*>(u"ask-text-field"_s);
        ASSERT_NE(field, nullptr);
        // The dialog may get its final width only after some events, so the width is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->width() >= 400; }, 2000)) << "room for a whole address";
        EXPECT_EQ(field->text(), before) << "the field starts with the current address";
        field->setText(c.typed);
        ask->findChild<QPushButton*>(u"ask-text-ok"_s)->click();
        test::drainEvents();
        const QString after =
            pubSite ? test::NotesAccess::community(state().notes())->site() : state().library()->base();
        // A refused or blank entry leaves the address in use as it was; an accepted one is in use
        // at once, besides being stored.
        EXPECT_EQ(after, c.stored.value_or(before));
        if (c.stored) {
            EXPECT_EQ(user().setting(pubSite ? u"community_site"_s : u"data_base"_s), c.stored);
        } else if (!c.typed.trimmed().isEmpty()) {
            // Just a refused entry brings a message; a blank one counts as no answer, so no
            // message is expected for it.
            EXPECT_EQ(messenger->text(), state().t(pubSite ? u"app.pub_site_bad"_s : u"app.data_source_bad"_s));
        }
    }
    EXPECT_NE(test::NotesAccess::community(state().notes())->site(), siteBefore);
}

TEST_F(SettingsScreenTest, TheNameIsStoredCleanWhileTheFieldKeepsItsText)
{
    mount();
    auto* field = find<QLineEdit>(u"settings-your-name"_s);
    field->setFocus();
    // Typed as an input method commits it (the marks have no keys).
    QInputMethodEvent typed;
    // U+200B is a zero-width space and U+202E turns the writing direction. Both are dropped
    // together with the outer spaces, so the stored name is "Anne".
    typed.setCommitString(u" Ann\u200B\u202Ee "_s);
    QApplication::sendEvent(field, &typed);
    EXPECT_EQ(test::NotesAccess::community(state().notes())->author(), u"Anne"_s);
    // Cleaning the field itself during typing would swallow the space before a second name as soon
    // as it was typed, so only the stored copy is cleaned.
    EXPECT_EQ(field->text(), u" Ann\u200B\u202Ee "_s);
}

TEST_F(SettingsScreenTest, SavingOffersTheBackupUnderItsUtcName)
{
    mount();
    // The picker's answer has three forms, tried in turn here: a path means saved, an empty
    // optional means cancelled, and a failure means the file could not be written.
    picker.saveAnswer = std::optional<QString>(u"/home/me/x.qfbackup"_s);
    QTest::mouseClick(find<QWidget>(u"settings-export"_s), Qt::LeftButton);
    EXPECT_TRUE(said(u"Saved."_s));
    ASSERT_EQ(picker.saves.size(), 1);
    EXPECT_EQ(picker.saves[0].name, backupFileName(now));
    EXPECT_TRUE(picker.saves[0].bytes.contains("quillfold-user-1"));

    // Cancelled: nothing is said.
    messenger->dismiss();
    picker.saveAnswer = std::optional<QString>();
    QTest::mouseClick(find<QWidget>(u"settings-export"_s), Qt::LeftButton);
    // Lets a late message come through, so that the empty text proves the cancelled save said
    // nothing.
    test::drainEvents();
    EXPECT_TRUE(messenger->text().isEmpty());

    // Refused: said so, and copying is a choice of its own.
    QApplication::clipboard()->setText(u"before"_s);
    picker.saveAnswer = Result<std::optional<QString>>::failure(ErrorKind::Io, u"app.save_failed"_s, u"denied"_s);
    QTest::mouseClick(find<QWidget>(u"settings-export"_s), Qt::LeftButton);
    EXPECT_TRUE(said(state().t(u"app.save_failed"_s)));
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s) << "nothing is copied unasked";
    // The messenger's button is found by its type, as the action that goes with the failure
    // message. Pressing it is what puts the backup on the clipboard.
    auto* copy = messenger->findChild<QPushButton*>();
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"quillfold-user-1"_s));
}

TEST_F(SettingsScreenTest, BringingInReadsOnlyUsableFiles)
{
    mount();
    // A backup as the exporter writes it, from another device's data with a note published before
    // signature IDs travelled.
    QString backup;
    {
        // A second store is filled from the fixture and exported, so the backup has the exporter's
        // real format. The text is copied out before the store closes with this block.
        UserStore other(SqlDatabase::openReadWrite(m_scratch.path(u"other.sqlite"_s)), [] {});
        other.db().exec(test::fixtureText(u"user_backup.sql"_s));
        backup = other.exportJson();
    }
    struct Case
    {
        const char* name;
        QString file;
        QByteArray bytes;
    };
    // The first case carries a good backup, so its name alone gets it refused; the same bytes are
    // accepted further down under a name without a dot.
    const Case refused[] = {
        {"a .txt name", u"notes.txt"_s, backup.toUtf8()},
        {"garbage", u"data.json"_s, "{not json"},
        {"a foreign JSON file", u"other.json"_s, R"({"format":"other-1"})"},
    };
    const QMap<QString, QString> settingsBefore = user().allSettings();
    const qsizetype tagsBefore = user().tags().size();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // The three cases expect the same message, so the last one has to go first; otherwise it
        // would satisfy the wait before the new file was looked at.
        messenger->dismiss();
        picker.pick(c.file, c.bytes);
        QTest::mouseClick(find<QWidget>(u"settings-import"_s), Qt::LeftButton);
        EXPECT_TRUE(said(state().t(u"app.import_failed"_s)));
        EXPECT_EQ(user().tags().size(), tagsBefore) << "nothing changed";
        EXPECT_EQ(user().allSettings(), settingsBefore);
    }

    // A name without a dot is read; the backup comes back with its count and the old notes' line.
    messenger->dismiss();
    picker.pick(u"mybackup"_s, backup.toUtf8());
    QTest::mouseClick(find<QWidget>(u"settings-import"_s), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return messenger->text().startsWith(u"Brought in "_s); }));
    EXPECT_NE(messenger->text(), u"Brought in 0 new items."_s);
    // The closing line counts the one note from the backup that was published without a signature
    // ID.
    EXPECT_TRUE(messenger->text().endsWith(state().t(u"app.import_old_notes"_s, TextParams{{u"n"_s, 1}})))
        << messenger->text().toStdString();
    EXPECT_GT(user().tags().size(), tagsBefore);
}

TEST_F(SettingsScreenTest, AFileThatCannotBeReadIsSaidSoAndTheClipboardIsAskedFor)
{
    mount();
    // A valid backup lies on the clipboard from the start, so only the missing consent keeps it
    // from being read.
    const QString backup = user().exportJson();
    QApplication::clipboard()->setText(backup);
    picker.openAnswer = Result<std::optional<PickedFile>>::failure(ErrorKind::Io, u"app.file_unreadable"_s, u"x"_s);
    QTest::mouseClick(find<QWidget>(u"settings-import"_s), Qt::LeftButton);
    EXPECT_TRUE(said(state().t(u"app.file_unreadable"_s)));
    // The clipboard was not read on its own; taking it is an asked step.
    auto* use = messenger->findChild<QPushButton*>();
    ASSERT_NE(use, nullptr);
    use->click();
    auto* box = dialog<QMessageBox>(u"settings-import-clipboard-dialog"_s);
    ASSERT_NE(box, nullptr);
    find<QPushButton>(u"settings-import-clipboard-yes"_s)->click();
    EXPECT_TRUE(waitFor([&] { return messenger->text().startsWith(u"Brought in "_s); }));

    // Too large: refused before it is read.
    messenger->dismiss();
    PickedFile big;
    big.name = u"huge.qfbackup"_s;
    // One byte over the cap, and no content is set, so the refusal has to come from the size the
    // picker reports.
    big.size = backupFileCap() + 1;
    picker.openAnswer = std::optional<PickedFile>(big);
    QTest::mouseClick(find<QWidget>(u"settings-import"_s), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return messenger->text().contains(u"too large"_s); }));
    EXPECT_EQ(picker.opens.back().maxBytes, backupFileCap());
}

} // namespace
} // namespace qf

namespace qf {
namespace {

// A look at the page as a reader sees it: the top, a search and the internal section, light and
// dark, wide and narrow. The pictures go to QF_SHOT_DIR when it is set, else to a folder the test
// removes; nothing is compared.
TEST_F(SettingsScreenTest, TourOfThePage)
{
    test::TempDir shots;
    const QString folder =
        qEnvironmentVariableIsSet("QF_SHOT_DIR") ? qEnvironmentVariable("QF_SHOT_DIR") : shots.path();
    mount();
    user().addNote(Ref{43, 3, 16}, u"en"_s, u"A note"_s, QString(), u"verse"_s);
    Q_EMIT state().notes().notesChanged();
    for (const bool dark : {false, true}) {
        // The palette is set on the window itself, so the stored theme stays as it is while the
        // pictures change between light and dark.
        host->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            host->resize(size);
            // Two palettes, two widths and three views make twelve pictures, with names such as
            // settings-dark-480-top.png.
            const QString name =
                folder + u"/settings-"_s + (dark ? u"dark-"_s : u"light-"_s) + QString::number(size.width());
            screen->searchBox()->clear();
            test::drainEvents();
            EXPECT_TRUE(host->grab().save(name + u"-top.png"_s));
            type(u"text"_s);
            test::drainEvents();
            EXPECT_TRUE(host->grab().save(name + u"-search.png"_s));
            screen->searchBox()->clear();
            // Goes through the settings facet instead of the store, so the page hears of the
            // change and opens the section.
            state().settings().setSetting(u"settings_advanced"_s, u"open"_s);
            test::drainEvents();
            auto* area = screen->findChild<QScrollArea*>();
            // The events above have to run first: the scroll area needs the opened section laid
            // out before it can bring the reset button into view.
            area->ensureWidgetVisible(find<QWidget>(u"settings-reset"_s));
            test::drainEvents();
            EXPECT_TRUE(host->grab().save(name + u"-internal.png"_s));
            // Back to the top with the section closed, so the next size or palette starts from the
            // same view.
            area->verticalScrollBar()->setValue(0);
            state().settings().setSetting(u"settings_advanced"_s, u"closed"_s);
        }
    }
}

} // namespace
} // namespace qf
