/*
 * Turns topic lines into a row of small labels and links that wraps. The constructor does all the
 * drawing: it walks the lines once, picks a verse link, a chapter link or plain text for each, and
 * appends the widgets in reading order through piece() and plain(). Taps and holds leave through
 * the callbacks in the arguments, with openTarget() choosing between verse and chapter. Which
 * references look open or chosen is read only while building, so a change shows after a new run is
 * made. Select mode is read again at each tap, so the pointers in the arguments must outlive the
 * widget.
 */
#include "ui/topics/RefRun.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "ui/pickers/ChipWrap.h"
#include "ui/reader/marks/VerseMarkLookup.h"
#include "ui/shell/Theme.h"
#include "ui/topics/TopicRefs.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kHoldMs = 500;
// The left margin is depth times the step plus the start, so depth 2 gives 2 * 14 + 16 = 44.
// TopicPageScreen.cpp has the same two values for the inline verses; change both together or the
// verses no longer line up with their run.
constexpr int kIndentStep = 14;
constexpr int kIndentStart = 16;

QFont bodyFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    return font;
}

// The tag dots, stars and comment count after a reference.
class MarkDots : public QWidget
{
public:
    MarkDots(VerseMarks marks, QFont font, QWidget* parent) : QWidget(parent), m_marks(std::move(marks))
    {
        // The font goes in first because sizeHint() measures with it. The size is fixed once, as
        // the marks do not change after construction.
        setFont(font);
        setFixedSize(sizeHint());
    }

    // Adds up the same strings that paintEvent() draws, so the two must change together or marks
    // are cut off. Two colours and 3 comments take a space, two dots with a space each, and the
    // bubble with "3" and a space.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = metrics.horizontalAdvance(u' ');
        // A colour with no entry in the stars reads as false and gets the round dot.
        for (qsizetype i = 0; i < m_marks.colors.size(); ++i)
            width += metrics.horizontalAdvance(m_marks.stars.value(i) ? u"★ "_s : u"● "_s);
        if (m_marks.comments > 0)
            width += metrics.horizontalAdvance(u"💬"_s + QString::number(m_marks.comments) + u' ');
        return {width, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        int x = metrics.horizontalAdvance(u' ');
        // drawText() at a point takes the baseline, so the text starts one ascent below the top
        // edge.
        const int y = metrics.ascent();
        for (qsizetype i = 0; i < m_marks.colors.size(); ++i) {
            const QString mark = m_marks.stars.value(i) ? u"★ "_s : u"● "_s;
            painter.setPen(m_marks.colors[i]);
            painter.drawText(x, y, mark);
            x += metrics.horizontalAdvance(mark);
        }
        if (m_marks.comments > 0) {
            painter.setPen(colorsOf(this).primary);
            painter.drawText(x, y, u"💬"_s + QString::number(m_marks.comments));
        }
    }

private:
    VerseMarks m_marks;
};

} // namespace

RefPiece::RefPiece(const QString& text, QWidget* parent) : QLabel(text, parent), m_hold(new QTimer(this))
{
    setTextFormat(Qt::PlainText);
    m_hold->setSingleShot(true);
    m_hold->setInterval(kHoldMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        // Set before the signal, so that the release ending this press finds it and does not count
        // as a tap as well.
        m_heldNow = true;
        Q_EMIT held();
    });
}

// Only the left button starts the hold timer. Accepting the press makes this widget receive the
// matching release, which would otherwise go to a parent.
void RefPiece::mousePressEvent(QMouseEvent* event)
{
    m_heldNow = false;
    if (event->button() == Qt::LeftButton)
        m_hold->start();
    event->accept();
}

void RefPiece::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped first, so a short press cannot turn into a hold after the button is up. Sliding off
    // the piece before letting go cancels the tap.
    m_hold->stop();
    if (event->button() == Qt::LeftButton && !m_heldNow && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    m_heldNow = false;
    event->accept();
}

void RefPiece::keyPressEvent(QKeyEvent* event)
{
    // From the keyboard: Enter or Space taps, the menu key holds.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        Q_EMIT tapped();
        return;
    }
    if (key == Qt::Key_Menu) {
        Q_EMIT held();
        return;
    }
    QLabel::keyPressEvent(event);
}

void RefPiece::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    // The ring in paintEvent() depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void RefPiece::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
}

void RefPiece::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    // The pen is 2 wide and reaches 1 to each side of its path, so the path is set in by 1: on a
    // piece 40 wide it runs from 1 to 39 and the stroke fills 0 to 40.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

void RefPiece::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    Q_EMIT held();
}

RefRun::RefRun(RefRunArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args)), m_body(new QWidget(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m_args.depth * kIndentStep + kIndentStart, 3, 16, 3);
    outer->addWidget(m_body);
    // This becomes the layout of m_body, which piece() and plain() reach through m_body->layout();
    // it has to exist before the first of them is called.
    new ChipWrap(0, m_body);
    LangDb* edition = m_args.edition;
    auto hasBook = [edition](int book) { return edition && edition->hasBook(book); };
    // The edition's own name wins, then the core's. With neither the name is empty, and trimming
    // at the callers leaves the numbers alone, without a leading space.
    auto nameOf = [this, edition](int book) -> QString {
        if (edition && edition->names().contains(book))
            return edition->names().value(book);
        if (m_args.core && m_args.core->bookById().contains(book))
            return m_args.core->bookById().value(book).name;
        return {};
    };
    const ThemeColors& colours = colorsOf(parent ? parent : this);
    bool first = true;
    for (const TopicLine& line : m_args.lines) {
        // The join mark belongs between two lines, so the first line's mark is dropped. That also
        // holds for a later piece of a run split by an opened verse block, which starts a new
        // RefRun.
        if (!first) {
            if (line.joinMark == u";"_s)
                plain(u"; "_s);
            else if (line.joinMark == u"w"_s)
                plain(u" "_s + (m_args.t ? m_args.t(u"tc.with"_s) : u"tc.with"_s) + u" "_s);
            else
                plain(u" "_s);
        }
        first = false;
        const int book = line.book.value_or(0);
        std::optional<QString> numbers;
        if (edition)
            numbers =
                edition->labels().refNumbers(book, line.chapter.value_or(0), line.vs.value_or(0), line.ve.value_or(0));
        // The line's stored label stands in when there is no edition or the edition gives no
        // numbers for the reference.
        const QString text = (nameOf(book) + u' ' + numbers.value_or(line.label)).trimmed();
        const bool linked = (line.link == u"v"_s || line.link == u"c"_s) && hasBook(book);
        const std::optional<TopicTarget> target = topicVerseRef(line, hasBook);
        if (!target) {
            if (!linked) {
                plain(text);
            } else {
                RefPiece* p = piece(text, true, false);
                const int chapter = line.chapter.value_or(1);
                // Verse 0 means the whole chapter to openTarget(): a "c" line for chapter 5 ends
                // in onChapter(book, 5), while a "v" line passes its verse, or 1 if it has none.
                const int verse = line.link == u"c"_s ? 0 : line.vs.value_or(1);
                connect(p, &RefPiece::tapped, this, [this, book, chapter, verse] { openTarget(book, chapter, verse); });
            }
        } else {
            // Must be built exactly as TopicOutline::addRun() builds it, from the same node id and
            // target, or the lookups in the shown and chosen keys find nothing.
            const QString key = topicRefKey(m_args.nodeId, target->first, target->second);
            const bool open = m_args.shownKeys && m_args.shownKeys->contains(key);
            RefPiece* p = piece(text, true, open);
            p->setObjectName(u"topic-ref-"_s + key);
            const ListSelection<QString>* selection = m_args.selection;
            // The anchor is filled too, so the start of a range shows even when it is not among
            // the chosen keys.
            if (selection && selection->active() && (selection->contains(key) || selection->anchor() == key)) {
                const QColor fill = colours.secondaryContainer.isValid() ? colours.secondaryContainer : colours.primary;
                p->setAutoFillBackground(false);
                p->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(fill.name(QColor::HexArgb)).arg(4));
                p->setProperty("chosen", true);
            }
            const TopicTarget t = *target;
            // Select mode is tested when the tap comes. While it is on, the tap only picks the key
            // and never opens the verses.
            connect(p, &RefPiece::tapped, this, [this, key, t] {
                if (m_args.selection && m_args.selection->active()) {
                    if (m_args.onPick)
                        m_args.onPick(key);
                    return;
                }
                openTarget(t.first.book, t.first.chapter, t.first.verse, t.second);
            });
            connect(p, &RefPiece::held, this, [this, key] {
                if (m_args.onMarkStart)
                    m_args.onMarkStart(key);
            });
            // Marks are looked up for the edition's own units, so without an edition there are
            // none. The dots are not added to m_pieces, which keeps them out of plainText().
            if (m_args.marks && edition) {
                const VerseMarks marks = m_args.marks->of(*edition, refUnits(*edition, t.first, t.second));
                if (!marks.colors.isEmpty() || marks.comments > 0) {
                    auto* dots = new MarkDots(marks, bodyFont(this), m_body);
                    dots->setObjectName(u"topic-marks-"_s + key);
                    m_body->layout()->addWidget(dots);
                }
            }
        }
        // The mapped reference shares the line's book and differs in chapter and verse. It opens a
        // preview instead of toggling verses, and does nothing in select mode because it has no
        // key to pick.
        if (line.link == u"m"_s && line.mapChapter && line.mapVerse) {
            plain(u" ["_s);
            RefPiece* p = piece((nameOf(book) + u' ' + line.mapLabel).trimmed(), true, false);
            const Ref mapped{book, *line.mapChapter, *line.mapVerse};
            connect(p, &RefPiece::tapped, this, [this, mapped] {
                if (m_args.selection && m_args.selection->active())
                    return;
                if (m_args.onPreview)
                    m_args.onPreview(mapped);
            });
            plain(u"]"_s);
        }
        if (!line.sicLabel.isEmpty() && line.sicBook) {
            plain(u" [sic: "_s);
            const int sicBook = *line.sicBook;
            // Only the edition is asked for this name; an unknown book leaves just the label after
            // trimming.
            const QString sicText =
                ((edition ? edition->names().value(sicBook) : QString()) + u' ' + line.sicLabel).trimmed();
            if (line.sicChapter) {
                RefPiece* p = piece(sicText, true, false);
                const int chapter = *line.sicChapter;
                const int verse = line.sicVerse.value_or(0);
                connect(p, &RefPiece::tapped, this, [this, sicBook, chapter, verse] {
                    if (m_args.selection && m_args.selection->active())
                        return;
                    // A sic reference without a verse, or with no preview callback set, goes to
                    // its chapter instead.
                    if (verse > 0 && m_args.onPreview)
                        m_args.onPreview(Ref{sicBook, chapter, verse});
                    else
                        openTarget(sicBook, chapter, 0);
                });
            } else {
                plain(sicText);
            }
            plain(u"]"_s);
        }
    }
}

RefPiece* RefRun::piece(const QString& text, bool link, bool open)
{
    auto* p = new RefPiece(text, m_body);
    QFont font = bodyFont(this);
    if (open) {
        font.setWeight(QFont::Bold);
        font.setUnderline(true);
    }
    p->setFont(font);
    p->setProperty("open", open);
    if (link) {
        QPalette palette = p->palette();
        // paintEvent() draws the focus ring in this same colour, so a link's ring matches its
        // text.
        palette.setColor(QPalette::WindowText, colorsOf(this).primary);
        p->setPalette(palette);
        p->setCursor(Qt::PointingHandCursor);
        // Tab reaches the link but a click does not focus it, so tapping leaves no ring behind.
        p->setFocusPolicy(Qt::TabFocus);
    }
    m_body->layout()->addWidget(p);
    // Kept in reading order for plainText() only; m_body owns the widgets.
    m_pieces.append(p);
    return p;
}

void RefRun::plain(const QString& text)
{
    auto* label = new QLabel(text, m_body);
    label->setTextFormat(Qt::PlainText);
    label->setFont(bodyFont(this));
    m_body->layout()->addWidget(label);
    m_pieces.append(label);
}

// The common end of taps outside select mode. A verse above 0 toggles that reference's key, with
// verseEnd 0 standing for a single verse; verse 0 goes to the chapter callback.
void RefRun::openTarget(int book, int chapter, int verse, int verseEnd)
{
    if (m_args.selection && m_args.selection->active())
        return;
    if (verse > 0) {
        if (m_args.onToggle)
            m_args.onToggle(topicRefKey(m_args.nodeId, Ref{book, chapter, verse}, verseEnd));
        return;
    }
    if (m_args.onChapter)
        m_args.onChapter(book, chapter);
}

QString RefRun::plainText() const
{
    QString out;
    for (const QLabel* piece : m_pieces)
        out += piece->text();
    return out;
}

} // namespace qf
