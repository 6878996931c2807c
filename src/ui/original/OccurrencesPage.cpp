/*
 * Lists verses as rows of a reference line over the verse text and opens a clicked one in the
 * reader. The constructor turns each unit into one list item, so a row number is also an index
 * into m_units, which open relies on. Drawing goes through a delegate that measures and paints
 * from the same text layout, keeping every height it has worked out but only a limited number of
 * layouts.
 */
#include "ui/original/OccurrencesPage.h"

#include <cmath>

#include <QCache>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include "data/records/RefLabels.h"
#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kPadX = 6;
constexpr int kPadY = 4;
// Each layout is inserted at the cache's default cost of 1, so this is a number of rows.
constexpr int kKeptLayouts = 200;

// Lays a row's text out once for its width and keeps the layouts of the rows last shown: the
// style's own delegate shapes every text twice on every paint, too slow to scroll thousands.
class LaidTextDelegate : public QStyledItemDelegate
{
public:
    explicit LaidTextDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    // Answers from the kept height where it can, so a row whose layout has left the cache need not
    // be laid out again just to be measured. A viewport 412 wide gives 400 for the text and a hint
    // 412 wide.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = std::max(1, m_list->viewport()->width() - 2 * kPadX);
        // A kept height is matched by row and width only, so rows must keep their place and text
        // once shown; a new width makes it be worked out anew.
        const auto known = m_heights.constFind(index.row());
        if (known != m_heights.constEnd() && known->first == width)
            return {width + 2 * kPadX, known->second};
        return {width + 2 * kPadX, laidOut(option, index, width)->height};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        // The style would otherwise draw the text too, under the one drawn below.
        panel.text.clear(); // the panel, the selection and the focus, without the text
        m_list->style()->drawControl(QStyle::CE_ItemViewItem, &panel, painter, m_list);
        // When the row is as wide as the viewport this is the width sizeHint used, so the layout
        // made for measuring is reused.
        const Laid* laid = laidOut(option, index, std::max(1, option.rect.width() - 2 * kPadX));
        painter->save();
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        laid->layout.draw(painter, QPointF(option.rect.left() + kPadX, option.rect.top() + kPadY));
        painter->restore();
    }

private:
    struct Laid
    {
        QTextLayout layout;
        int width = 0;
        int height = 0;
    };

    // The result belongs to m_layouts and a later insertion may delete it, so callers use it at
    // once and do not keep it.
    const Laid* laidOut(const QStyleOptionViewItem& option, const QModelIndex& index, int width) const
    {
        if (const Laid* kept = m_layouts.object(index.row()); kept && kept->width == width)
            return kept;
        auto* laid = new Laid;
        QString text = index.data(Qt::DisplayRole).toString();
        // QTextLayout does not break a line at a newline character, but does at a line separator;
        // this keeps the reference on a line of its own.
        text.replace(u'\n', QChar::LineSeparator);
        laid->layout.setText(text);
        laid->layout.setFont(option.font);
        // An item without an alignment gives 0 here, which leaves the default.
        QTextOption wrap(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laid->layout.setTextOption(wrap);
        laid->layout.beginLayout();
        double y = 0;
        // createLine returns an invalid line once the text is used up. Each line needs its width
        // before its height is read, as the width decides what fits on it.
        for (QTextLine line = laid->layout.createLine(); line.isValid(); line = laid->layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        laid->layout.endLayout();
        laid->width = width;
        // Rounded up so that the last line is not cut: two lines of 15.3 make 30.6, then 31, and
        // 39 with the padding.
        laid->height = int(std::ceil(y)) + 2 * kPadY;
        m_heights.insert(index.row(), {width, laid->height});
        // The cache takes ownership and deletes the layout this row had for another width.
        m_layouts.insert(index.row(), laid);
        return laid;
    }

    QListWidget* m_list;
    mutable QHash<int, std::pair<int, int>> m_heights; // row -> (width, height)
    mutable QCache<int, Laid> m_layouts{kKeptLayouts};
};

} // namespace

OccurrencesPage::OccurrencesPage(const QString& title, QString lang, QList<Unit> units, int anchorBook, QWidget* parent)
    : QWidget(parent), m_lang(std::move(lang)), m_units(std::move(units)), m_list(new QListWidget(this))
{
    setObjectName(u"ws-occurrences"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // arg applies to the suffix alone, so a "%1" within the title would stay as it is.
    column->addWidget(new PageBar(title + u"  (%1)"_s.arg(m_units.size()), this));
    column->addWidget(m_list, 1);
    m_list->setObjectName(u"ws-occurrence-list"_s);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(false);
    m_list->setAlternatingRowColors(false);
    // A resize lays the rows out again, which asks the delegate for heights at the new width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setItemDelegate(new LaidTextDelegate(m_list));

    AppState* state = AppScope::maybeRead(parent);
    // Without the application state or the edition the page still works: plain references, words
    // joined by spaces, default alignment.
    LangDb* edition = state ? state->databases().lang(m_lang) : nullptr;
    for (const Unit& unit : m_units) {
        const QString label = edition ? edition->labels().refLabel(unit.ref) : unit.ref.toString();
        const QString text = plainJoined(unit.text, edition ? edition->wordJoin() : u" "_s);
        // Passing the list as parent appends the item, which keeps the rows in the order of
        // m_units.
        auto* item = new QListWidgetItem(label + u'\n' + text, m_list);
        if (edition && edition->rtl())
            item->setTextAlignment(Qt::AlignRight);
    }
    qsizetype anchor = 0;
    if (anchorBook > 0) {
        // The fallback when no book is late enough. With rows in books 1, 5 and 40, anchor book 6
        // picks row 2, and so does 41. An empty list gives -1 here, which the check below keeps
        // from being used.
        anchor = m_units.size() - 1;
        for (qsizetype i = 0; i < m_units.size(); ++i) {
            if (m_units[i].ref.book >= anchorBook) {
                anchor = i;
                break;
            }
        }
    }
    if (!m_units.isEmpty()) {
        m_list->setCurrentRow(int(anchor));
        m_list->scrollToItem(m_list->item(int(anchor)), QAbstractItemView::PositionAtTop);
    }
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { open(m_list->row(item)); });
}

void OccurrencesPage::open(int row)
{
    // A unit with no KJV reference has nowhere to go in the reader, so its click does nothing.
    if (row < 0 || row >= m_units.size() || m_units[row].kjv.isEmpty())
        return;
    AppState& state = AppScope::read(this);
    // Only the first KJV reference is opened when there are several. What is needed from this page
    // is copied or looked up before the reader is told to move, so nothing after that reads its
    // members.
    const Ref kjv = m_units[row].kjv.first();
    const QString lang = m_lang;
    PageStack* stack = PageStack::of(this);
    state.reading().openKjv(kjv, std::nullopt, lang);
    if (stack)
        stack->popToFirst();
}

} // namespace qf
