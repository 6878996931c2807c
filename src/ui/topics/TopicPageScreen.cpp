/*
 * Shows one topic, either as a foldable outline or, when the core has no lines for it, as a plain
 * verse list. TopicOutline holds the state; buttons, headings and references alter it through
 * change(), which then runs rebuild() to make the bar, the rows and the tab order anew. Rows are
 * built in batches as the scroll bar nears its end. New languages, packs or tags rebuild a visible
 * page at once and a hidden one when it is next shown. The constructor draws no outline, so
 * whoever creates the page calls rebuild() afterwards.
 */
#include "ui/topics/TopicPageScreen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/info/HelpIcon.h"
#include "ui/notes/FeedbackButton.h"
#include "ui/original/wordstudy/HeaderButtons.h"
#include "ui/reader/marks/FavoriteStar.h"
#include "ui/reader/marks/VerseMarkLookup.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/search/PickActions.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/topics/RefRun.h"
#include "ui/verse/RefChips.h"
#include "ui/verse/VerseListScreen.h"
#include "ui/verse/VerseRefs.h"
#include "ui/widgets/controls/ClearedLayout.h"
#include "ui/widgets/controls/FlatIconButton.h"
#include "ui/widgets/controls/LineIcon.h"
#include "ui/widgets/controls/TapRow.h"
#include "ui/widgets/lists/SelectBar.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Compared with the width of the window, not of the page.
constexpr int kNarrowBelow = 600;
constexpr int kRowBatch = 60;
// The same indent values as in RefRun.cpp, so that opened verses start at the same left edge as
// the run they belong to.
constexpr int kIndentStep = 14;
constexpr int kIndentStart = 16;
constexpr int kPickedPerKey = 200;

QToolButton* iconButton(QWidget* parent, const QIcon& icon, const QString& key, const QString& tip)
{
    return flatIconButton(parent, icon, key, tip, 22);
}

// Small line icons for the outline's own buttons.
QIcon outlineIcon(const QString& shape, const QColor& colour)
{
    return lineIcon(colour, 22, [shape](QPainter& p) {
        // Drawn on a 24-unit square.
        if (shape == u"expand"_s || shape == u"collapse"_s) {
            // Two chevrons, one below the other. For "expand" each dips from y to y + 4 and back,
            // as 7, 11, 7; for "collapse" it rises instead, as 11, 7, 11.
            const bool down = shape == u"expand"_s;
            for (int y : {7, 14}) {
                QPolygonF chevron;
                chevron << QPointF(6, down ? y : y + 4) << QPointF(12, down ? y + 4 : y)
                        << QPointF(18, down ? y : y + 4);
                p.drawPolyline(chevron);
            }
        } else if (shape == u"show"_s || shape == u"hide"_s) {
            p.drawEllipse(QPointF(12, 12), 3, 3);
            // A quadratic curve gets only halfway to its control point: with controls at 3 and 21
            // the lids peak at 7.5 and 16.5, which leaves room for the pupil from 9 to 15.
            QPainterPath eye;
            eye.moveTo(3, 12);
            eye.quadTo(12, 3, 21, 12);
            eye.quadTo(12, 21, 3, 12);
            p.drawPath(eye);
            if (shape == u"hide"_s)
                p.drawLine(QPointF(4, 4), QPointF(20, 20));
        } else if (shape == u"dots"_s) {
            for (int y : {6, 12, 18})
                p.drawEllipse(QPointF(12, y), 1.2, 1.2);
        } else if (shape == u"open"_s || shape == u"closed"_s) {
            QPolygonF arrow;
            if (shape == u"open"_s)
                arrow << QPointF(7, 9) << QPointF(12, 15) << QPointF(17, 9);
            else
                arrow << QPointF(9, 7) << QPointF(15, 12) << QPointF(9, 17);
            p.drawPolyline(arrow);
        }
    });
}

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A heading that folds: a Tab stop that Enter or Space folds as a tap does, ringed while it has
// the focus.
class FoldRow : public TapRow
{
public:
    // The base is initialised first and gets a copy; only then is the function moved into m_fold.
    // Moving it into the base would leave m_fold empty and break the keyboard.
    FoldRow(std::function<void()> fold, QWidget* parent) : TapRow(fold, parent), m_fold(std::move(fold))
    {
        // Reached by Tab only: a click folds without leaving a ring behind.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Folding remakes the rows, this one included, so nothing of the row is used after the
            // call.
            m_fold();
            return;
        }
        TapRow::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        TapRow::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        TapRow::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent* event) override
    {
        TapRow::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }

private:
    std::function<void()> m_fold;
};

void paint(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

TopicPageScreen::TopicPageScreen(const TopicPageSources& sources, QString name, QString lang, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_name(std::move(name)), m_lang(std::move(lang))
{
    setObjectName(u"topic-page"_s);
    setFocusPolicy(Qt::StrongFocus);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QList<TopicLine> lines;
    // A core that is not open leaves the list empty, which leads to the verse list below.
    guarded(u"topic page lines"_s, [&] {
        if (CoreData* core = m_sources.databases.core())
            if (CoreDb* reader = core->reader())
                lines = reader->topicLines(m_name);
    });
    m_title = titleText();
    if (lines.isEmpty()) {
        // No outline: the topic's verses as a list.
        const VerseListSources listSources{.texts = m_sources.texts,
                                           .databases = m_sources.databases,
                                           .reading = m_sources.reading,
                                           .packs = m_sources.packs,
                                           .openers = m_sources.openers};
        m_verseList = new VerseListScreen(
            listSources, m_title, m_lang, [this] { return verseListUnits(); }, std::nullopt, std::nullopt, this);
        m_column->addWidget(m_verseList);
        // From here on m_outline stays null for such a page, which is why buildMore(), picked(),
        // leaveSelect() and resizeEvent() test it, and rebuild() turns to the list first.
        return;
    }
    // The edition is looked up at each question, so the answer follows the databases that are open
    // at that time.
    m_outline = std::make_unique<TopicOutline>(std::move(lines), [this](int book) {
        const LangDb* db = edition();
        return db && db->hasBook(book);
    });
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"topic-rows"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHolder = new QWidget(m_scroll);
    m_rows = new QVBoxLayout(m_rowsHolder);
    m_rows->setContentsMargins(0, 0, 0, 32);
    m_rows->setSpacing(0);
    // The stretch stays last and holds a short page at the top; rows go in before it, at index
    // m_built.
    m_rows->addStretch(1);
    m_scroll->setWidget(m_rowsHolder);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Builds the next batch one screen ahead of the end: with a maximum of 3000 and a viewport
        // 800 high, from 2200 on.
        if (value >= m_scroll->verticalScrollBar()->maximum() - m_scroll->viewport()->height())
            buildMore();
    });
    // Rebuilding a page nobody sees is put off; showEvent() makes up for it.
    const auto follow = [this] {
        if (isVisible())
            rebuild();
        else
            m_dirty = true;
    };
    connect(&m_sources.reading, &Reading::languagesChanged, this, follow);
    connect(&m_sources.packs, &Packs::packsChanged, this, follow);
    connect(&m_sources.tags, &Tags::tagsChanged, this, follow);
}

// Defined here, where the types behind the unique_ptr members are complete, as deleting them
// requires.
TopicPageScreen::~TopicPageScreen() = default;

// Falls back to the primary language when the page's own edition is not there. The result can
// still be null, so callers check it, and it is fetched anew each time instead of being kept.
LangDb* TopicPageScreen::edition() const
{
    if (LangDb* db = m_sources.databases.lang(m_lang))
        return db;
    return m_sources.databases.lang(m_sources.fields.primary);
}

// With a primary language other than English the translated label comes first and the stored name
// follows: "Glaube" for "Faith" gives "Glaube (Faith)". Without a label the stored name stands
// alone.
QString TopicPageScreen::titleText() const
{
    if (m_sources.fields.primary == u"en"_s)
        return m_name;
    QString title = m_name;
    guarded(u"topic page title"_s, [&] {
        if (LangDb* primary = m_sources.databases.lang(m_sources.fields.primary))
            if (const std::optional<TranslatedLabel> label = primary->labels().topicLabel(m_name))
                title = label->text + u" ("_s + m_name + u')';
    });
    return title;
}

// Spreads each range into single verses and collects the units covering them, in the order of the
// three sources. A range from verse 16 to 18 asks three times; a unit that covers both 16 and 17
// comes back twice but is added once, by its seq.
QList<Unit> TopicPageScreen::verseListUnits()
{
    QList<Unit> units;
    LangDb* db = edition();
    CoreData* core = m_sources.databases.core();
    CoreDb* reader = core ? core->reader() : nullptr;
    if (!db || !reader)
        return units;
    QSet<qint64> seen;
    for (const QString& source : {u"Thompson"_s, u"Torrey"_s, u"Nave"_s}) {
        for (const TopicRange& range : reader->topicVerses(source, m_name)) {
            for (int verse = range.first.verse; verse <= range.lastVerse; ++verse) {
                for (const Unit& unit : db->covering(Ref{range.first.book, range.first.chapter, verse})) {
                    if (!seen.contains(unit.seq)) {
                        seen.insert(unit.seq);
                        units.append(unit);
                    }
                }
            }
        }
    }
    return units;
}

// The order matters: layBar() also puts the scroll area into the column on its first run, and
// orderTabs() can only chain widgets that the other two have already made.
void TopicPageScreen::rebuild()
{
    m_dirty = false;
    if (m_verseList) {
        guarded(u"topic page"_s, [this] { m_verseList->rebuild(); });
        return;
    }
    guarded(u"topic page"_s, [this] {
        m_title = titleText();
        layBar();
        layRows();
        orderTabs();
    });
}

void TopicPageScreen::orderTabs()
{
    // The bar and the rows are made again on each change and would join the end of Tab's round,
    // after the rest of the window: they go back in the order they are shown.
    QList<QWidget*> chain;
    // Parts that are not laid out at the moment are null and skipped. Windows are left out because
    // a menu is a child of its button but has a focus round of its own.
    for (QWidget* part : {m_bar, m_narrowHead, static_cast<QWidget*>(m_selectBar), m_rowsHolder})
        if (part)
            for (QWidget* w : part->findChildren<QWidget*>())
                if (w->focusPolicy() != Qt::NoFocus && !w->isWindow())
                    chain.append(w);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// The step runs first, since everything drawn afterwards is read back from the outline. The widget
// that started it is replaced along the way, so a step should capture keys, ids or nodes and not
// row widgets.
void TopicPageScreen::change(const std::function<void()>& step)
{
    step();
    rebuild();
}

void TopicPageScreen::layBar()
{
    const bool narrow = windowSizeOf(this).width() < kNarrowBelow;
    // Remembered so that resizeEvent() can tell when the layout has to switch.
    m_laidNarrow = narrow;
    for (QWidget* old : {m_bar, m_narrowHead, static_cast<QWidget*>(m_selectBar)}) {
        if (old) {
            m_column->removeWidget(old);
            old->hide();
            // Deleted later because this often runs inside a click on one of these very buttons,
            // which must survive until its signal returns. Hiding keeps the old bar from showing
            // until then.
            old->deleteLater();
        }
    }
    // The narrow heading and the select bar are not made on each run, so their old pointers must
    // not linger for orderTabs() or the next run.
    m_bar = m_narrowHead = nullptr;
    m_selectBar = nullptr;
    // Only the first run adds the scroll area; later bars are inserted above it.
    if (m_column->indexOf(m_scroll) < 0)
        m_column->addWidget(m_scroll, 1);
    const ThemeColors& colours = colorsOf(this);
    const QColor iconColour = colours.onSurfaceVariant;
    TopicOutline& outline = *m_outline;
    const bool canExpand = outline.canExpand();
    const bool canCollapse = outline.canCollapse();
    const bool anyKeys = !outline.pageKeys().isEmpty();
    const bool canShowAll = outline.canShowAll();
    const bool canHideAll = outline.canHideAll();
    // Used for the bar in a wide window and for the heading below it in a narrow one. A topic
    // without verse keys gets neither button.
    auto verseButtons = [&](QWidget* parent, QHBoxLayout* row) {
        if (!anyKeys)
            return;
        QToolButton* all = iconButton(parent, outlineIcon(u"show"_s, iconColour), u"topic-verses-all"_s,
                                      m_sources.texts.t(u"app.verses_show_all"_s));
        all->setEnabled(canShowAll);
        connect(all, &QToolButton::clicked, this, [this] { change([this] { m_outline->showVerses(); }); });
        QToolButton* none = iconButton(parent, outlineIcon(u"hide"_s, iconColour), u"topic-verses-none"_s,
                                       m_sources.texts.t(u"app.verses_hide_all"_s));
        none->setEnabled(canHideAll);
        connect(none, &QToolButton::clicked, this, [this] { change([this] { m_outline->hideVerses(); }); });
        row->addWidget(all);
        row->addWidget(none);
    };

    m_bar = new QWidget(this);
    m_bar->setObjectName(u"topic-bar"_s);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 4, 8, 4);
    PageStack* stack = PageStack::of(this);
    // The first page of the stack has nothing to go back to. The parent is tested as well because
    // a gated page sits inside the gate, and then it is the gate that the stack holds.
    if (stack && stack->indexOf(this) != 0 && stack->indexOf(parentWidget()) != 0) {
        QToolButton* back =
            iconButton(m_bar, shellIcon(ShellIcon::Back, iconColour), u"page-back"_s, m_sources.texts.t(u"app.back"_s));
        connect(back, &QToolButton::clicked, this, [this] {
            // In select mode the first press only ends the selection; the next one leaves the
            // page.
            if (leaveSelect())
                return;
            if (PageStack* s = PageStack::of(this))
                s->pop();
        });
        row->addWidget(back);
    }
    // In a narrow window the label stays, empty, as the stretching space that pushes the buttons
    // to the right; the title itself goes into the heading below.
    auto* title = textLabel(narrow ? QString() : m_title, m_bar);
    title->setWordWrap(false);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    title->setMinimumWidth(0);
    // Ignoring the size hint lets a long title be cut instead of forcing the window wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title, 1);
    // The star is tied to the stored name, not the translated title, and to the language of the
    // edition really shown, which may be the fallback.
    auto* star =
        new FavoriteStar(m_sources.tags, m_sources.reading, m_sources.packs, m_sources.settings, m_sources.texts,
                         u"topic"_s, m_name, edition() ? edition()->lang() : m_lang, m_title, m_bar);
    row->addWidget(star);
    star->rebuild();
    row->addWidget(noteIcon(m_bar, m_sources.texts, m_sources.fields, m_sources.settings, m_sources.openers,
                            u"topic:"_s + m_name));
    if (QToolButton* help =
            helpIcon(m_bar, m_sources.texts, m_sources.fields, m_sources.settings, m_sources.openers, u"topics"_s))
        row->addWidget(help);
    // A narrow bar folds these two actions into a menu and a wide one shows them as buttons; the
    // object names are the same in both. With nothing to fold, both leave them out.
    if (narrow && outline.anyExpandable()) {
        QToolButton* menuButton = iconButton(m_bar, outlineIcon(u"dots"_s, iconColour), u"topic-fold-menu"_s,
                                             m_sources.texts.t(u"app.more"_s));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        // The dots say that a menu opens; no arrow of the style beside them.
        menuButton->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
        auto* menu = new QMenu(menuButton);
        QAction* open = menu->addAction(m_sources.texts.t(u"app.expand_all"_s));
        open->setObjectName(u"topic-expand-all"_s);
        open->setEnabled(canExpand);
        QAction* close = menu->addAction(m_sources.texts.t(u"app.collapse_all"_s));
        close->setObjectName(u"topic-collapse-all"_s);
        close->setEnabled(canCollapse);
        connect(open, &QAction::triggered, this, [this] { change([this] { m_outline->openAll(); }); });
        connect(close, &QAction::triggered, this, [this] { change([this] { m_outline->closeAll(); }); });
        menuButton->setMenu(menu);
        row->addWidget(menuButton);
    } else if (!narrow) {
        if (outline.anyExpandable()) {
            QToolButton* open = iconButton(m_bar, outlineIcon(u"expand"_s, iconColour), u"topic-expand-all"_s,
                                           m_sources.texts.t(u"app.expand_all"_s));
            open->setEnabled(canExpand);
            connect(open, &QToolButton::clicked, this, [this] { change([this] { m_outline->openAll(); }); });
            QToolButton* close = iconButton(m_bar, outlineIcon(u"collapse"_s, iconColour), u"topic-collapse-all"_s,
                                            m_sources.texts.t(u"app.collapse_all"_s));
            close->setEnabled(canCollapse);
            connect(close, &QToolButton::clicked, this, [this] { change([this] { m_outline->closeAll(); }); });
            row->addWidget(open);
            row->addWidget(close);
        }
        verseButtons(m_bar, row);
    }
    const QString lang = m_lang;
    const QString name = m_name;
    QToolButton* link = linkIcon(m_bar, m_sources.texts, [lang, name] { return searchLink(lang, name); });
    link->setObjectName(u"topic-link"_s);
    row->addWidget(link);
    m_column->insertWidget(0, m_bar);

    // Counts the places above the scroll area: the bar has 0, the narrow heading 1 when there is
    // one, and the select bar the next free place, 1 or 2.
    int at = 1;
    if (narrow) {
        m_narrowHead = new QWidget(this);
        auto* head = new QHBoxLayout(m_narrowHead);
        head->setContentsMargins(16, 4, 8, 4);
        auto* heading = textLabel(m_title, m_narrowHead);
        heading->setObjectName(u"topic-name"_s);
        heading->setToolTip(m_title);
        heading->setAccessibleName(m_title);
        QFont big = heading->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        heading->setFont(big);
        // Room for two lines and a little more: a line spacing of 30 gives 62. A longer title is
        // cut there, so the tooltip carries it whole.
        heading->setMaximumHeight(QFontMetrics(big).lineSpacing() * 2 + 2);
        head->addWidget(heading, 1);
        verseButtons(m_narrowHead, head);
        m_column->insertWidget(at++, m_narrowHead);
    }
    if (outline.selection().active()) {
        SelectBar::Actions actions;
        // Reads m_selectBar when it runs, not now, so it must not be called before the assignment
        // below.
        actions.extra = [this](bool anyChosen) {
            const PickSources pickSources{m_sources.tags,   m_sources.databases, m_sources.settings,
                                          m_sources.fields, m_sources.texts,     m_sources.openers};
            return versePickActions(
                m_selectBar, pickSources, [this] { return edition(); }, anyChosen, [this] { return picked(); },
                u"topic-pick"_s);
        };
        m_selectBar = new SelectBar(
            u"topic"_s, u"app.select_verses_hint"_s,
            [this](const QString& key, const TextArgs& args) {
                QMap<QString, QString> values;
                for (auto it = args.cbegin(); it != args.cend(); ++it)
                    values.insert(it.key(), it.value());
                return m_sources.texts.t(key, values);
            },
            actions, this);
        m_selectBar->setObjectName(u"topic-pick-bar"_s);
        // The visible keys are passed as a function because layRows() refills them after this bar
        // is made; a copy taken here would be one layout behind.
        m_selectBar->bind<QString>(
            &m_outline->selection(), [this] { return m_outline->visibleKeys(); },
            [this](const SelectBar::Action& action) { change(action); });
        m_column->insertWidget(at++, m_selectBar);
    }
}

void TopicPageScreen::layRows()
{
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // At least as many rows as before are made, so the old scroll position still exists: 180 built
    // rows give 180 again, and a first layout gives 60.
    const int keep = std::max(m_built, kRowBatch);
    // Made anew so that changed tags and notes are picked up, and before any row, since makeRow()
    // hands it on. A run reads it only while it is being built.
    m_marks = std::make_unique<VerseMarkLookup>(m_sources.tags, m_sources.notes, colorsOf(this).primary);
    m_specs = m_outline->rows();
    // A row with the focus would hand it on as it is hidden, scrolling the page and building rows
    // into the layout being emptied: the page holds the focus meanwhile and gives it back after.
    QString focusedKey;
    if (QWidget* focused = QApplication::focusWidget(); focused && m_rowsHolder->isAncestorOf(focused)) {
        // Object names are made from node ids and reference keys, so the new row for the same item
        // can be found by the old one's name.
        focusedKey = focused->objectName();
        setFocus(Qt::OtherFocusReason);
    }
    // Emptying and filling the layout can move the scroll bar, whose signal calls buildMore(); the
    // flag stops that from adding rows halfway through.
    m_laying = true;
    clearLaidOutWidgets(m_rows, 1);
    m_built = 0;
    while (m_built < std::min<int>(keep, int(m_specs.size()))) {
        // m_built must be the index of the row being made, as makeRow() reads it for the space
        // above a source title.
        m_rows->insertWidget(m_built, makeRow(m_specs[m_built]));
        ++m_built;
    }
    m_laying = false;
    // The holder takes its new size before the scroll bar is set, because a value beyond the
    // current maximum would be cut back to it.
    m_rowsHolder->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // A row made just now is shown by the next turn of the event loop: only one hidden by hand is
    // passed over.
    if (!focusedKey.isEmpty())
        for (QWidget* w : m_rowsHolder->findChildren<QWidget*>(focusedKey))
            if ((!w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide)) &&
                w->focusPolicy() != Qt::NoFocus) {
                // The first match that can take the focus gets it. If the item is gone, for
                // example under a heading now closed, the page keeps the focus and Escape still
                // reaches it.
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
}

void TopicPageScreen::buildMore()
{
    if (!m_outline || m_laying || m_built >= m_specs.size())
        return;
    // With 150 rows in all and 120 built, this stops at 150 instead of 180.
    const int until = std::min<int>(m_built + kRowBatch, int(m_specs.size()));
    guarded(u"topic page rows"_s, [&] {
        while (m_built < until) {
            m_rows->insertWidget(m_built, makeRow(m_specs[m_built]));
            // Raised only once the row is in the layout, so the count stays right if making a row
            // throws.
            ++m_built;
        }
    });
    // The new rows would otherwise come last in Tab's round, after the rest of the window.
    orderTabs();
}

// Makes the widget for one row of the outline. The row's node belongs to m_outline, whose tree is
// not rebuilt, so the callbacks made here may keep pointing at it.
QWidget* TopicPageScreen::makeRow(const TopicRow& row)
{
    const ThemeColors& colours = colorsOf(this);
    switch (row.kind) {
    case TopicRow::Kind::Source: {
        QString heading;
        if (CoreData* core = m_sources.databases.core())
            if (CoreDb* reader = core->reader())
                heading = reader->topicSourceHeading().value(row.node->source);
        auto* label = textLabel(heading, m_rowsHolder);
        label->setObjectName(u"topic-source-"_s + QString::number(row.node->source));
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.25);
        font.setWeight(QFont::Medium);
        label->setFont(font);
        paint(label, colours.primary);
        // The first row of the page gets 8 above it, a later source 20 to set it off from the
        // index before.
        label->setContentsMargins(16, m_built == 0 ? 8 : 20, 16, 6);
        return label;
    }
    case TopicRow::Kind::Heading:
        return headingRow(*row.node);
    case TopicRow::Kind::Run: {
        RefRunArgs args;
        args.nodeId = row.node->id;
        args.lines = row.lines;
        args.depth = row.depth;
        args.edition = edition();
        if (CoreData* core = m_sources.databases.core())
            args.core = core->reader();
        // Passed by pointer, not copied: the run looks at the selection again when it is tapped.
        args.shownKeys = &m_outline->shownKeys();
        args.selection = &m_outline->selection();
        args.marks = m_marks.get();
        args.t = [this](const QString& key) { return m_sources.texts.t(key); };
        args.onToggle = [this](const QString& key) { change([this, key] { m_outline->toggleRef(key); }); };
        args.onPick = [this](const QString& key) {
            // The visible keys go along to give the selection the order of the lines on the page.
            change([this, key] { m_outline->selection().tap(m_outline->visibleKeys(), key); });
        };
        args.onMarkStart = [this](const QString& key) {
            change([this, key] { m_outline->selection().markStart(key); });
        };
        args.onChapter = [this](int book, int chapter) { openChapter(book, chapter); };
        // A preview leaves the outline as it is, so it does not go through change().
        args.onPreview = [this](const Ref& ref) { m_sources.openers.showRefPreview(this, ref, m_lang, std::nullopt); };
        auto* run = new RefRun(std::move(args), m_rowsHolder);
        run->setObjectName(row.key);
        return run;
    }
    case TopicRow::Kind::Verses: {
        RefChipHost host;
        host.edition = [this] { return edition(); };
        host.open = [this](const Ref& kjv) {
            // Back to the first page of the stack, so that the reader is not left hidden under
            // this one.
            if (PageStack* stack = PageStack::of(this))
                stack->popToFirst();
            m_sources.reading.openKjv(kjv, std::nullopt, m_lang);
        };
        host.t = [this](const QString& key) { return m_sources.texts.t(key); };
        const QString key = row.key;
        // Closing the block toggles the same key that opened it from the run.
        auto* block = new InlineRefBlock(
            host, row.ref, row.last, [this, key] { change([this, key] { m_outline->toggleRef(key); }); },
            row.depth * kIndentStep + kIndentStart, m_rowsHolder);
        block->setObjectName(u"inline-"_s + key);
        return block;
    }
    }
    // Reached only by a value outside the enum; callers insert the result without testing it, so
    // it must be a widget.
    return new QWidget(m_rowsHolder);
}

QWidget* TopicPageScreen::headingRow(const TopicNode& node)
{
    const ThemeColors& colours = colorsOf(this);
    // A node without a line reads as an empty one: depth 0, no number, and the general heading
    // text below.
    const TopicLine line = node.line.value_or(TopicLine{});
    std::optional<TranslatedLabel> label;
    // Stored headings are looked up for translation only when there is text and the primary
    // language is not English.
    if (!line.text.isEmpty() && m_sources.fields.primary != u"en"_s) {
        guarded(u"topic heading label"_s, [&] {
            if (LangDb* primary = m_sources.databases.lang(m_sources.fields.primary))
                label = primary->labels().headingLabel(m_name, line.text);
        });
    }
    QString shown = label ? label->text : line.text;
    if (line.text.isEmpty())
        shown = m_sources.texts.t(u"app.topics.general"_s);
    const bool expandable = m_outline->expandable(node.id);
    const bool open = m_outline->isOpen(node.id);

    const int id = node.id;
    QWidget* row = expandable
                       ? new FoldRow([this, id] { change([this, id] { m_outline->toggleHeading(id); }); }, m_rowsHolder)
                       : new QWidget(m_rowsHolder);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(4);
    // A folding heading starts 14 further left because its arrow stands before the text: at depth
    // 1 the arrow begins at 16, while the text of a plain heading begins at 30.
    layout->setContentsMargins(line.depth * kIndentStep + (expandable ? 2 : kIndentStart), 4, 8, 4);
    if (expandable) {
        auto* arrow = new QLabel(row);
        arrow->setPixmap(outlineIcon(open ? u"open"_s : u"closed"_s, colours.outline).pixmap(18, 18));
        arrow->setFixedSize(18, 18);
        layout->addWidget(arrow, 0, Qt::AlignTop);
    }
    auto* text = textLabel((line.num.isEmpty() ? QString() : u"("_s + line.num + u") "_s) + shown, row);
    text->setObjectName(u"topic-heading-text-"_s + QString::number(node.id));
    QFont font = text->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    if (line.style == u"s"_s)
        font.setItalic(true);
    else
        font.setWeight(QFont::Bold);
    // The underline marks a translation flagged as made by machine.
    if (label && label->machine)
        font.setUnderline(true);
    text->setFont(font);
    layout->addWidget(text, 1);
    // The aside holds the stored text when a translation is shown, and the number of reference
    // lines while the heading is closed, as in "(Faith)  (12)".
    QStringList notes;
    if (label)
        notes << u"("_s + line.text + u")"_s;
    if (expandable && !open)
        notes << u"("_s + QString::number(node.refLines()) + u")"_s;
    if (!notes.isEmpty()) {
        auto* aside = textLabel(notes.join(u"  "_s), row);
        aside->setObjectName(u"topic-heading-count-"_s + QString::number(node.id));
        aside->setWordWrap(false);
        paint(aside, colours.outline);
        layout->addWidget(aside, 0, Qt::AlignTop);
    }
    // A heading without children ends here, with no fold name and no verse buttons.
    if (!expandable)
        return row;
    row->setObjectName(u"topic-heading-"_s + QString::number(node.id));
    if (!m_outline->keysOf(node).isEmpty()) {
        QToolButton* show =
            iconButton(row, outlineIcon(u"show"_s, colours.onSurfaceVariant),
                       u"topic-heading-show-"_s + QString::number(id), m_sources.texts.t(u"app.verses_show_here"_s));
        const TopicNode* target = &node;
        connect(show, &QToolButton::clicked, this,
                [this, target] { change([this, target] { m_outline->showUnder(*target); }); });
        QToolButton* hide =
            iconButton(row, outlineIcon(u"hide"_s, colours.onSurfaceVariant),
                       u"topic-heading-hide-"_s + QString::number(id), m_sources.texts.t(u"app.verses_hide_here"_s));
        // The set is cached since the call above, so this inserts nothing. It is used at once and
        // not kept, because the reference can go stale when another node's keys are added.
        const QSet<QString>& keys = m_outline->keysOf(node);
        // Enabled as soon as one reference below the heading is shown, even if the heading itself
        // is closed.
        hide->setEnabled(keys.intersects(m_outline->shownKeys()));
        connect(hide, &QToolButton::clicked, this,
                [this, target] { change([this, target] { m_outline->hideUnder(*target); }); });
        layout->addWidget(show, 0, Qt::AlignTop);
        layout->addWidget(hide, 0, Qt::AlignTop);
    }
    return row;
}

void TopicPageScreen::openChapter(int book, int chapter)
{
    LangDb* db = edition();
    if (!db)
        return;
    if (PageStack* stack = PageStack::of(this))
        stack->popToFirst();
    guarded(u"topic chapter link"_s, [&] {
        // The chapter follows the King James numbering, so the unit holding its first verse is
        // looked up and the reader opens at that unit's own book and chapter, which can have
        // another number.
        if (const std::optional<Unit> unit = db->holder(Ref{book, chapter, 1}))
            m_sources.reading.open(unit->ref.book, unit->ref.chapter);
    });
}

// Turns the chosen keys back into references and these into the edition's units, in the order of
// pickedKeys(). References that overlap give each unit once. Without an edition or an outline the
// list is empty.
QList<SearchPick::Picked> TopicPageScreen::picked()
{
    QList<SearchPick::Picked> out;
    LangDb* db = edition();
    if (!db || !m_outline)
        return out;
    QSet<qint64> seen;
    for (const QString& key : m_outline->pickedKeys()) {
        const std::optional<TopicTarget> target = parseTopicRefKey(key);
        if (!target)
            continue;
        for (const Unit& unit : refUnits(*db, target->first, target->second, kPickedPerKey)) {
            if (seen.contains(unit.seq))
                continue;
            seen.insert(unit.seq);
            out.append({db->lang(), unit});
        }
    }
    return out;
}

// Tells whether there was a selection to end, so Back and Escape know if the press has been used
// up or should have its usual effect.
bool TopicPageScreen::leaveSelect()
{
    if (!m_outline || !m_outline->selection().active())
        return false;
    change([this] { m_outline->selection().leave(); });
    return true;
}

void TopicPageScreen::keyPressEvent(QKeyEvent* event)
{
    // The key is tested first, so only Escape can end the selection. Outside select mode Escape is
    // passed on like other keys.
    if (event->key() == Qt::Key_Escape && leaveSelect()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TopicPageScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_dirty)
        rebuild();
}

void TopicPageScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit lays the bar again: going from 620 to 580 does, from 580 to 560 does
    // not. Before the first layBar() there is no remembered value, and early resizes do nothing.
    if (m_outline && m_laidNarrow && *m_laidNarrow != (windowSizeOf(this).width() < kNarrowBelow))
        guarded(u"topic page"_s, [this] { layBar(); });
}

} // namespace qf
