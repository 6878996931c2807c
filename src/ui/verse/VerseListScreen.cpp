/*
 * Shows a list of verses, each under its reference, with the words of one Strong's number in bold.
 * rebuild() runs the loader, turns each unit into a Row (title, plain text, bold ranges,
 * direction) and hands the rows to RowModel; RowDelegate then measures and draws them from layouts
 * it keeps. Row i of the model and m_units[i] stand for the same verse, which is how a click finds
 * its unit. The first rebuild() has to come from the caller; after it, pack and language changes
 * rebuild the list by themselves. The first rebuild that brings rows also scrolls to the anchor
 * book.
 */
#include "ui/verse/VerseListScreen.h"

#include <cmath>

#include <QAbstractListModel>
#include <QCache>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/verse/VerseRefs.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kPad = 12;
constexpr int kKeptLayouts = 200;
constexpr int kRowBatch = 100;

struct Row
{
    QString title;
    QString text;
    // (start, length) pairs counted in characters of text, so text must not change once they are
    // computed.
    QList<std::pair<int, int>> bold;
    bool rtl = false;
};

class RowModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // Swaps the rows with a full reset: modelAboutToBeReset is what makes RowDelegate drop its
    // layouts, so rows changed by another route would still be drawn from the old ones.
    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const Row& row(int index) const { return m_rows.at(index); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Row& row = m_rows.at(index.row());
        // The delegate takes its data from row(); these roles serve other readers, such as
        // assistive tools, with title and text on separate lines.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.title + u'\n' + row.text;
        return {};
    }

private:
    QList<Row> m_rows;
};

// Lays a row's text out for a width; the height it takes.
double layoutText(QTextLayout& layout, double width)
{
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Lays each row out once for its width and keeps the rows last shown: a word's verse list runs to
// thousands of rows, and laying every row out again for each size query and paint is too slow to
// scroll.
class RowDelegate : public QStyledItemDelegate
{
public:
    RowDelegate(const RowModel& model, QListView* list) : QStyledItemDelegate(list), m_model(model), m_list(list)
    {
        // New rows: nothing laid out before holds.
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            // Both stores are keyed by row number, and after the reset the same number means
            // another verse.
            m_layouts.clear();
            m_heights.clear();
        });
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ThemeColors& colours = colorsOf(m_list);
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, colours.surfaceContainer);
        // Usually the layout that sizeHint() made; if the cache has dropped it, it is made again
        // here. The pointer is used at once, because a later insert into the cache may delete what
        // it points to.
        const Laid* laid = laidOut(option, index.row(), textWidth(option.rect.width()), colours.primary);
        // Half of kPad (6) goes above the title. The height from laidOut() leaves the other half
        // below the body, and 1 more for the separating line.
        const QPointF top(option.rect.left() + kPad, option.rect.top() + kPad / 2.0);
        painter->setPen(colours.onSurface);
        laid->title.draw(painter, top);
        laid->body.draw(painter, top + QPointF(0, laid->titleHeight + 2));
        painter->setPen(colours.outlineVariant);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row is as wide as the list, so the viewport gives the width to measure for. A height
        // known for the same text width is returned without touching any layout.
        const int width = m_list->viewport()->width();
        const int text = textWidth(width);
        const auto known = m_heights.constFind(index.row());
        if (known != m_heights.constEnd() && known->first == text)
            return {width, known->second};
        return {width, laidOut(option, index.row(), text, colorsOf(m_list).primary)->height};
    }

private:
    struct Laid
    {
        QTextLayout title;
        QTextLayout body;
        int width = 0;
        double titleHeight = 0;
        int height = 0;
    };

    // The room between the left and right padding, but at least 100: a row of 400 gives 376, a row
    // of 90 gives 100.
    static int textWidth(int rowWidth) { return std::max(100, rowWidth - 2 * kPad); }

    // Returns the kept layouts if they were made for this width; otherwise builds them, notes the
    // height and stores them, which deletes an entry of another width under the same row. The
    // cache owns the result. At the default cost of 1 against a limit of 200 a new entry survives
    // its own insert, but later inserts can evict it, so callers must not hold on to the pointer.
    const Laid* laidOut(const QStyleOptionViewItem& option, int index, int width, const QColor& marked) const
    {
        if (const Laid* kept = m_layouts.object(index); kept && kept->width == width)
            return kept;
        const Row& row = m_model.row(index);
        auto* laid = new Laid;
        QFont titleFont = option.font;
        titleFont.setWeight(QFont::Medium);
        laid->title.setText(row.title);
        laid->title.setFont(titleFont);
        laid->body.setText(row.text);
        laid->body.setFont(option.font);
        // The formats have to be in place before layoutText(): bold words are wider and can move
        // the line breaks.
        setUpBody(laid->body, row, marked);
        laid->width = width;
        laid->titleHeight = layoutText(laid->title, width);
        // Has to match what paint() draws: the gap of 2 between title and body, the padding and
        // the line. A title of 20 and a body of 36.5 give ceil(20 + 2 + 36.5 + 12 + 1) = 72.
        laid->height = int(std::ceil(laid->titleHeight + 2 + layoutText(laid->body, width) + kPad + 1));
        m_heights.insert(index, {width, laid->height});
        m_layouts.insert(index, laid);
        return laid;
    }

    static void setUpBody(QTextLayout& layout, const Row& row, const QColor& marked)
    {
        QTextOption textOption;
        // The direction comes from the edition and is not guessed from the text, so a
        // right-to-left verse that begins with a digit or a Latin letter still runs the right way.
        textOption.setTextDirection(row.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        textOption.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(textOption);
        QList<QTextLayout::FormatRange> formats;
        for (const auto& [start, length] : row.bold) {
            QTextCharFormat format;
            format.setFontWeight(QFont::Bold);
            format.setForeground(marked);
            formats.append({start, length, format});
        }
        layout.setFormats(formats);
    }

    const RowModel& m_model;
    QListView* m_list;
    // Outlives the layouts: 5000 measured rows keep 5000 heights here but at most 200 layouts
    // below, so a size query stays cheap after its layout was evicted.
    mutable QHash<int, std::pair<int, int>> m_heights; // row -> (text width, height)
    mutable QCache<int, Laid> m_layouts{kKeptLayouts};
};

} // namespace

VerseListScreen::VerseListScreen(const VerseListSources& sources, QString title, QString lang, Loader load,
                                 std::optional<QString> strongs, std::optional<int> anchorBook, QWidget* parent)
    : QWidget(parent), m_databases(sources.databases), m_reading(sources.reading), m_openers(sources.openers),
      m_title(std::move(title)), m_lang(std::move(lang)), m_load(std::move(load)), m_strongs(std::move(strongs)),
      m_anchorBook(anchorBook), m_bar(new PageBar(sources.texts, {}, this)), m_list(new QListView(this))
{
    setObjectName(u"verse-list-page"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    m_list->setObjectName(u"verse-list"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setUniformItemSizes(false);
    m_list->setResizeMode(QListView::Adjust);
    // Rows are as wide as the list and wrap their text: a change of its width (also the vertical
    // scroll bar coming) measures them again, and there is nothing to scroll sideways.
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are measured a batch per event-loop turn: a word's list of thousands would otherwise
    // hold the window still while every row is laid out.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(kRowBatch);
    auto* model = new RowModel(m_list);
    m_list->setModel(model);
    // Model and delegate are both children of the list, so the model reference inside the delegate
    // holds for as long as the list is in use.
    m_list->setItemDelegate(new RowDelegate(*model, m_list));
    column->addWidget(m_list, 1);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() >= m_units.size())
            return;
        const Unit& unit = m_units.at(index.row());
        // A unit that covers no King James verse has nothing to preview.
        if (!unit.kjv.isEmpty())
            m_openers.showRefPreview(this, unit.kjv.first(), m_lang, std::nullopt);
    });
    // The rows come from the open editions and the core.
    const auto again = [this] {
        // Until the owner has called rebuild() once, the signals must not run the loader.
        if (m_built)
            rebuild();
    };
    connect(&sources.packs, &Packs::packsChanged, this, again);
    connect(&sources.reading, &Reading::languagesChanged, this, again);
}

void VerseListScreen::rebuild()
{
    m_built = true;
    // May be null: the titles then fall back to the plain reference and the rows to left to right.
    LangDb* db = editionFor(m_databases, m_reading, m_lang);
    m_units = m_load ? m_load() : QList<Unit>{};
    m_bar->setTitle(m_title + u"  ("_s + QString::number(m_units.size()) + u')');
    QList<Row> rows;
    rows.reserve(m_units.size());
    for (const Unit& unit : m_units) {
        Row row;
        row.title = db ? db->labels().refLabel(unit.ref) : unit.ref.toString();
        auto [text, bold] = highlightTagged(unit.text, m_strongs);
        row.text = std::move(text);
        row.bold = std::move(bold);
        row.rtl = db && db->rtl();
        rows.append(std::move(row));
    }
    static_cast<RowModel*>(m_list->model())->setRows(std::move(rows));
    // The anchor is used once. An empty load leaves it waiting for the next rebuild with rows, and
    // later rebuilds do not pull the list back to it.
    if (!m_anchored && !m_units.isEmpty()) {
        m_anchored = true;
        scrollToAnchor(anchorIndex(m_units, m_anchorBook));
    }
}

void VerseListScreen::scrollToAnchor(int row)
{
    // A row of a later batch has no place yet: wait the turns until its batch is measured.
    const QModelIndex index = m_list->model()->index(row, 0);
    if (!index.isValid())
        return;
    if (m_list->visualRect(index).isValid()) {
        m_list->scrollTo(index, QAbstractItemView::PositionAtTop);
        return;
    }
    // The timer belongs to the page and dies with it. If a reset leaves fewer rows in the
    // meantime, the index turns invalid and the wait ends.
    QTimer::singleShot(0, this, [this, row] { scrollToAnchor(row); });
}

// Expects the units in book order. Books 1, 5, 40 with anchor 19 give index 2; with anchor 66 no
// book reaches it, and the last index, also 2, is returned.
int VerseListScreen::anchorIndex(const QList<Unit>& units, std::optional<int> anchorBook)
{
    if (!anchorBook || units.isEmpty())
        return 0;
    for (int i = 0; i < units.size(); ++i)
        if (units.at(i).ref.book >= *anchorBook)
            return i;
    return int(units.size()) - 1;
}

std::pair<QString, QList<std::pair<int, int>>> VerseListScreen::highlightTagged(const QString& tagged,
                                                                                const std::optional<QString>& strongs)
{
    QString text;
    QList<std::pair<int, int>> bold;
    for (const Word& word : parseTagged(tagged)) {
        if (word.text.isEmpty())
            continue;
        if (!text.isEmpty())
            text += u' ';
        if (strongs && word.tags.contains(*strongs)) {
            // The word is marked, not the punctuation that sticks to it.
            int start = 0;
            // For "God," after "For", text is "For " (4 characters), start stays 0 and end drops
            // to 3, so the range is (4, 3) without the comma. Combining marks count as part of the
            // word, which keeps vowel points at its end bold. Punctuation alone ends with start ==
            // end and gets no range.
            int end = int(word.text.size());
            while (start < end && !word.text.at(start).isLetterOrNumber() && !word.text.at(start).isMark())
                ++start;
            while (end > start && !word.text.at(end - 1).isLetterOrNumber() && !word.text.at(end - 1).isMark())
                --end;
            // Taken before the word is appended, while text.size() is still the position where the
            // word begins.
            if (end > start)
                bold.append({int(text.size()) + start, end - start});
        }
        text += word.text;
    }
    return {text, bold};
}

} // namespace qf
