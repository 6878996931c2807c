/*
 * Shows a page for choosing tags to export as a set, importing a set from a file or the clipboard,
 * and keeping, merging or removing sets already received. rebuild() draws everything below the bar
 * from the current tags and sets, and most actions end by calling it. The chosen tag names and the
 * sender's name live in the screen, so they survive each redraw. File dialogs and questions answer
 * later through callbacks, which check that the screen still exists before they use it.
 */
#include "ui/tags/TagSetsScreen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

#include "data/scripture/BookNames.h"
#include "data/user/TagSet.h"
#include "data/user/TagSetFile.h"
#include "platform/ErrorReport.h"
#include "platform/Guarded.h"
#include "platform/host/Clipboard.h"
#include "state/Lifecycle.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/reading/Reading.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/PlainLabel.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Longest text, in characters, for the sender's name on export and for the set's name on import.
constexpr int kNameLimit = 60;

} // namespace

TagSetsScreen::TagSetsScreen(TagSetsSources sources, TagSetFiles files, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_files(std::move(files)), m_body(new QVBoxLayout(this))
{
    setObjectName(u"tagsets-page"_s);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    auto* bar = new PageBar(m_sources.texts, m_sources.texts.t(u"app.tagset_title"_s), this);
    m_body->addWidget(bar);
    // Both signals share this step. A change that arrives while the page is hidden leaves the
    // content as it was last built.
    const auto follow = [this] {
        if (isVisible())
            rebuild();
    };
    connect(&m_sources.tags, &Tags::tagsChanged, this, follow);
    connect(&m_sources.reading, &Reading::languagesChanged, this, follow);
    rebuild();
}

QString TagSetsScreen::exportName(const QDateTime& now)
{
    // The first ten characters of the ISO form are year, month and day. The day is counted in UTC,
    // so it can differ from the local one near midnight.
    return u"quillfold-tags-"_s + now.toTimeZone(QTimeZone::utc()).toString(Qt::ISODate).left(10) + u".qftags"_s;
}

// Replaces the whole scroll area instead of updating single widgets. While the tags are not open
// it returns before touching anything, so the content already there stays.
void TagSetsScreen::rebuild()
{
    Tags& facet = m_sources.tags;
    if (!facet.open())
        return;
    QList<UserTag> tags;
    QList<TagSet> sets;
    guarded(u"tag sets"_s, [&] {
        tags = facet.tags();
        sets = facet.receivedSets();
    });
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->hide();
        // The call may come from a click on a checkbox inside this very content, so the deletion
        // has to wait until that handler has returned. Until then the old area is out of the
        // layout and hidden.
        m_content->deleteLater();
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"tagsets-list"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 8);
    scroll->setWidget(inner);
    m_content = scroll;
    m_body->addWidget(scroll, 1);

    auto* choose = wrappedPlainLabel(m_sources.texts.t(u"app.tagset_choose"_s), inner);
    QFont title = choose->font();
    title.setPointSizeF(title.pointSizeF() * 1.15);
    title.setWeight(QFont::Medium);
    choose->setFont(title);
    column->addWidget(choose);

    // With no tags at all the "all" box is unchecked; otherwise one tag missing from the choice is
    // enough to uncheck it.
    bool allChosen = !tags.isEmpty();
    for (const UserTag& tag : std::as_const(tags))
        allChosen = allChosen && m_chosen.contains(tag.name);
    auto* all = new QCheckBox(m_sources.texts.t(u"app.all"_s), inner);
    all->setObjectName(u"tagset-all"_s);
    all->setChecked(allChosen);
    // The handler keeps its own copy of the tags because the local list is gone by the time of a
    // click. It listens to clicked, which setChecked() does not emit, so drawing the page does not
    // change the choice.
    connect(all, &QCheckBox::clicked, this, [this, tags](bool on) {
        m_chosen.clear();
        if (on)
            for (const UserTag& tag : tags)
                m_chosen.insert(tag.name);
        rebuild();
    });
    column->addWidget(all);
    for (const UserTag& tag : std::as_const(tags)) {
        auto* box = new QCheckBox(tag.name + u"  ("_s + QString::number(tag.count) + u')', inner);
        box->setObjectName(u"tagset-tag-"_s + QString::number(tag.id));
        box->setChecked(m_chosen.contains(tag.name));
        // Copied for the handler, which outlives this loop. Choices are stored by name, the form
        // that exportSet() is given.
        const QString name = tag.name;
        connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
            if (on)
                m_chosen.insert(name);
            else
                m_chosen.remove(name);
            // Redrawing brings the "all" box and the export button in line with the new choice.
            rebuild();
        });
        column->addWidget(box);
    }

    column->addSpacing(8);
    column->addWidget(wrappedPlainLabel(m_sources.texts.t(u"app.tagset_by"_s), inner));
    auto* by = new QLineEdit(m_by, inner);
    by->setObjectName(u"tagset-by"_s);
    by->setMaxLength(kNameLimit);
    // Stored at every keystroke, because the next rebuild() makes a new field and fills it from
    // m_by.
    connect(by, &QLineEdit::textEdited, this, [this](const QString& text) { m_by = text; });
    column->addWidget(by);

    auto* exportButton = new QPushButton(m_sources.texts.t(u"app.tagset_export"_s), inner);
    exportButton->setObjectName(u"tagset-export"_s);
    exportButton->setDefault(true);
    exportButton->setEnabled(!m_chosen.isEmpty());
    connect(exportButton, &QPushButton::clicked, this, [this] { exportChosen(); });
    column->addWidget(exportButton, 0, Qt::AlignLeft);

    column->addSpacing(32);
    auto* row = new QHBoxLayout;
    auto* importButton = new QPushButton(m_sources.texts.t(u"app.tagset_import"_s), inner);
    importButton->setObjectName(u"tagset-import"_s);
    connect(importButton, &QPushButton::clicked, this, [this] { importFile(); });
    row->addWidget(importButton);
    auto* paste = new QPushButton(m_sources.texts.t(u"app.tagset_paste"_s), inner);
    paste->setObjectName(u"tagset-paste"_s);
    connect(paste, &QPushButton::clicked, this, [this] { importClipboard(); });
    row->addWidget(paste);
    row->addStretch(1);
    column->addLayout(row);

    const ThemeColors& colours = colorsOf(this);
    // A received set is known only by its position in receivedSets(). The number goes into the
    // button handlers and from there to keepSet(), mergeSet() and removeSet(), so the buttons must
    // be made anew whenever the list changes.
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const TagSet& set = sets[i];
        auto* block = new QWidget(inner);
        block->setObjectName(u"tagset-set-"_s + QString::number(i));
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 12, 0, 0);
        auto* name = wrappedPlainLabel(set.name, block);
        QFont small = name->font();
        small.setWeight(QFont::Medium);
        name->setFont(small);
        lines->addWidget(name);
        if (!set.by.isEmpty())
            lines->addWidget(
                wrappedPlainLabel(m_sources.texts.t(u"app.tagset_from"_s, TextParams{{u"name"_s, set.by}}), block));
        QStringList sent;
        for (const auto& [id, sentName] : set.tags)
            sent << sentName;
        auto* names = wrappedPlainLabel(sent.join(u", "_s), block);
        // Long tag lists are cut after about three lines: with a line spacing of 16 the limit is
        // 16 × 3 + 2 = 50 pixels.
        names->setMaximumHeight(names->fontMetrics().lineSpacing() * 3 + 2);
        QPalette muted = names->palette();
        muted.setColor(QPalette::WindowText, colours.onSurfaceVariant);
        names->setPalette(muted);
        lines->addWidget(names);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        // The helper may capture by reference because it runs only within this pass of the loop.
        // The steps handed to it run on a later click, so they capture the index by value.
        auto add = [&](const QString& key, const QString& textKey, std::function<void()> run) {
            auto* button = new QPushButton(m_sources.texts.t(textKey), block);
            button->setObjectName(key + QString::number(i));
            button->setFlat(true);
            connect(button, &QPushButton::clicked, this, std::move(run));
            buttons->addWidget(button);
        };
        add(u"tagset-keep-"_s, u"app.tagset_keep"_s, [this, i] { act([this, i] { m_sources.tags.keepSet(i); }); });
        add(u"tagset-merge-"_s, u"app.tagset_merge"_s, [this, i] { act([this, i] { m_sources.tags.mergeSet(i); }); });
        add(u"tagset-remove-"_s, u"app.tagset_remove"_s, [this, i] { askRemove(i); });
        buttons->addStretch(1);
        lines->addLayout(buttons);
        column->addWidget(block);
    }
    column->addStretch(1);
}

// Makes the text first, then offers it to the save function. Without such a function, or when
// saving ends neither written nor cancelled, the text goes to the clipboard instead.
void TagSetsScreen::exportChosen()
{
    if (!m_sources.tags.open() || m_chosen.isEmpty())
        return;
    m_sources.lifecycle.saveUserData(true);
    QString text;
    try {
        text = m_sources.tags.exportSet(m_by, m_chosen).value_or(QString());
    } catch (const std::exception& error) {
        reportException(error, u"tag set export"_s);
        say(m_sources.texts.t(u"app.copy_failed"_s));
        return;
    }
    // The save function may answer after the page has been closed; the pointer is then null and
    // the answer is ignored.
    QPointer<TagSetsScreen> self(this);
    // Holds its own copy of the text, since it may run after exportChosen() has returned. The
    // message tells whether the copy worked.
    auto fallBack = [self, text] {
        if (!self)
            return;
        self->say(self->m_sources.texts.t(copyPlain(text) ? u"app.copied"_s : u"app.copy_failed"_s));
    };
    if (!m_files.save) {
        fallBack();
        return;
    }
    m_files.save(exportName(m_sources.now()), text.toUtf8(), this, [self, fallBack](TagSetFiles::Saved saved) {
        // Cancelling is the user's own choice, so it brings neither a message nor a copy.
        if (!self || saved == TagSetFiles::Saved::Cancelled)
            return;
        if (saved == TagSetFiles::Saved::Written)
            self->say(self->m_sources.texts.t(u"app.saved_file"_s));
        else
            fallBack();
    });
}

void TagSetsScreen::importFile()
{
    QPointer<TagSetsScreen> self(this);
    if (!m_files.open) {
        // Without a file dialog a file cannot be read; the clipboard stays its own action.
        say(m_sources.texts.t(u"app.import_failed"_s));
        return;
    }
    // The size limit goes to the opener and is checked again on the bytes that come back.
    m_files.open(kTagSetMaxBytes, this, [self](TagSetFiles::Opened opened) {
        if (!self)
            return;
        if (opened.failed) {
            self->say(self->m_sources.texts.t(u"app.import_failed"_s));
            return;
        }
        // No name and no failure means that no file was picked, so nothing is said.
        if (!opened.name)
            return;
        // A file of exactly kTagSetMaxBytes still passes; one byte more is refused with the same
        // message as an unsuitable name.
        if (!importableName(*opened.name) || opened.bytes.size() > kTagSetMaxBytes) {
            self->say(self->m_sources.texts.t(u"app.import_failed"_s));
            return;
        }
        self->askImport(QString::fromUtf8(opened.bytes));
    });
}

void TagSetsScreen::importClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard, or one that holds no text, ends here without a message.
    if (text.isEmpty())
        return;
    askImport(text, m_sources.texts.t(u"app.tagset_pasted"_s));
}

// Both import ways meet here. The dialog names the source when one is given and the sender when
// the text carries one, and offers the sender as the set's name. Nothing is imported before the
// user confirms.
void TagSetsScreen::askImport(const QString& text, const QString& from)
{
    const QString sender = TagSetFile::tagSetBy(text);
    auto* dialog = new QDialog(this);
    dialog->setObjectName(u"tagset-import-dialog"_s);
    dialog->setWindowTitle(m_sources.texts.t(u"app.tagset_import"_s));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    if (!from.isEmpty()) {
        auto* where = wrappedPlainLabel(from, dialog);
        where->setObjectName(u"tagset-source"_s);
        column->addWidget(where);
    }
    if (!sender.isEmpty()) {
        auto* line =
            wrappedPlainLabel(m_sources.texts.t(u"app.tagset_from"_s, TextParams{{u"name"_s, sender}}), dialog);
        line->setObjectName(u"tagset-from"_s);
        column->addWidget(line);
    }
    column->addWidget(wrappedPlainLabel(m_sources.texts.t(u"app.tagset_set_name"_s), dialog));
    auto* name = new QLineEdit(sender, dialog);
    name->setObjectName(u"tagset-name"_s);
    name->setMaxLength(kNameLimit);
    column->addWidget(name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(m_sources.texts.t(u"app.cancel"_s), dialog);
    cancel->setObjectName(u"tagset-import-cancel"_s);
    auto* ok = new QPushButton(m_sources.texts.t(u"app.tagset_import"_s), dialog);
    ok->setObjectName(u"tagset-import-ok"_s);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<TagSetsScreen> self(this);
    // The dialog is the context object, so the connection ends with it and the captured name field
    // is there whenever this runs.
    connect(ok, &QPushButton::clicked, dialog, [self, dialog, name, text] {
        // Read before accept(), which closes the dialog and starts its deletion.
        const QString setName = name->text();
        dialog->accept();
        // The tags may have been closed while the dialog stood open, so this is asked again here.
        if (!self || !self->m_sources.tags.open())
            return;
        try {
            // Unsuitable text shows itself only at this point, as an exception; the dialog has
            // already closed, so the message appears on the page.
            self->m_sources.tags.importSet(text, setName);
        } catch (const std::exception&) {
            // Not a tag-set or backup file of this program: nothing was written.
            self->say(self->m_sources.texts.t(u"app.import_failed"_s));
            return;
        }
        self->rebuild();
    });
    // open() returns at once, so askImport() ends while the dialog is still showing; the work goes
    // on in the handlers above.
    dialog->open();
}

// Common path for keeping, merging and removing a set. The redraw afterwards gives the remaining
// sets buttons with fresh positions.
void TagSetsScreen::act(const std::function<void()>& step)
{
    if (!m_sources.tags.open())
        return;
    guarded(u"tag set"_s, step);
    rebuild();
}

void TagSetsScreen::askRemove(qsizetype index)
{
    auto* box = new QMessageBox(QMessageBox::Question, m_sources.texts.t(u"app.tagset_remove_ask"_s),
                                m_sources.texts.t(u"app.tagset_remove_ask"_s), QMessageBox::NoButton, this);
    box->setObjectName(u"tagset-remove-confirm"_s);
    // Keeps the text from being read as markup, which a message box otherwise detects by itself.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = box->addButton(m_sources.texts.t(u"app.cancel"_s), QMessageBox::RejectRole);
    cancel->setObjectName(u"tagset-remove-cancel"_s);
    QPushButton* yes = box->addButton(m_sources.texts.t(u"app.tagset_remove"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"tagset-remove-yes"_s);
    // Pressing Enter straight away leaves the set in place.
    box->setDefaultButton(cancel);
    QPointer<TagSetsScreen> self(this);
    connect(yes, &QPushButton::clicked, this, [self, index] {
        // The removal goes through act(), so it gets the same open check and redraw as the other
        // set actions.
        if (self)
            self->act([self, index] { self->m_sources.tags.removeSet(index); });
    });
    box->open();
}

void TagSetsScreen::say(const QString& message)
{
    // Without a messenger for this page the message is dropped silently.
    if (Messenger* messenger = Messenger::of(this))
        messenger->say(message);
}

} // namespace qf
