/*
 * Shows the tags as one flat list of rows: a head for each tag, a walk button and the entries
 * under an open tag, and a last row that adds a tag. rebuild is the central path: read fills
 * m_tags, m_rows and m_choosable from Tags, then the header and the rows are made anew from them.
 * Edits go to Tags, whose change notice leads back to rebuild, or marks the page dirty until it is
 * shown. Moving an entry by key or drag is the exception: it shifts the existing widget, and falls
 * back to rebuild when it can't.
 */
#include "ui/tags/TagsScreen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/quote/QuoteDepths.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/Packs.h"
#include "state/reading/LocationCode.h"
#include "state/reading/QuoteInput.h"
#include "state/reading/Reading.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/rows/HistoryPlainRow.h"
#include "ui/history/rows/HistoryRow.h"
#include "ui/original/wordstudy/HeaderButtons.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/tags/TagEntries.h"
#include "ui/tags/TagWalkBar.h"
#include "ui/topics/RefRun.h"
#include "ui/verse/VerseRefs.h"
#include "ui/verse/VerseSections.h"
#include "ui/widgets/controls/ClearedLayout.h"
#include "ui/widgets/controls/FlatIconButton.h"
#include "ui/widgets/controls/LineIcon.h"
#include "ui/widgets/controls/TapRow.h"
#include "ui/widgets/lists/CopyChosenLines.h"
#include "ui/widgets/lists/SelectBar.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Rows are made in steps of this size: 150 rows appear as 60, then 120, then 150 while the list is
// scrolled.
constexpr int kRowBatch = 60;
constexpr QRgb kStarAmber = 0xFFF9A825;

// Names an entry within its tag, such as "3|17" for entry 17 of tag 3. Selection, dragging and
// keyboard moves all use this key, and askDelete relies on the tag id coming first with the bar
// right after it.
QString keyOf(qint64 tagId, qint64 entryId)
{
    return QString::number(tagId) + u'|' + QString::number(entryId);
}

QToolButton* smallButton(QWidget* parent, const QIcon& icon, const QString& key, const QString& tip)
{
    return flatIconButton(parent, icon, key, tip, 20);
}

// The icon says that a menu opens; the style's small arrow beside it only crowds the row.
void hideMenuArrow(QToolButton* button)
{
    button->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
}

// A new shape needs both a name in the list and a branch below. The name's index is what tells the
// kept icons apart; a name missing from the list would give -1, and two such names would share one
// number.
QIcon drawn(const QColor& colour, const QString& shape)
{
    // Drawn once per shape and colour: every entry row shows the same few.
    static const QStringList shapes{u"sort"_s, u"dots"_s, u"note"_s, u"note-filled"_s, u"drag"_s,
                                    u"up"_s,   u"down"_s, u"plus"_s, u"play"_s,        u"checklist"_s};
    return keptLineIcon("tags", int(shapes.indexOf(shape)), colour, 20, [shape](QPainter& p) {
        if (shape == u"sort"_s) {
            p.drawLine(QPointF(4, 7), QPointF(20, 7));
            p.drawLine(QPointF(4, 12), QPointF(15, 12));
            p.drawLine(QPointF(4, 17), QPointF(10, 17));
        } else if (shape == u"dots"_s) {
            for (int y : {6, 12, 18})
                p.drawEllipse(QPointF(12, y), 1.2, 1.2);
        } else if (shape == u"note"_s || shape == u"note-filled"_s) {
            QPainterPath page;
            page.addRoundedRect(QRectF(5, 4, 14, 16), 2, 2);
            if (shape == u"note-filled"_s)
                p.fillPath(page, p.pen().color());
            else
                p.drawPath(page);
            p.drawLine(QPointF(8, 9), QPointF(16, 9));
            p.drawLine(QPointF(8, 13), QPointF(16, 13));
        } else if (shape == u"drag"_s) {
            for (int y : {8, 12, 16})
                p.drawLine(QPointF(5, y), QPointF(19, y));
        } else if (shape == u"up"_s || shape == u"down"_s) {
            QPolygonF arrow;
            if (shape == u"up"_s)
                arrow << QPointF(7, 14) << QPointF(12, 9) << QPointF(17, 14);
            else
                arrow << QPointF(7, 10) << QPointF(12, 15) << QPointF(17, 10);
            p.drawPolyline(arrow);
        } else if (shape == u"plus"_s) {
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
        } else if (shape == u"play"_s) {
            QPolygonF play;
            play << QPointF(8, 6) << QPointF(18, 12) << QPointF(8, 18);
            p.drawPolygon(play);
        } else if (shape == u"checklist"_s) {
            p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(6, 10), QPointF(9, 6)}));
            p.drawLine(QPointF(12, 8), QPointF(20, 8));
            p.drawPolyline(QPolygonF({QPointF(4, 16), QPointF(6, 18), QPointF(9, 14)}));
            p.drawLine(QPointF(12, 16), QPointF(20, 16));
        }
    });
}

// A round spot in the tag's colour. The colour is fixed when it is made, since a changed tag gets
// a new row.
class Dot : public QWidget
{
public:
    Dot(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(QRectF(0, 0, 20, 20));
    }

private:
    QColor m_colour;
};

// Tag names are typed by the user or come from elsewhere, so the text is shown as it is and markup
// in it is not interpreted.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// One slot shared by the whole program: a second request made before the first is taken replaces
// it. TagsScreen::read takes the request and empties the slot.
std::optional<qint64>& OpenTagRequest::pending()
{
    static std::optional<qint64> request;
    return request;
}

// Sets up the frame that lasts as long as the page: the empty notice, the scroll area and its
// list. The header and the rows are not made here but by the rebuild at the end, which replaces
// them each time.
TagsScreen::TagsScreen(TagsScreenSources sources, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_column(new QVBoxLayout(this)), m_empty(new QLabel(this)),
      m_scroll(new QScrollArea(this)), m_rowsHolder(new QWidget), m_list(new QVBoxLayout(m_rowsHolder))
{
    setObjectName(u"tags-screen"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_empty->setObjectName(u"tags-empty"_s);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    // The inset is a holder's, so it holds whatever the label's own margins become.
    auto* emptyBox = new QWidget(this);
    auto* emptyInset = new QVBoxLayout(emptyBox);
    emptyInset->setContentsMargins(24, 24, 24, 24);
    emptyInset->addWidget(m_empty);
    m_column->addWidget(emptyBox);
    m_scroll->setObjectName(u"tags-list"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_list->setContentsMargins(0, 0, 0, 24);
    m_list->setSpacing(0);
    // The stretch stays behind the rows, which are inserted before it, and so keeps a short list
    // at the top.
    m_list->addStretch(1);
    m_scroll->setWidget(m_rowsHolder);
    // Needed for Alt+Up and Alt+Down, which eventFilter has to see before the scroll area does.
    m_scroll->installEventFilter(this);
    m_column->addWidget(m_scroll, 1);
    // Makes more rows once less than one screen of them is left below. With a maximum of 2000 and
    // a viewport 600 high, that starts at 1400.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= m_scroll->verticalScrollBar()->maximum() - m_scroll->viewport()->height())
            buildMore();
    });
    // Shared by the three notices below. A hidden page only notes that it is out of date, and
    // showEvent does the work, so changes made elsewhere cost nothing until the tab is looked at.
    const auto follow = [this] {
        // A move of the tab's own rows is shown in place.
        if (m_movingInPlace)
            return;
        if (isVisible())
            rebuild();
        else
            m_dirty = true;
    };
    connect(&m_sources.tags, &Tags::tagsChanged, this, follow);
    // The texts and the verses shown are the primary language's.
    connect(&m_sources.reading, &Reading::languagesChanged, this, follow);
    connect(&m_sources.packs, &Packs::packsChanged, this, follow);
    rebuild();
}

// An id can stay in m_openTags after the tag has lost its last entry, so being in the set is not
// enough: the count must be above zero as well. A tag that is not in m_tags counts as closed.
bool TagsScreen::isOpen(qint64 tagId) const
{
    if (!m_openTags.contains(tagId))
        return false;
    for (const UserTag& tag : m_tags)
        if (tag.id == tagId)
            return tag.count > 0;
    return false;
}

// An empty tag has nothing to unfold and is left alone. Otherwise remove() reports whether the tag
// was open, so one call both tests and closes it, and a failed removal means it has to be opened.
void TagsScreen::toggleTag(qint64 tagId)
{
    for (const UserTag& tag : m_tags)
        if (tag.id == tagId && tag.count == 0)
            return;
    if (!m_openTags.remove(tagId))
        m_openTags.insert(tagId);
    rebuild();
}

// Rebuilds the row model without touching widgets. All three lists are cleared first, so if the
// tags can't be opened the page has no rows at all, not even the one for a new tag.
void TagsScreen::read()
{
    m_tags.clear();
    m_rows.clear();
    m_choosable.clear();
    Tags& tags = m_sources.tags;
    if (!tags.open())
        return;
    // Taken only after the tags are open, so a request made earlier waits for a read that can
    // honour it. The tag then stays open like one the user unfolded.
    if (std::optional<qint64>& request = OpenTagRequest::pending(); request) {
        m_openTags.insert(*request);
        request.reset();
    }
    m_tags = tags.tags();
    const bool selecting = m_selection.active();
    for (const UserTag& tag : std::as_const(m_tags)) {
        Row head;
        head.kind = Row::Kind::Tag;
        head.tag = tag;
        m_rows.append(head);
        // The same test as in isOpen, made here from the tag at hand.
        const bool open = m_openTags.contains(tag.id) && tag.count > 0;
        // Closed tags are read only when their chosen entries are copied.
        const QList<TaggedVerse> entries = open ? tags.entries(tag.id) : QList<TaggedVerse>{};
        // Places can be changed only in the tag's own order. While entries are being chosen the
        // handles are dropped too, as the row's end then holds a tick.
        const bool reorder = tag.sort == u"custom"_s && !selecting;
        // The walk button appears only if at least one entry is a verse; a tag holding nothing but
        // other kinds gets none.
        if (open && !selecting &&
            std::any_of(entries.cbegin(), entries.cend(), [](const TaggedVerse& e) { return e.kind == u"verse"_s; })) {
            Row walk;
            walk.kind = Row::Kind::Walk;
            walk.tag = tag;
            m_rows.append(walk);
        }
        int place = 0;
        // Places count from 1 within each tag. m_choosable takes the keys in the order shown,
        // entries of open tags only, and that is the order the selection works with.
        for (const TaggedVerse& entry : entries) {
            Row row;
            row.kind = Row::Kind::Entry;
            row.tag = tag;
            row.entry = entry;
            row.key = keyOf(tag.id, entry.id);
            row.place = ++place;
            row.reorder = reorder;
            m_rows.append(row);
            m_choosable.append(row.key);
        }
    }
    Row add;
    add.kind = Row::Kind::NewTag;
    m_rows.append(add);
}

// The order matters: the header and the empty notice need the tags that read has just fetched, and
// the rows need m_rows. The dirty mark is cleared at the start, so a change noted during the work
// is not lost.
void TagsScreen::rebuild()
{
    m_dirty = false;
    guarded(u"tags screen"_s, [this] {
        read();
        layHeader();
        bool any = false;
        for (const UserTag& tag : std::as_const(m_tags))
            any = any || tag.count > 0;
        // Tags without entries count as nothing to show, so the notice can stand above a list of
        // empty tags.
        m_empty->setText(m_sources.texts.t(u"app.no_tags_yet"_s));
        m_empty->setVisible(!any);
        // The holder is hidden as well, or its inset of 24 on each side would leave a gap above
        // the list.
        m_empty->parentWidget()->setVisible(!any);
        layRows();
    });
}

// Replaces the header, and the select bar above it while entries are being chosen. Both depend on
// the selection and the texts, so they are made anew on each rebuild.
void TagsScreen::layHeader()
{
    for (QWidget* old : {m_header, static_cast<QWidget*>(m_selectBar)}) {
        if (old) {
            m_column->removeWidget(old);
            old->hide();
            // Deleted later, not at once: the click that led here may come from a button inside
            // this very header, which must outlive its own signal. It is hidden meanwhile so that
            // old and new are not seen together.
            old->deleteLater();
        }
    }
    m_header = nullptr;
    m_selectBar = nullptr;
    const ThemeColors& colours = colorsOf(this);
    int at = 0;
    if (m_selection.active()) {
        SelectBar::Actions actions;
        actions.copyLinks = [this] { chosenLinks(); };
        actions.copyRefs = [this] { chosenRefs(); };
        actions.copyText = [this] { chosenText(); };
        m_selectBar = new SelectBar(
            u"tags"_s, u"app.select_hint"_s,
            [this](const QString& key, const TextArgs& args) {
                // The bar hands over its own argument type, so the values are copied into the map
                // that the texts take.
                QMap<QString, QString> values;
                for (auto it = args.cbegin(); it != args.cend(); ++it)
                    values.insert(it.key(), it.value());
                return m_sources.texts.t(key, values);
            },
            actions, this);
        // The bar works on this page's selection and asks for m_choosable anew each time, so it
        // sees the keys of the latest read. After each action the page is laid again, so that
        // ticks and bar show what the selection has become.
        m_selectBar->bind<QString>(
            &m_selection, [this] { return m_choosable; },
            [this](const SelectBar::Action& action) {
                action();
                rebuild();
            });
        m_column->insertWidget(at++, m_selectBar);
    }
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 6, 8, 6);
    auto* title = plainLabel(m_sources.texts.t(u"app.tags"_s), m_header);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::Medium);
    title->setFont(font);
    row->addWidget(title, 1);
    // Either function may be empty or return no button, and then nothing is added.
    for (const auto& make : {m_sources.feedbackButton, m_sources.helpButton})
        if (QWidget* button = make ? make(m_header) : nullptr)
            row->addWidget(button);
    QToolButton* select =
        smallButton(m_header, drawn(m_selection.active() ? colours.primary : colours.onSurfaceVariant, u"checklist"_s),
                    u"tags-select"_s, m_sources.texts.t(u"app.select"_s));
    select->setCheckable(true);
    select->setChecked(m_selection.active());
    bool any = false;
    for (const UserTag& tag : std::as_const(m_tags))
        any = any || tag.count > 0;
    select->setEnabled(any);
    // Leaves or enters select mode. The rebuild is needed because the mode changes nearly
    // everything on the page: ticks replace note buttons, and walk buttons and handles go.
    connect(select, &QToolButton::clicked, this, [this] {
        if (m_selection.active())
            m_selection.leave();
        else {
            // Select mode on with nothing chosen.
            m_selection.markStart(QString());
            m_selection.clear();
        }
        rebuild();
    });
    row->addWidget(select);
    // `at` is 1 when the select bar has been put in and 0 otherwise, so the header comes right
    // after the bar or first.
    m_column->insertWidget(at, m_header);
}

// Remakes at least one batch, or as many rows as were there before. If 120 rows had been made by
// scrolling, 120 are made again, so the old scroll position still has rows under it.
void TagsScreen::layRows()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const int keep = std::max(m_built, kRowBatch);
    clearLaidOutWidgets(m_list, 1);
    m_built = 0;
    while (m_built < std::min<int>(keep, int(m_rows.size()))) {
        // Each row goes in at its own index in m_rows. The layout and the model therefore share
        // their numbering up to m_built, which moveInPlace depends on.
        m_list->insertWidget(m_built, makeRow(m_rows[m_built]));
        ++m_built;
    }
    m_scroll->verticalScrollBar()->setValue(scrolled);
    if (!m_focusKey.isEmpty()) {
        if (QWidget* focus = m_rowsHolder->findChild<QWidget*>(u"tag-row-focus-"_s + m_focusKey))
            focus->setFocus();
        m_focusKey.clear();
    }
}

// Adds the next batch after the rows already made. With all rows made, `until` equals m_built and
// nothing happens, so it can be called on every scroll step.
void TagsScreen::buildMore()
{
    const int until = std::min<int>(m_built + kRowBatch, int(m_rows.size()));
    guarded(u"tags rows"_s, [&] {
        while (m_built < until) {
            // m_built grows only after the row is in the layout, so it keeps counting finished
            // rows if making one fails.
            m_list->insertWidget(m_built, makeRow(m_rows[m_built]));
            ++m_built;
        }
    });
}

// Turns one row of the model into a widget. The switch covers each kind; the empty widget at the
// end keeps the result from being null for any other value.
QWidget* TagsScreen::makeRow(const Row& row)
{
    switch (row.kind) {
    case Row::Kind::Tag:
        return tagRow(row);
    case Row::Kind::Walk: {
        auto* holder = new QWidget(m_rowsHolder);
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(12, 0, 12, 0);
        auto* walk =
            new QPushButton(drawn(colorsOf(this).primary, u"play"_s), m_sources.texts.t(u"app.walk_start"_s), holder);
        walk->setObjectName(u"tag-walk-"_s + QString::number(row.tag.id));
        walk->setFlat(true);
        walk->setCursor(Qt::PointingHandCursor);
        // The id is copied out because the click comes later, when the row passed in may be gone
        // with a rebuild.
        const qint64 id = row.tag.id;
        connect(walk, &QPushButton::clicked, this,
                [this, id] { startWalkSaying(this, m_sources.bookmarks, m_sources.view, m_sources.texts, id); });
        layout->addWidget(walk);
        layout->addStretch(1);
        return holder;
    }
    case Row::Kind::Entry:
        return entryRow(row);
    case Row::Kind::NewTag:
        return newTagRow();
    }
    return new QWidget(m_rowsHolder);
}

// The whole row toggles the tag, with the sort menu and the rename and delete menu as buttons on
// it. The handlers keep the id or a copy of the tag, not the row, because m_rows is refilled on
// each rebuild.
QWidget* TagsScreen::tagRow(const Row& row)
{
    const UserTag& tag = row.tag;
    const ThemeColors& colours = colorsOf(this);
    const qint64 id = tag.id;
    auto* holder = new TapRow([this, id] { toggleTag(id); }, m_rowsHolder);
    holder->setObjectName(u"tag-"_s + QString::number(id));
    holder->setFocusPolicy(Qt::StrongFocus);
    holder->setCursor(tag.count > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // keyPressEvent reads this property from the focused widget to learn which tag the key is
    // meant for.
    holder->setProperty("tagId", id);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(16, 6, 8, 6);
    if (tag.builtin) {
        auto* star = new QLabel(holder);
        star->setPixmap(readerIcon(ReaderIcon::StarFilled, QColor::fromRgba(kStarAmber)).pixmap(22, 22));
        layout->addWidget(star);
    } else {
        layout->addWidget(new Dot(QColor::fromRgba(QRgb(quint32(tag.color))), holder));
    }
    auto* title = plainLabel(tag.builtin ? m_sources.texts.t(u"app.favorites"_s) : tag.name, holder);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    title->setFont(font);
    layout->addWidget(title, 1);
    const bool open = isOpen(id);
    // Sorting is offered only where the entries are in view.
    if (open) {
        QToolButton* sort = smallButton(holder, drawn(colours.onSurfaceVariant, u"sort"_s),
                                        u"tag-sort-"_s + QString::number(id), m_sources.texts.t(u"app.sort_order"_s));
        sort->setPopupMode(QToolButton::InstantPopup);
        hideMenuArrow(sort);
        auto* menu = new QMenu(sort);
        bool descending = false;
        guarded(u"tag order"_s, [&] { descending = m_sources.tags.sortDescending(id); });
        for (const auto& [mode, key] :
             {std::pair{u"added"_s, u"app.sort_added"_s}, std::pair{u"bcv"_s, u"app.sort_bcv"_s},
              std::pair{u"custom"_s, u"app.sort_custom"_s}}) {
            QAction* action = menu->addAction(m_sources.texts.t(key));
            action->setObjectName(u"tag-sort-"_s + QString::number(id) + u'-' + mode);
            action->setCheckable(true);
            action->setChecked(tag.sort == mode);
            // The handler keeps its own copy of the mode, since the loop's value is gone by the
            // time the menu is used. The new order shows when the tags' notice rebuilds the page.
            connect(action, &QAction::triggered, this,
                    [this, id, m = mode] { guarded(u"tag order"_s, [&] { m_sources.tags.setSort(id, m); }); });
        }
        menu->addSeparator();
        QAction* reverse = menu->addAction(m_sources.texts.t(u"app.sort_reverse"_s));
        reverse->setObjectName(u"tag-sort-"_s + QString::number(id) + u"-desc"_s);
        reverse->setCheckable(true);
        reverse->setChecked(descending);
        // The user's own order has no direction to turn round, so the choice is greyed out there.
        reverse->setEnabled(tag.sort != u"custom"_s);
        // Sends the opposite of the state read when the row was made. The rebuild after the change
        // makes a new handler with the new state.
        connect(reverse, &QAction::triggered, this, [this, id, descending] {
            guarded(u"tag order"_s, [&] { m_sources.tags.setSortDescending(id, !descending); });
        });
        sort->setMenu(menu);
        layout->addWidget(sort);
    }
    auto* count = plainLabel(QString::number(tag.count), holder);
    count->setObjectName(u"tag-count-"_s + QString::number(id));
    layout->addWidget(count);
    // The built-in tag has no menu, as it can be neither renamed nor deleted; keyPressEvent keeps
    // the same rule for F2 and Delete.
    if (!tag.builtin) {
        QToolButton* more = smallButton(holder, drawn(colours.onSurfaceVariant, u"dots"_s),
                                        u"tag-menu-"_s + QString::number(id), m_sources.texts.t(u"app.more"_s));
        more->setPopupMode(QToolButton::InstantPopup);
        hideMenuArrow(more);
        auto* menu = new QMenu(more);
        QAction* rename = menu->addAction(m_sources.texts.t(u"app.rename"_s));
        rename->setObjectName(u"tag-rename"_s);
        QAction* remove = menu->addAction(m_sources.texts.t(u"app.delete"_s));
        remove->setObjectName(u"tag-delete"_s);
        connect(rename, &QAction::triggered, this, [this, tag] { askRename(tag); });
        connect(remove, &QAction::triggered, this, [this, tag] { askDelete(tag); });
        more->setMenu(menu);
        layout->addWidget(more);
    }
    QColor indicator = tag.count > 0 ? colours.onSurfaceVariant : colours.onSurface;
    // An arrow at 38 percent strength marks a tag that can't be unfolded, matching the plain
    // cursor and the early return in toggleTag.
    if (tag.count == 0)
        indicator.setAlphaF(0.38f);
    auto* arrow = new QLabel(holder);
    arrow->setObjectName(u"tag-indicator-"_s + QString::number(id));
    arrow->setPixmap(drawn(indicator, open ? u"up"_s : u"down"_s).pixmap(20, 20));
    layout->addWidget(arrow);
    return holder;
}

// Two keys are in use here. row.key joins tag id and entry id and serves selection, dragging and
// keys; `k` joins the tag id and entryKey and goes into object names, by which moveInPlace later
// finds the place button.
QWidget* TagsScreen::entryRow(const Row& row)
{
    const ThemeColors& colours = colorsOf(this);
    const QString k = QString::number(row.tag.id) + u'-' + entryKey(row.entry);
    auto* wrapper = new QWidget(m_rowsHolder);
    wrapper->setObjectName(u"tag-entry-"_s + QString::number(row.entry.id));
    auto* outer = new QHBoxLayout(wrapper);
    outer->setContentsMargins(24, 0, 0, 0);
    // The handlers hold this copy, as m_rows may have been refilled by the time they run. Its
    // place can grow old after a move in place, which is why askPlace looks the place up again.
    const Row copy = row;
    auto* line = new TapRow([this, copy] { tapEntry(copy); }, wrapper);
    line->setObjectName(u"tag-verse-"_s + k);
    line->setFocusPolicy(Qt::StrongFocus);
    line->setProperty("entryKey", row.key);
    auto* focusName = new QWidget(line);
    focusName->setObjectName(u"tag-row-focus-"_s + row.key);
    focusName->hide();
    outer->addWidget(line);
    // The entry a range starts from is marked like the chosen ones even while it is not chosen
    // itself. The tick further down follows the chosen ones alone.
    const bool chosen = m_selection.active() && (m_selection.contains(row.key) || m_selection.anchor() == row.key);
    line->setProperty("chosen", chosen);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    // The controls at the row's end: a tick while choosing, else the note button, and in the own
    // order the place and the handle.
    auto* controls = new QWidget;
    auto* ends = new QHBoxLayout(controls);
    ends->setContentsMargins(0, 0, 0, 0);
    ends->setSpacing(0);
    HistoryRow shown;
    shown.entry = entryOf(row.entry);
    shown.selected = chosen;
    shown.trailing = HistoryTrailing::Nothing;
    // A note of nothing but spaces is not shown as a line in the row.
    shown.note = row.entry.note.trimmed().isEmpty() ? QString() : row.entry.note;
    HistoryRowContent content;
    // The content stays empty if the texts can't be made, and the row is still built with its
    // controls.
    guarded(u"tag entry row"_s, [&] { content = m_sources.entryTexts.row(shown, m_sources.now()); });
    auto* plain = new HistoryPlainRow(std::move(content), controls, line);
    plain->setObjectName(u"tag-title-"_s + k);
    layout->addWidget(plain);
    // While choosing, the tick is the row's only control. Its click goes through tapEntry like a
    // tap on the row, and the rebuild that follows sets the tick from the selection.
    if (m_selection.active()) {
        auto* tick = new QCheckBox(controls);
        tick->setObjectName(u"tag-tick-"_s + k);
        tick->setChecked(m_selection.contains(row.key));
        connect(tick, &QCheckBox::clicked, this, [this, copy] { tapEntry(copy); });
        ends->addWidget(tick);
        return wrapper;
    }
    const bool hasNote = !row.entry.note.isEmpty();
    QToolButton* noteButton =
        smallButton(controls, drawn(colours.onSurfaceVariant, hasNote ? u"note-filled"_s : u"note"_s),
                    u"tag-note-"_s + k, m_sources.texts.t(u"app.tag_note"_s));
    noteButton->setMinimumSize(36, 36);
    connect(noteButton, &QToolButton::clicked, this, [this, copy] { askNote(copy); });
    ends->addWidget(noteButton);
    if (row.reorder) {
        auto* place = new QToolButton(controls);
        place->setObjectName(u"tag-pos-"_s + k);
        place->setText(QString::number(row.place));
        place->setMinimumSize(36, 36);
        place->setAutoRaise(true);
        place->setToolTip(m_sources.texts.t(u"app.sort_move_to"_s));
        connect(place, &QToolButton::clicked, this, [this, copy] { askPlace(copy); });
        ends->addWidget(place);
        auto* handle = new QLabel(controls);
        handle->setObjectName(u"tag-drag-"_s + k);
        handle->setPixmap(drawn(colours.onSurfaceVariant, u"drag"_s).pixmap(20, 20));
        handle->setMinimumSize(36, 36);
        handle->setAlignment(Qt::AlignCenter);
        handle->setToolTip(m_sources.texts.t(u"app.sort_move_to"_s));
        handle->setCursor(Qt::SizeVerCursor);
        // Marks this label as a handle for eventFilter, which ignores other watched objects
        // without this property, and tells it which entry is being dragged.
        handle->setProperty("dragKey", row.key);
        handle->installEventFilter(this);
        ends->addWidget(handle);
    }
    return wrapper;
}

// The last row of the list, there even when no tag exists yet.
QWidget* TagsScreen::newTagRow()
{
    auto* row = new TapRow([this] { askNewTag(); }, m_rowsHolder);
    row->setObjectName(u"tag-new"_s);
    row->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 8, 10);
    auto* plus = new QLabel(row);
    plus->setPixmap(drawn(colorsOf(this).primary, u"plus"_s).pixmap(20, 20));
    layout->addWidget(plus);
    layout->addWidget(plainLabel(m_sources.texts.t(u"app.new_tag"_s), row), 1);
    return row;
}

// What a tap does depends on the mode. While choosing, it goes to the selection; otherwise a verse
// opens as a preview, with its end only if it is a range, and other kinds open the way a history
// entry does.
void TagsScreen::tapEntry(const Row& row)
{
    if (m_selection.active()) {
        m_selection.tap(m_choosable, row.key);
        // `row` can be an element of m_rows, when called from keyPressEvent, and the rebuild
        // refills that list. It must not be used after this line.
        rebuild();
        return;
    }
    guarded(u"tag entry"_s, [&] {
        if (row.entry.kind == u"verse"_s) {
            m_sources.openers.showRefPreview(this, row.entry.from, m_sources.fields.primary,
                                             row.entry.isRange() ? std::optional<Ref>(row.entry.to) : std::nullopt);
            return;
        }
        m_sources.openers.openHistoryEntry(this, entryOf(row.entry));
    });
}

// The answer comes back later, when the page may be gone, so the handler holds a guarded pointer
// and the entry's id. No answer changes nothing, while an empty answer is passed on as an empty
// note.
void TagsScreen::askNote(const Row& row)
{
    const qint64 entryId = row.entry.id;
    QPointer<TagsScreen> self(this);
    askText(
        this, m_sources.texts.t(u"app.tag_note"_s), m_sources.texts.t(u"app.tag_note_hint"_s),
        m_sources.texts.t(u"app.save"_s), m_sources.texts.t(u"app.cancel"_s),
        [self, entryId](std::optional<QString> answer) {
            if (!self || !answer)
                return;
            guarded(u"tag note"_s, [&] { self->m_sources.tags.setEntryNote(entryId, answer->trimmed()); });
        },
        false, row.entry.note);
}

// Asks for a place counted from 1, with the present one filled in. Text that is not a whole number
// is dropped without a word.
void TagsScreen::askPlace(const Row& row)
{
    // Rows moved in place keep the row they were made with: the place is read now.
    int shownPlace = row.place;
    for (const Row& line : std::as_const(m_rows))
        if (line.kind == Row::Kind::Entry && line.key == row.key)
            shownPlace = line.place;
    const qint64 tagId = row.tag.id;
    const qint64 entryId = row.entry.id;
    QPointer<TagsScreen> self(this);
    askText(
        this, m_sources.texts.t(u"app.sort_move_to"_s), u"1 … "_s + QString::number(row.tag.count),
        m_sources.texts.t(u"app.save"_s), m_sources.texts.t(u"app.cancel"_s),
        [self, tagId, entryId](std::optional<QString> answer) {
            if (!self || !answer)
                return;
            bool ok = false;
            const int place = answer->trimmed().toInt(&ok);
            if (!ok)
                return;
            guarded(u"tag move"_s, [&] { self->m_sources.tags.moveEntry(tagId, entryId, place); });
        },
        true, QString::number(shownPlace));
}

// Moves an entry by one step within its tag. In the ids 5, 8, 9, moving 8 by -1 goes from index 1
// to 0; moving 5 by -1 would give -1 and is ignored, as is a step past the end.
void TagsScreen::moveBy(const Row& row, int delta)
{
    if (!row.reorder)
        return;
    // The list is complete even if not all rows have widgets yet, because m_rows holds all entries
    // of an open tag. That matters, since the whole order is stored and not just the move.
    QList<qint64> ids;
    for (const Row& line : std::as_const(m_rows))
        if (line.kind == Row::Kind::Entry && line.tag.id == row.tag.id)
            ids.append(line.entry.id);
    const int from = int(ids.indexOf(row.entry.id));
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= ids.size())
        return;
    m_focusKey = row.key;
    storeOwnOrder(row.tag.id, ids, from, to);
}

// Watches two sorts of object: the scroll area, for the keys that move an entry, and the drag
// handles, known by their dragKey property. Everything else goes on to QWidget.
bool TagsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The list's scroll area would take Alt+Up/Down as scrolling: they move the focused entry.
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            keyPressEvent(key);
            return true;
        }
    }
    // Dragging by the handle: the row follows no pointer, but where the button is let go among the
    // tag's rows decides its new place.
    const QVariant key = watched->property("dragKey");
    if (!key.isValid())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_dragKey = key.toString();
        // The press is used up here, so it does not reach the row beneath and count as a tap on
        // the entry.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && !m_dragKey.isEmpty()) {
        // The key is emptied before the drop is worked out, as the drop may rebuild the page and a
        // later release must not find it.
        const QString dragged = std::exchange(m_dragKey, QString());
        dropAt(dragged, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Finds the gap the pointer is in by comparing it with the middle of each shown row of the same
// tag. With middles at 100, 140 and 180, a release at 150 gives gap 2, before the third row; a
// release at 200 is below them all and gives 3, the end. Rows of other tags are passed over, so an
// entry can't leave its tag.
void TagsScreen::dropAt(const QString& key, const QPoint& global)
{
    const Row* dragged = nullptr;
    for (const Row& row : std::as_const(m_rows))
        if (row.kind == Row::Kind::Entry && row.key == key)
            dragged = &row;
    if (!dragged)
        return;
    const qint64 tagId = dragged->tag.id;
    QList<qint64> ids;
    int dropRow = -1;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.kind != Row::Kind::Entry || row.tag.id != tagId)
            continue;
        if (dropRow < 0) {
            const QWidget* shown = m_rowsHolder->findChild<QWidget*>(u"tag-entry-"_s + QString::number(row.entry.id));
            if (shown && global.y() < shown->mapToGlobal(QPoint(0, shown->height() / 2)).y())
                dropRow = int(ids.size());
        }
        // Added after the test, so ids.size() is the index of the row being looked at when dropRow
        // is set.
        ids.append(row.entry.id);
    }
    if (dropRow < 0)
        dropRow = int(ids.size());
    storeDrop(tagId, ids, int(ids.indexOf(dragged->entry.id)), dropRow);
}

// dropRow counts gaps in a list that still holds the dragged entry, whereas storeOwnOrder wants
// the index the entry ends at. In A B C D, dropping A into gap 3 puts it between C and D, and its
// final index is 2. No result means there is nothing to store.
void TagsScreen::storeDrop(qint64 tagId, const QList<qint64>& ids, int from, int dropRow)
{
    const std::optional<int> to = dropIndexWithout(from, dropRow);
    if (!to)
        return;
    storeOwnOrder(tagId, ids, from, *to);
}

// Stores the whole new order, then tries to show it by shifting one widget. While the flag is set
// the page ignores the tags' notice, which would otherwise rebuild the list under the move.
void TagsScreen::storeOwnOrder(qint64 tagId, const QList<qint64>& ids, int from, int to)
{
    bool stored = false;
    m_movingInPlace = true;
    guarded(u"tag move"_s, [&] {
        m_sources.tags.setOwnOrder(tagId, movedIds(ids, from, to));
        // Reached only if the order was stored. If not, the rebuild below shows the order as it
        // still stands.
        stored = true;
    });
    m_movingInPlace = false;
    if (stored && moveInPlace(tagId, from, to)) {
        // The moved widget is the same one as before, so the key kept for a rebuild is dropped;
        // left in place, it would be used by some later rebuild.
        m_focusKey.clear();
        return;
    }
    // Also makes up for the notice that was ignored while the flag was set.
    rebuild();
}

// Brings model, selection order and layout into line with a move already stored, and returns false
// before changing anything if it can't. `from` and `to` are indexes within the tag. With the rows
// head, walk, A, B, C the first entry is at 2, so moving A from 0 to 2 means moving row 2 to row
// 4.
bool TagsScreen::moveInPlace(qint64 tagId, int from, int to)
{
    auto ofTag = [&](qsizetype i) {
        return i >= 0 && i < m_rows.size() && m_rows[i].kind == Row::Kind::Entry && m_rows[i].tag.id == tagId;
    };
    qsizetype first = 0;
    while (first < m_rows.size() && !ofTag(first))
        ++first;
    const int a = int(first) + from;
    const int b = int(first) + to;
    // Rows not made yet, or a list that no longer matches: the whole list is made again.
    if (!ofTag(a) || !ofTag(b) || std::max(a, b) >= m_built)
        return false;
    // m_choosable holds entries only, without heads or walk rows, so its indexes differ from those
    // of m_rows and are looked up by key. Both are read before either list changes.
    const qsizetype chosenAt = m_choosable.indexOf(m_rows[a].key);
    const qsizetype chosenTo = m_choosable.indexOf(m_rows[b].key);
    if (chosenAt >= 0 && chosenTo >= 0)
        m_choosable.move(chosenAt, chosenTo);
    m_rows.move(a, b);
    // Valid because row i of the model is item i of the layout for all rows made so far. Once the
    // widget is taken out, inserting at `b` gives it its final index, as move() does in m_rows.
    QWidget* moved = m_list->itemAt(a)->widget();
    m_list->removeWidget(moved);
    m_list->insertWidget(b, moved);
    // The places between the two ends changed by one.
    for (int i = std::min(a, b); i <= std::max(a, b); ++i) {
        Row& row = m_rows[i];
        row.place = i - int(first) + 1;
        const QString k = QString::number(row.tag.id) + u'-' + entryKey(row.entry);
        if (QWidget* shown = m_list->itemAt(i)->widget())
            if (auto* place = shown->findChild<QToolButton*>(u"tag-pos-"_s + k))
                place->setText(QString::number(row.place));
    }
    // Lays the rows out at once, so a drop that follows directly is measured against their new
    // positions.
    m_list->activate();
    return true;
}

// A missing or blank answer leaves the name alone. The new name appears through the tags' notice,
// not from here.
void TagsScreen::askRename(const UserTag& tag)
{
    const qint64 id = tag.id;
    QPointer<TagsScreen> self(this);
    askText(
        this, m_sources.texts.t(u"app.rename"_s), m_sources.texts.t(u"app.tag_name"_s),
        m_sources.texts.t(u"app.save"_s), m_sources.texts.t(u"app.cancel"_s),
        [self, id](std::optional<QString> answer) {
            if (!self || !answer || answer->trimmed().isEmpty())
                return;
            guarded(u"tag rename"_s, [&] { self->m_sources.tags.renameTag(id, *answer); });
        },
        false, tag.name);
}

void TagsScreen::askDelete(const UserTag& tag)
{
    // A removal is confirmed: the tag goes with every entry and note on it.
    auto* box = new QMessageBox(QMessageBox::Question, m_sources.texts.t(u"app.delete"_s),
                                m_sources.texts.t(u"app.remove_q"_s, TextParams{{u"name"_s, tag.name}}),
                                QMessageBox::NoButton, this);
    box->setObjectName(u"tag-delete-confirm"_s);
    box->setTextFormat(Qt::PlainText);
    // open() returns at once and the box lives on by itself, so it has to delete itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = box->addButton(m_sources.texts.t(u"app.cancel"_s), QMessageBox::RejectRole);
    cancel->setObjectName(u"tag-delete-cancel"_s);
    QPushButton* yes = box->addButton(m_sources.texts.t(u"app.remove"_s), QMessageBox::AcceptRole);
    yes->setObjectName(u"tag-delete-yes"_s);
    // Cancel is the default, so pressing Enter without reading deletes nothing.
    box->setDefaultButton(cancel);
    const qint64 id = tag.id;
    QPointer<TagsScreen> self(this);
    connect(yes, &QPushButton::clicked, this, [self, id] {
        if (!self)
            return;
        // The page's own memory of the tag is cleared before the delete, because the notice sent
        // by the delete rebuilds the page from it and would meet keys of entries that are gone.
        self->m_openTags.remove(id);
        // The bar at the end matters: for tag 3 the prefix "3|" matches "3|17" but not "31|4",
        // which belongs to another tag.
        const QString prefix = QString::number(id) + u'|';
        ListSelection<QString> kept;
        const bool active = self->m_selection.active();
        for (const QString& key : self->m_selection.chosen())
            if (!key.startsWith(prefix))
                kept.addAll({key});
        // Read before clear() and put back only if it belongs to another tag. The choice is
        // restored only if select mode was on.
        const std::optional<QString> anchor = self->m_selection.anchor();
        self->m_selection.clear();
        if (active) {
            self->m_selection.addAll(kept.chosen());
            if (anchor && !anchor->startsWith(prefix))
                self->m_selection.markStart(*anchor);
        }
        // The tags' notice rebuilds the tab; a refused delete still shows the choice as it now is.
        bool deleted = false;
        guarded(u"tag delete"_s, [&] {
            self->m_sources.tags.deleteTag(id);
            deleted = true;
        });
        if (self && !deleted)
            self->rebuild();
    });
    box->open();
}

// The number of tags at the time of asking picks the new tag's colour. A blank name makes no tag.
void TagsScreen::askNewTag()
{
    const int existing = int(m_tags.size());
    QPointer<TagsScreen> self(this);
    askText(this, m_sources.texts.t(u"app.new_tag"_s), m_sources.texts.t(u"app.tag_name"_s),
            m_sources.texts.t(u"app.add"_s), m_sources.texts.t(u"app.cancel"_s),
            [self, existing](std::optional<QString> answer) {
                if (!self || !answer || answer->trimmed().isEmpty())
                    return;
                guarded(u"new tag"_s, [&] { self->m_sources.tags.createTag(*answer, newTagColor(existing)); });
            });
}

// Reads the entries of every tag from Tags, open or closed, because an entry stays chosen when its
// tag is folded up and m_rows no longer holds it. The keys are made as in read, so they match
// those in the selection.
QList<TagsScreen::Row> TagsScreen::allLines()
{
    QList<Row> lines;
    Tags& tags = m_sources.tags;
    guarded(u"tags copy"_s, [&] {
        for (const UserTag& tag : tags.tags()) {
            if (tag.count == 0)
                continue;
            for (const TaggedVerse& entry : tags.entries(tag.id)) {
                Row row;
                row.kind = Row::Kind::Entry;
                row.tag = tag;
                row.entry = entry;
                row.key = keyOf(tag.id, entry.id);
                lines.append(row);
            }
        }
    });
    return lines;
}

// The common part of the three copy actions, which differ in how a line is written and what stands
// between lines. It fits this page's texts and messenger to what copyChosenLines takes; without a
// messenger the message is dropped.
QString TagsScreen::copyOf(const std::function<QString(const Row&)>& lineOf, const QString& separator)
{
    const TextLookup t = [this](const QString& key, const TextArgs& args) {
        QMap<QString, QString> values;
        for (auto it = args.cbegin(); it != args.cend(); ++it)
            values.insert(it.key(), it.value());
        return m_sources.texts.t(key, values);
    };
    const Say say = [this](const QString& message) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->say(message);
    };
    return copyChosenLines<Row, QString>(
        allLines(), [](const Row& row) { return row.key; }, m_selection, lineOf, t, say, separator);
}

QString TagsScreen::chosenLinks()
{
    return copyOf([this](const Row& row) { return m_sources.entryTexts.link(entryOf(row.entry)); }, u"\n"_s);
}

QString TagsScreen::chosenRefs()
{
    return copyOf([this](const Row& row) { return m_sources.entryTexts.verseLine(entryOf(row.entry)); }, u"\n"_s);
}

QString TagsScreen::chosenText()
{
    // Shared by all lines of one copy. It is held by reference in the function below, which is
    // used only while copyOf runs.
    QuoteDepths depths;
    return copyOf(
        [this, &depths](const Row& row) {
            return tagTextLine(m_sources.reading, m_sources.entryTexts, entryOf(row.entry), row.entry.note, depths);
        },
        u"\n\n"_s);
}

// Lets the history's row, link and opening code serve tag entries too, so both look and act alike.
HistoryEntry TagsScreen::entryOf(const TaggedVerse& entry) const
{
    return tagVerseAsEntry(m_sources.reading, m_sources.fields.primary, entry);
}

// The focused widget tells what a key is for: tagRow sets "tagId" and entryRow sets "entryKey" on
// the part that takes the focus. Keys that fit neither go on to QWidget.
void TagsScreen::keyPressEvent(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    const QVariant tagId = focused ? focused->property("tagId") : QVariant();
    const QVariant entry = focused ? focused->property("entryKey") : QVariant();
    if (tagId.isValid()) {
        const qint64 id = tagId.toLongLong();
        UserTag tag;
        for (const UserTag& t : std::as_const(m_tags))
            if (t.id == id)
                tag = t;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            toggleTag(id);
            return;
        }
        // The test for an id keeps a tag that was not found in m_tags, left as an empty record,
        // from being renamed or deleted.
        if (event->key() == Qt::Key_F2 && !tag.builtin && tag.id) {
            askRename(tag);
            return;
        }
        if (event->key() == Qt::Key_Delete && !tag.builtin && tag.id) {
            askDelete(tag);
            return;
        }
    }
    if (entry.isValid()) {
        for (const Row& row : std::as_const(m_rows)) {
            if (row.kind != Row::Kind::Entry || row.key != entry.toString())
                continue;
            if ((event->modifiers() & Qt::AltModifier) &&
                (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
                moveBy(row, event->key() == Qt::Key_Up ? -1 : 1);
                // The return is needed after each action here: a move or a tap can refill m_rows,
                // and the loop must not go on over it.
                return;
            }
            // Space chooses only in select mode; otherwise it is passed on. Return and Enter act
            // in both modes.
            if (event->key() == Qt::Key_Space && m_selection.active()) {
                tapEntry(row);
                return;
            }
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                tapEntry(row);
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TagsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme chosen while the tab lives: its rows and drawn icons take the new colours. Made again
    // after the palette has reached every child, not while it is handed down.
    if (event->type() == QEvent::PaletteChange) {
        // One theme change may bring several of these events, each with its own timer. The first
        // timer to run rebuilds and clears the mark, and the rest then do nothing. On a hidden
        // page the mark stays for showEvent.
        m_dirty = true;
        QTimer::singleShot(0, this, [this] {
            if (m_dirty && isVisible())
                rebuild();
        });
    }
}

// Catches up with whatever was only noted while the page was hidden; with no change since then,
// the rows are kept as they are.
void TagsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_dirty)
        rebuild();
}

} // namespace qf
