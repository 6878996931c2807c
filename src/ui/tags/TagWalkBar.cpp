/*
 * Shows the walk that Bookmarks holds and passes button presses back to it. The bar keeps no walk
 * state of its own: its buttons ask Bookmarks to step or stop, and nothing on screen follows until
 * refresh reads the walk again, which the bar itself does only once, in its constructor. The place
 * shown comes from walkRef, which puts an entry into the primary edition's numbering. The full
 * place and count texts stay in m_refText and m_countText, and fitRef cuts them to the width at
 * hand, so it has to run after a change of text or width.
 */
#include "ui/tags/TagWalkBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/text/TextDirection.h"
#include "ui/widgets/controls/LineIcon.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kRowHeight = 64;
// Half of this is the corner radius set in refresh, 26 for 52, which makes a button of this size a
// circle. It has to stay below kRowHeight, the fixed height of the row that holds the buttons.
constexpr int kStepButton = 52;
constexpr int kRefPixels = 22;
constexpr int kSmallestRefPixels = 11;
constexpr QRgb kStarAmber = 0xFFF9A825;

QIcon chevron(bool back, const QColor& colour)
{
    return lineIcon(colour, 28, [back](QPainter& p) {
        QPolygonF arrow;
        if (back)
            arrow << QPointF(15, 6) << QPointF(9, 12) << QPointF(15, 18);
        else
            arrow << QPointF(9, 6) << QPointF(15, 12) << QPointF(9, 18);
        p.drawPolyline(arrow);
    });
}

// A filled ellipse over the whole widget, so its size is set from outside. The colour is open to
// change because one dot lives as long as the bar; after setting it, update() has to be called for
// it to be seen.
class Dot : public QWidget
{
public:
    using QWidget::QWidget;
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(rect());
    }
};

// The built-in tag takes the fixed amber, whatever colour its record holds. Other colours are
// narrowed to 32 bits and read as alpha, red, green and blue, so a number with a zero top byte
// would be fully transparent.
QColor walkColour(const TagWalk& walk)
{
    return walk.builtin ? QColor::fromRgba(kStarAmber) : QColor::fromRgba(QRgb(quint32(walk.color)));
}

} // namespace

// Works without a context too: the walk still starts and the reader is still shown, but nothing is
// said. The walk stays empty when startWalk returns none or does not finish, and both end in the
// same message.
void startWalkSaying(QWidget* context, Bookmarks& bookmarks, ViewState& view, const StateServices& texts, qint64 tagId)
{
    Messenger* messenger = context ? Messenger::of(context) : nullptr;
    std::optional<TagWalk> walk;
    guarded(u"tag walk"_s, [&] { walk = bookmarks.startWalk(tagId); });
    // Done whether or not a walk began, so the message about an empty tag is given with the reader
    // in front.
    view.setTab(Tab::Reader);
    if (!walk && messenger)
        messenger->say(texts.t(u"app.walk_none"_s));
}

// Writes as little of the end as the start leaves open: a new book gives the whole second
// reference, a new chapter gives chapter and verse, and the same chapter gives the verse alone.
// Without a primary edition the result is empty.
QString walkRef(const Reading& reading, const TaggedVerse& entry)
{
    LangDb* edition = reading.lang();
    if (!edition)
        return {};
    // Looks up the edition's own unit for a reference and takes that unit's place. A verse the
    // edition does not hold keeps the reference it came with, so there is a label in either case.
    auto placeOf = [edition](const Ref& kjv) {
        const std::optional<Unit> unit = edition->holder(kjv);
        return unit ? unit->ref : kjv;
    };
    const Ref a = placeOf(entry.from);
    const QString first = edition->labels().refLabel(a);
    if (!entry.isRange())
        return first;
    // The ends are compared after the conversion, not before: two verses of one chapter may stand
    // in different chapters of the edition, and the label has to follow the edition.
    const Ref b = placeOf(entry.to);
    if (a.book != b.book)
        return first + u" - "_s + edition->labels().refLabel(b);
    if (a.chapter != b.chapter)
        return first + u" - "_s + QString::number(b.chapter) + u':' + QString::number(b.verse);
    return first + u'-' + QString::number(b.verse);
}

// Builds every part once; later changes go through refresh, which alters these same widgets. The
// note label starts without a parent because the scroll area takes ownership of it in setWidget.
TagWalkBar::TagWalkBar(Bookmarks& bookmarks, const Reading& reading, const StateServices& texts, QWidget* parent)
    : QWidget(parent), m_bookmarks(bookmarks), m_reading(reading), m_texts(texts), m_said(new QLabel(this)),
      m_noteScroll(new QScrollArea(this)), m_note(new QLabel), m_back(new QToolButton(this)),
      m_forward(new QToolButton(this)), m_stop(new QToolButton(this)), m_ref(new QLabel(this)), m_dot(new Dot(this)),
      m_count(new QLabel(this))
{
    setObjectName(u"walk-bar"_s);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* divider = new QFrame(this);
    // refresh finds the divider by this name to colour it, since no member points to it.
    divider->setObjectName(u"walk-divider"_s);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    column->addWidget(divider);

    m_said->setObjectName(u"walk-said"_s);
    m_said->setTextFormat(Qt::PlainText);
    m_said->setWordWrap(true);
    m_said->setContentsMargins(16, 6, 16, 0);
    column->addWidget(m_said);

    m_noteScroll->setObjectName(u"walk-note-scroll"_s);
    m_noteScroll->setWidgetResizable(true);
    m_noteScroll->setFrameShape(QFrame::NoFrame);
    m_noteScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setObjectName(u"walk-note"_s);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_noteScroll->setWidget(m_note);
    m_note->setContentsMargins(16, 8, 16, 4);
    column->addWidget(m_noteScroll);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    for (auto [button, key] : {std::pair{m_back, u"walk-back"_s}, std::pair{m_forward, u"walk-forward"_s},
                               std::pair{m_stop, u"walk-stop"_s}}) {
        button->setObjectName(key);
        button->setAutoRaise(button == m_stop);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        // Lets eventFilter turn Return and Enter into a click on the focused button.
        button->installEventFilter(this);
    }
    for (QToolButton* step : {m_back, m_forward}) {
        step->setMinimumSize(kStepButton, kStepButton);
        step->setIconSize(QSize(28, 28));
    }
    m_stop->setIconSize(QSize(24, 24));
    // The step is only asked for here. Nothing in this handler redraws the bar, so refresh has to
    // be called once the walk has moved.
    connect(m_back, &QToolButton::clicked, this,
            [this] { guarded(u"tag walk back"_s, [this] { m_bookmarks.walkStep(-1); }); });
    connect(m_forward, &QToolButton::clicked, this,
            [this] { guarded(u"tag walk forward"_s, [this] { m_bookmarks.walkStep(1); }); });
    connect(m_stop, &QToolButton::clicked, this, [this] { m_bookmarks.stopWalk(); });

    auto* centre = new QVBoxLayout;
    centre->setSpacing(2);
    m_ref->setObjectName(u"walk-ref"_s);
    m_ref->setTextFormat(Qt::PlainText);
    m_ref->setAlignment(Qt::AlignCenter);
    m_ref->setMinimumWidth(0);
    // With the width ignored, a long reference cannot widen the bar or push the buttons out. It
    // also keeps fitRef from feeding itself: the text it sets does not change the width it
    // measured.
    m_ref->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Both lines are fitted to the centre's room, which is set only after the bar's own resize
    // when the bar first shows.
    m_ref->installEventFilter(this);
    centre->addWidget(m_ref);
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    m_dot->setFixedSize(10, 10);
    m_count->setObjectName(u"walk-count"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setMinimumWidth(0);
    m_count->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    countRow->addStretch(1);
    countRow->addWidget(m_dot);
    countRow->addWidget(m_count, 0);
    countRow->addStretch(1);
    centre->addLayout(countRow);

    auto* rowHolder = new QWidget(this);
    rowHolder->setFixedHeight(kRowHeight);
    rowHolder->setLayout(row);
    row->addWidget(m_back);
    row->addLayout(centre, 1);
    row->addWidget(m_forward);
    row->addWidget(m_stop);
    column->addWidget(rowHolder);
    refresh();
}

// Safe to call again at any time with the same walk, as each part is set afresh. Visibility is
// settled first, and without a walk the rest keeps its old contents unseen.
void TagWalkBar::refresh()
{
    const std::optional<TagWalk>& walk = m_bookmarks.walk();
    setVisible(walk.has_value());
    if (!walk)
        return;
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    QPalette look = palette();
    look.setColor(QPalette::Window, colours.surfaceContainer);
    setPalette(look);
    if (auto* divider = findChild<QFrame*>(u"walk-divider"_s)) {
        QPalette line = divider->palette();
        line.setColor(QPalette::Window, colours.outlineVariant);
        divider->setPalette(line);
    }

    // The count of entries that are not verses is given only while the walk is fresh, whereas the
    // skipped count is given whenever it is above zero. Both can appear together, joined by a
    // space.
    QStringList said;
    if (walk->fresh && walk->nonVerse > 0)
        said << m_texts.t(u"app.walk_left_out"_s, TextParams{{u"n"_s, walk->nonVerse}});
    if (walk->skipped > 0)
        said << m_texts.t(u"app.walk_skipped"_s, TextParams{{u"n"_s, walk->skipped}});
    m_said->setText(said.join(u' '));
    m_said->setVisible(!said.isEmpty());
    QPalette outline = m_said->palette();
    outline.setColor(QPalette::WindowText, colours.outline);
    m_said->setPalette(outline);

    // value() gives an empty entry instead of failing when the position lies outside the rows.
    const TaggedVerse entry = walk->rows.value(walk->pos);
    // The trimmed text only decides whether there is a note to show; the label gets the note as it
    // was written.
    const QString note = entry.note.trimmed();
    m_noteScroll->setVisible(!note.isEmpty());
    if (!note.isEmpty()) {
        m_note->setText(entry.note);
        const Qt::LayoutDirection direction = dirOf(entry.note);
        m_note->setLayoutDirection(direction);
        m_note->setAlignment((direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        // The note takes the height it needs up to a quarter of the window, then scrolls. In a
        // window 800 high, a note that wants 120 gets 120 and one that wants 500 gets 200. The 32
        // taken from the width is the label's left and right margins, 16 each.
        const int quarter = int(windowSizeOf(this).height() / 4);
        const int wanted = m_note->heightForWidth(std::max(40, width() - 32)) + 2;
        m_noteScroll->setFixedHeight(std::min(quarter, std::max(wanted, m_note->sizeHint().height())));
    }

    m_back->setIcon(chevron(true, colours.onSecondaryContainer));
    m_forward->setIcon(chevron(false, colours.onSecondaryContainer));
    m_stop->setIcon(shellIcon(ShellIcon::Close, colours.onSurfaceVariant));
    for (QToolButton* step : {m_back, m_forward})
        step->setStyleSheet(u"QToolButton { background: %1; border-radius: %2px; border: none; }"
                            u"QToolButton:disabled { background: %3; }"_s.arg(colours.secondaryContainer.name(),
                                                                              QString::number(kStepButton / 2),
                                                                              colours.surfaceContainerHighest.name()));
    m_back->setToolTip(m_texts.t(u"app.walk_back"_s));
    m_forward->setToolTip(m_texts.t(u"app.walk_forward"_s));
    m_stop->setToolTip(m_texts.t(u"app.walk_stop"_s));
    // Positions count from 0. With 5 rows, position 0 turns the back button off and position 4
    // turns the forward button off, while the count line below shows position 4 as 5 of 5.
    m_back->setEnabled(walk->pos > 0);
    m_forward->setEnabled(walk->pos < walk->rows.size() - 1);

    guarded(u"tag walk place"_s, [&] { m_refText = walkRef(m_reading, entry); });
    fitRef();
    static_cast<Dot*>(m_dot)->colour = walkColour(*walk);
    m_dot->update();
    const QString title = walk->builtin ? m_texts.t(u"app.favorites"_s) : walk->name;
    const QString count =
        m_texts.t(u"app.walk_of"_s, TextParams{{u"n"_s, walk->pos + 1}, {u"total"_s, int(walk->rows.size())}}) +
        u"  ·  "_s + title;
    m_countText = count;
    m_count->setToolTip(count);
    // Run again because the count text was set after the first fitting.
    fitRef();
}

// Scales the reference by the room it has, but not below 11 pixels, and cuts what is still too
// long. If the text is 300 wide at 22 pixels and the room is 200, the size becomes 22 * 200 / 300
// = 14; at 600 wide it would be 7, so 11 is used and the end is elided. The tooltip keeps the full
// reference.
void TagWalkBar::fitRef()
{
    // Shrunk to fit the centre, never grown.
    QFont font = m_ref->font();
    font.setWeight(QFont::Bold);
    font.setPixelSize(kRefPixels);
    const int room = std::max(1, m_ref->width() - 4);
    const int natural = QFontMetrics(font).horizontalAdvance(m_refText);
    if (natural > room)
        font.setPixelSize(std::max(kSmallestRefPixels, kRefPixels * room / std::max(1, natural)));
    m_ref->setFont(font);
    m_ref->setText(QFontMetrics(font).elidedText(m_refText, Qt::ElideRight, room));
    m_ref->setToolTip(m_refText);
    // The count line keeps one line, cut at its end.
    const int countRoom = std::max(1, m_ref->width() - 24);
    m_count->setText(m_count->fontMetrics().elidedText(m_countText, Qt::ElideRight, countRoom));
}

void TagWalkBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRef();
}

// Handles two unrelated things: a new width of the reference label, which is fitted but still
// passed on, and Return or Enter on a button, which is used up. A disabled button lets the key
// through.
bool TagWalkBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ref && event->type() == QEvent::Resize)
        fitRef();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QToolButton*>(watched); button && button->isEnabled()) {
                button->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qf
