/*
 * Shows the active bookmark and a chip for each bookmark, and turns clicks into bookmark actions.
 * Changes to the bookmarks, languages, packs or theme arrive as signals and lead to rebuild, which
 * settles the order and the active id, then fills the header and the chips. The rows are read
 * again only after a bookmarks change or while no order exists; other signals redraw from the kept
 * ones. Between rebuilds the click handlers rely on m_activeId, which is empty whenever the header
 * shows no bookmark.
 */
#include "ui/reader/bookmarks/BookmarkBar.h"

#include <exception>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/reader/bookmarks/BookmarkActions.h"
#include "ui/reader/bookmarks/BookmarkChip.h"
#include "ui/reader/bookmarks/BookmarkIcons.h"
#include "ui/reader/bookmarks/BookmarkPlaces.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Header and chip row add up with the one-pixel divider to a bar 97 high.
constexpr int kHeaderHeight = 44;
constexpr int kChipRowHeight = 52;
constexpr int kCircle = 28;
constexpr int kButton = 44;

QToolButton* barButton(QWidget* parent, const QString& key)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kButton, kButton);
    button->setIconSize(QSize(24, 24));
    return button;
}

QToolButton* segment(QWidget* parent, const QString& key)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(32);
    return button;
}

QPixmap circleOf(const BookmarkColors& colors, qreal ratio)
{
    // The pixmap holds device pixels while the painter works in logical ones: at ratio 2 it is 56
    // by 56 but is still drawn on as 28 by 28.
    QPixmap pixmap(QSize(kCircle, kCircle) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.accent, 1.5));
    painter.setBrush(colors.fill);
    // Inset by half the 1.5 pen, the outline runs exactly from 0 to 28 and is not cut at the
    // edges.
    painter.drawEllipse(QRectF(0.75, 0.75, kCircle - 1.5, kCircle - 1.5));
    const int icon = 16;
    // The 16 wide icon starts at (28 - 16) / 2 = 6 on both axes.
    painter.drawPixmap(QPointF((kCircle - icon) / 2.0, (kCircle - icon) / 2.0),
                       readerIcon(ReaderIcon::BookmarkFilled, colors.onFill, icon).pixmap(icon, icon));
    return pixmap;
}

} // namespace

// The initialisers run in the order the header declares the members, so m_name must stand before
// the labels created inside it, and m_flow before its two segments. The bar has no texts, icons or
// chips until rebuild is first called.
BookmarkBar::BookmarkBar(const BookmarkSources& sources, const Packs& packs, const Settings& settings, Openers& openers,
                         QWidget* parent)
    : QFrame(parent), m_sources(sources), m_openers(openers), m_header(new QStackedWidget(this)),
      m_none(new QLabel(this)), m_name(new QPushButton(this)), m_circle(new QLabel(m_name)),
      m_title(new QLabel(m_name)), m_subtitle(new QLabel(m_name)), m_flow(new QFrame(this)),
      m_flowOn(segment(m_flow, u"bm-bar-flow-on"_s)), m_flowOff(segment(m_flow, u"bm-bar-flow-off"_s)),
      m_list(barButton(this, u"bm-bar-list"_s)), m_close(barButton(this, u"bm-bar-close"_s)),
      m_chipScroll(new QScrollArea(this)), m_chipRow(nullptr), m_add(barButton(this, u"bm-bar-add"_s))
{
    setObjectName(u"bm-bar"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Room for the divider paintEvent draws.
    column->addSpacing(1);

    // The header: the active bookmark or the empty text, the flow switch, the list and close.
    auto* header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(spacing::small, 0, spacing::tiny, 0);
    headerRow->setSpacing(spacing::tiny);
    m_none->setObjectName(u"bm-bar-none"_s);
    m_none->setWordWrap(true);
    m_none->setTextFormat(Qt::PlainText);
    m_name->setObjectName(u"bm-bar-name"_s);
    m_name->setFlat(true);
    m_name->setCursor(Qt::PointingHandCursor);
    m_name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_name->setMinimumWidth(0);
    auto* nameRow = new QHBoxLayout(m_name);
    nameRow->setContentsMargins(spacing::tiny, 2, spacing::tiny, 2);
    nameRow->setSpacing(spacing::small);
    m_circle->setFixedSize(kCircle, kCircle);
    nameRow->addWidget(m_circle);
    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    m_title->setObjectName(u"bm-bar-title"_s);
    m_subtitle->setObjectName(u"bm-bar-subtitle"_s);
    for (QLabel* label : {m_title, m_subtitle}) {
        // Plain text shows a bookmark's label as written, even when it contains something like a
        // tag.
        label->setTextFormat(Qt::PlainText);
        // The labels' wished width is ignored, so a long title is cut off instead of widening the
        // bar.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The labels lie on top of the button; letting the mouse through makes a click on the text
        // a click on m_name.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        names->addWidget(label);
    }
    m_circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addLayout(names, 1);
    // Two pages share one place; updateHeader chooses between them.
    m_header->addWidget(m_none);
    m_header->addWidget(m_name);
    headerRow->addWidget(m_header, 1);

    m_flow->setObjectName(u"bm-bar-flow"_s);
    m_flow->setFrameShape(QFrame::StyledPanel);
    auto* flowRow = new QHBoxLayout(m_flow);
    flowRow->setContentsMargins(2, 2, 2, 2);
    flowRow->setSpacing(0);
    flowRow->addWidget(m_flowOn);
    flowRow->addWidget(m_flowOff);
    // The group is exclusive, so checking one segment releases the other without a connection of
    // ours.
    auto* flowGroup = new QButtonGroup(m_flow);
    flowGroup->addButton(m_flowOn);
    flowGroup->addButton(m_flowOff);
    headerRow->addWidget(m_flow);
    headerRow->addWidget(m_list);
    headerRow->addWidget(m_close);
    column->addWidget(header);

    // The chips, scrolling sideways, and the button for a new bookmark at the end.
    auto* chips = new QWidget(this);
    chips->setFixedHeight(kChipRowHeight);
    auto* chipsRow = new QHBoxLayout(chips);
    chipsRow->setContentsMargins(spacing::small, 0, spacing::tiny, 0);
    chipsRow->setSpacing(spacing::tiny);
    m_chipScroll->setObjectName(u"bm-bar-chips"_s);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden scroll bar still holds the range and position, which eventFilter and rebuild set
    // directly.
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events over the strip reach the viewport, not this frame, so they are caught there.
    m_chipScroll->viewport()->installEventFilter(this);
    m_chipScroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    m_chipRow = new QHBoxLayout(strip);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(spacing::small);
    // The stretch stays the last item and takes the spare width, which keeps the chips together at
    // the start. updateChips inserts before it.
    m_chipRow->addStretch(1);
    // The scroll area takes ownership of the parentless strip. Its layout must be in place before
    // this call for the strip to be sized.
    m_chipScroll->setWidget(strip);
    chipsRow->addWidget(m_chipScroll, 1);
    chipsRow->addWidget(m_add);
    column->addWidget(chips);

    connect(m_name, &QPushButton::clicked, this, [this] { m_openers.showBookmarksSheet(this); });
    connect(m_list, &QToolButton::clicked, this, [this] { m_openers.showBookmarksSheet(this); });
    connect(m_close, &QToolButton::clicked, this,
            [this] { guarded(u"bookmark bar close"_s, [&] { m_sources.bookmarks.setBookmarkBar(false); }); });
    connect(m_add, &QToolButton::clicked, this, [this] { newBookmarkHereSaying(this, m_sources, false); });
    // Shared by both segments. The active id is looked up at the click, not when the connection is
    // made, and is copied out because a change signal during the call would run rebuild and
    // rewrite m_activeId.
    auto setFlow = [this](bool flow) {
        if (!m_activeId)
            return;
        const qint64 id = *m_activeId;
        guarded(u"bookmark flow"_s, [&] { m_sources.bookmarks.setBookmarkFlow(id, flow); });
    };
    connect(m_flowOn, &QToolButton::clicked, this, [setFlow] { setFlow(true); });
    connect(m_flowOff, &QToolButton::clicked, this, [setFlow] { setFlow(false); });

    // What the bar shows: the bookmarks, their places and texts in the editions, and the theme.
    connect(&sources.bookmarks, &Bookmarks::bookmarksChanged, this, [this] {
        // Marks the kept rows as stale; without this rebuild would go on showing the old ones.
        m_rowsRead = false;
        rebuild();
    });
    connect(&sources.reading, &Reading::languagesChanged, this, &BookmarkBar::rebuild);
    connect(&packs, &Packs::packsChanged, this, &BookmarkBar::rebuild);
    connect(&settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::Theme)
            rebuild();
    });
}

// Sorts the kept rows by m_order: with order 3, 1 and rows 1, 3 the result is 3, 1. Ids without a
// row are skipped, and before the first updateOrder the result is empty.
QList<BookmarkRow> BookmarkBar::ordered() const
{
    QList<BookmarkRow> rows;
    if (!m_order)
        return rows;
    for (qint64 id : *m_order)
        for (const BookmarkRow& row : m_rows)
            if (row.id == id)
                rows.append(row);
    return rows;
}

// Merges the current ids into the kept order without moving the chips that stay. With order 2, 1
// and rows now 3, 1, the 2 is dropped and the 3 goes in front, giving 3, 1 and true.
bool BookmarkBar::updateOrder()
{
    // The flag is set after the read, so a read that throws after a bookmarks change is tried
    // again at the next rebuild.
    if (!m_rowsRead || !m_order) {
        m_rows = m_sources.bookmarks.bookmarkRows();
        m_rowsRead = true;
    }
    QList<qint64> ids;
    for (const BookmarkRow& row : m_rows)
        ids.append(row.id);
    // The first run takes the store's order as it is and reports nothing new, so the opening of
    // the bar does not count as an arrival.
    if (!m_order) {
        m_order = ids;
        return false;
    }
    m_order->removeIf([&ids](qint64 id) { return !ids.contains(id); });
    QList<qint64> fresh;
    for (qint64 id : ids)
        if (!m_order->contains(id))
            fresh.append(id);
    *m_order = fresh + *m_order;
    return !fresh.isEmpty();
}

// Brings the whole bar up to date and may be called at any time. Order and active row come first,
// because the header needs the rows and the chips need the order.
void BookmarkBar::rebuild()
{
    bool fresh = false;
    std::optional<BookmarkRow> active;
    guarded(u"bookmark bar"_s, [&] {
        fresh = updateOrder();
        m_activeId = m_sources.bookmarks.activeBookmark();
        if (m_activeId)
            for (const BookmarkRow& row : m_rows)
                if (row.id == *m_activeId)
                    active = row;
    });
    // An active id without a row, or an error on the way, counts as no active bookmark. Otherwise
    // the flow switch and the chips would go by an id the header does not show.
    if (!active)
        m_activeId.reset();

    // The background is painted by hand, so a theme change needs a repaint of its own.
    update();
    updateHeader(active);
    updateChips(m_activeId);
    // Scrolls to the start, where new chips go, once control is back in the event loop. With the
    // bar as context the call is dropped if the bar is gone by then.
    if (fresh)
        QTimer::singleShot(0, this, [this] { m_chipScroll->horizontalScrollBar()->setValue(0); });
}

void BookmarkBar::paintEvent(QPaintEvent*)
{
    // Painted, not put in the palette: the palette's window colour is how the theme is told.
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), colors.surfaceContainer);
    painter.fillRect(QRect(0, 0, width(), 1), colors.outlineVariant);
}

bool BookmarkBar::eventFilter(QObject* watched, QEvent* event)
{
    // The chips scroll sideways under an ordinary wheel too.
    if (watched == m_chipScroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A wheel that already moves sideways is left to the scroll area.
        if (delta.x() == 0 && delta.y() != 0) {
            QScrollBar* bar = m_chipScroll->horizontalScrollBar();
            // One usual notch of 120 moves the strip 60 pixels, and turning the wheel up goes
            // towards the start. The scroll bar clamps the value at both ends.
            bar->setValue(bar->value() - delta.y() / 2);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Sets icons, texts and colours anew each time, since any of them may differ after a language or
// theme change. The buttons outside the stack are filled first because they show on both pages.
void BookmarkBar::updateHeader(const std::optional<BookmarkRow>& active)
{
    const ThemeColors& colors = colorsOf(this);
    // The theme is told by address, so colorsOf must return the very object darkColors does;
    // comparing with a copy would never match.
    const bool dark = &colors == &darkColors();
    m_list->setIcon(bookmarkIcon(BookmarkIcon::List, colors.onSurfaceVariant));
    m_list->setToolTip(m_sources.texts.t(u"app.bm_all"_s));
    m_list->setAccessibleName(m_sources.texts.t(u"app.bm_all"_s));
    m_close->setIcon(shellIcon(ShellIcon::Close, colors.onSurfaceVariant));
    m_close->setToolTip(m_sources.texts.t(u"app.bm_close"_s));
    m_close->setAccessibleName(m_sources.texts.t(u"app.bm_close"_s));
    m_add->setIcon(bookmarkIcon(BookmarkIcon::Add, colors.primary));
    m_add->setToolTip(m_sources.texts.t(u"app.bm_add"_s));
    m_add->setAccessibleName(m_sources.texts.t(u"app.bm_add"_s));
    m_flowOn->setText(m_sources.texts.t(u"app.bm_flow"_s));
    m_flowOff->setText(m_sources.texts.t(u"app.bm_locked"_s));
    m_flow->setToolTip(m_sources.texts.t(u"app.bm_flow_tip"_s));

    if (!active) {
        // "No bookmarks yet" would be false while chips stand below it.
        m_none->setText(m_sources.texts.t(m_rows.isEmpty() ? u"app.bm_none"_s : u"app.bm_list_hint"_s));
        QPalette p = m_none->palette();
        p.setColor(QPalette::WindowText, colors.onSurfaceVariant);
        m_none->setPalette(p);
        m_header->setCurrentWidget(m_none);
        // The switch acts on the active bookmark, so without one there is nothing for it to show.
        m_flow->hide();
        return;
    }
    m_header->setCurrentWidget(m_name);
    m_circle->setPixmap(circleOf(bookmarkColors(active->color, dark), devicePixelRatioF()));
    const QString label = active->label.trimmed();
    QString longRef;
    // Guarded on its own: if the reference cannot be made it stays empty and the rest of the
    // header is still filled.
    guarded(u"bookmark bar title"_s, [&] { longRef = bookmarkLongRef(m_sources.places(), active->code); });
    m_title->setText(label.isEmpty() ? longRef : label);
    m_subtitle->setText(longRef);
    // A label of blanks trims to nothing, so the title takes the reference and the subtitle hides
    // instead of repeating it.
    m_subtitle->setVisible(!label.isEmpty());
    QPalette sub = m_subtitle->palette();
    sub.setColor(QPalette::WindowText, colors.outline);
    m_subtitle->setPalette(sub);
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    m_name->setToolTip(m_sources.texts.t(u"app.bm_all"_s));
    // The button has no text of its own, as its words are in child labels, so a screen reader
    // needs the title here.
    m_name->setAccessibleName(m_title->text());
    // An exclusive group refuses to uncheck its checked button, so when flow goes off this line
    // changes nothing and the next one, by checking the other segment, releases it. Neither call
    // emits clicked, so setFlow is not triggered.
    m_flowOn->setChecked(active->flow);
    m_flowOff->setChecked(!active->flow);
    QPalette flowLook = m_flow->palette();
    flowLook.setColor(QPalette::Button, colors.secondaryContainer);
    flowLook.setColor(QPalette::ButtonText, colors.onSurface);
    m_flow->setPalette(flowLook);
    m_flow->show();
}

// Matches chips to rows by id and reuses them, so a chip being pressed survives a rebuild as long
// as its bookmark exists. Expects updateOrder to have run, as the places come from ordered().
void BookmarkBar::updateChips(std::optional<qint64> active)
{
    const ThemeColors& colors = colorsOf(this);
    const bool dark = &colors == &darkColors();
    const QList<BookmarkRow> rows = ordered();

    // Chips of gone bookmarks leave later: one of them may be the sender of this change.
    QList<BookmarkChip*> kept;
    for (BookmarkChip* chip : m_chips) {
        const bool stays =
            std::any_of(rows.begin(), rows.end(), [chip](const auto& row) { return row.id == chip->id(); });
        if (stays) {
            kept.append(chip);
        } else {
            // Taken out of the layout and hidden at once, so no gap or dead chip shows until the
            // deletion happens.
            m_chipRow->removeWidget(chip);
            chip->hide();
            chip->deleteLater();
        }
    }
    m_chips.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const BookmarkRow& row = rows[i];
        BookmarkChip* chip = nullptr;
        for (BookmarkChip* old : kept)
            if (old->id() == row.id)
                chip = old;
        if (!chip) {
            chip = new BookmarkChip(row.id, m_chipScroll->widget());
            // Connected only when the chip is made; doing it for reused chips as well would run
            // each action several times.
            connect(chip, &BookmarkChip::tapped, this, [this](qint64 id) { goToBookmarkSaying(this, m_sources, id); });
            connect(chip, &BookmarkChip::held, this,
                    [this](qint64 id) { moveBookmarkHereSaying(this, m_sources, id); });
        }
        // Stays as the text if the short reference cannot be made, so one bad row still gets a
        // chip and the others are not held up.
        QString shortRef = u"?"_s;
        QString title;
        guarded(u"bookmark chip"_s, [&] {
            shortRef = bookmarkShortRef(m_sources.places(), row.code);
            title = bookmarkTitle(m_sources.places(), row);
        });
        const bool isActive = active && *active == row.id;
        chip->setLook(shortRef, bookmarkColors(row.color, dark), colors.onSurface, isActive);
        chip->setToolTip(m_sources.texts.t(u"app.bm_chip_tip"_s, TextParams{{u"ref"_s, title}}));
        chip->setAccessibleName(title);
        // Taking the chip out and putting it in at i sorts the row from the front: chips A, B with
        // a new C first become C, A, B in three steps, with the stretch still behind them.
        m_chipRow->removeWidget(chip);
        m_chipRow->insertWidget(i, chip);
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
        m_chips.append(chip);
    }
}

} // namespace qf
