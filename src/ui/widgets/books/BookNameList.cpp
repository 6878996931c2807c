/*
 * Lays out book names as two columns of pressable rows inside a vertical scroll view, or a single
 * message when there are no books. The constructor splits the books by number, column() builds a
 * heading with its rows and records them by book, and rowOf() looks them up there. The rows report
 * a height that depends on their width, so long names wrap instead of scrolling sideways.
 */
#include "ui/widgets/books/BookNameList.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/widgets/fit/TextFit.h"

namespace qf {

namespace {

// Scales whichever unit the font was set in. A font sized in pixels has no positive point size, so
// its pixel size is rounded and kept at 1 or more, since Qt rejects a pixel size of zero.
QFont sized(QFont font, double ratio, QFont::Weight weight)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * ratio);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * ratio))));
    font.setWeight(weight);
    return font;
}

// One book's name, at most two lines, at least 48 pixels tall; a press picks the book.
class BookNameRow : public QWidget
{
public:
    BookNameRow(const QString& name, bool current, std::function<void()> onPick, QWidget* parent)
        : QWidget(parent), m_name(name), m_current(current), m_onPick(std::move(onPick))
    {
        setFont(sized(font(), 22.0 / 14.0, QFont::Normal));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Without this flag the layout would use the fixed hint of 48 pixels and a name on two
        // lines could be cut off.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setCursor(Qt::PointingHandCursor);
    }
    QString name() const { return m_name; }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {static_cast<int>(std::ceil(fm.horizontalAdvance(m_name))) + 2 * kPad, kMinHeight};
    }
    QSize minimumSizeHint() const override { return {0, kMinHeight}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A name wider than its room takes two lines (the most shown); no layout needed to know.
        if (m_advance < 0) {
            // The measured width and line spacing are kept between calls, as layouts ask for
            // heights often while resizing. A negative m_advance means not measured yet.
            const QFontMetricsF fm(font());
            m_advance = fm.horizontalAdvance(m_name);
            m_lineSpacing = fm.lineSpacing();
        }
        const int lines = m_advance <= width - 2 * kPad ? 1 : 2;
        // With a line spacing of 30, one line needs 38 and is raised to 48, while two lines need
        // 68.
        return std::max(kMinHeight, static_cast<int>(std::ceil(lines * m_lineSpacing)) + 8);
    }

protected:
    // Accepting the left press makes this row receive the release; other buttons are ignored and
    // pass on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The pick happens on release and only inside the row, so dragging off before letting go
        // cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPick)
            m_onPick();
        event->accept();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_current) {
            // No theme colours yet: a soft highlight stands for the secondary container.
            QColor c = palette().color(QPalette::Highlight);
            c.setAlphaF(0.25f);
            painter.fillRect(rect(), c);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        // Uses the same padding as heightForWidth(), so the lines drawn fit the height that was
        // asked for.
        const QStringList lines = fit::elidedLines(m_name, font(), width() - 2 * kPad, 2);
        const QFontMetricsF fm(font());
        double y = (height() - static_cast<double>(lines.size()) * fm.lineSpacing()) / 2 + fm.ascent();
        for (const QString& line : lines) {
            const double x = layoutDirection() == Qt::RightToLeft ? width() - kPad - fm.horizontalAdvance(line) : kPad;
            painter.drawText(QPointF(x, y), line);
            y += fm.lineSpacing();
        }
    }
    void changeEvent(QEvent* event) override
    {
        // The cached measurements belong to the old font and must be taken again.
        if (event->type() == QEvent::FontChange)
            m_advance = -1;
        QWidget::changeEvent(event);
    }

private:
    static constexpr int kMinHeight = 48;
    static constexpr int kPad = 12;
    QString m_name;
    bool m_current;
    std::function<void()> m_onPick;
    mutable double m_advance = -1;
    mutable double m_lineSpacing = 0;
};

} // namespace

// The options are moved into the member first; from then on only m_options may be read. With no
// books it returns early and m_rows stays empty, so rowOf() gives null.
BookNameList::BookNameList(Options options, QWidget* parent) : QScrollArea(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("book-list"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget();
    if (m_options.books.isEmpty()) {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(8, 8, 8, 8);
        auto* none = new QLabel(m_options.emptyText, content);
        none->setObjectName(QStringLiteral("book-list-none"));
        none->setTextFormat(Qt::PlainText);
        none->setWordWrap(true);
        none->setFont(sized(none->font(), 16.0 / 14.0, QFont::Normal));
        column->addWidget(none, 0, Qt::AlignTop | Qt::AlignLeading);
        column->addStretch(1);
        setWidget(content);
        return;
    }

    QList<int> ot;
    QList<int> nt;
    // Book 39 is the last of the first column and 40 the first of the second; the given order is
    // kept within each.
    for (int book : std::as_const(m_options.books))
        (book <= 39 ? ot : nt).append(book);

    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(8);
    // Equal stretch on both sides shares the width evenly, and top alignment keeps a shorter
    // column from spreading its rows down the height.
    columns->addWidget(column(m_options.otHeading, ot, content), 1, Qt::AlignTop);
    columns->addWidget(column(m_options.ntHeading, nt, content), 1, Qt::AlignTop);
    setWidget(content);
}

QWidget* BookNameList::rowOf(int book) const
{
    return m_rows.value(book, nullptr);
}

QWidget* BookNameList::column(const QString& heading, const QList<int>& books, QWidget* parent)
{
    auto* side = new QWidget(parent);
    // Ignoring the preferred width stops long names in one column from taking room from the other.
    // An empty column still returns its widget and so keeps its half.
    side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (books.isEmpty())
        return side;
    auto* rows = new QVBoxLayout(side);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* title = new QLabel(heading, side);
    title->setTextFormat(Qt::PlainText);
    title->setFont(sized(title->font(), 1.0, QFont::Medium));
    // No theme colours yet: the outline colour falls back to the on-background colour.
    title->setForegroundRole(QPalette::WindowText);
    rows->addWidget(title);
    for (int book : books) {
        const QString name = m_options.names.value(book);
        auto* row = new BookNameRow(
            name.isEmpty() ? QString::number(book) : name, book == m_options.current,
            [this, book] {
                if (m_options.onPick)
                    m_options.onPick(book);
            },
            side);
        row->setObjectName(QStringLiteral("book-name-") + QString::number(book));
        m_rows.insert(book, row);
        rows->addWidget(row);
    }
    return side;
}

} // namespace qf
