/*
 * A searchable list screen: a filter box and a row of index chips narrow the same list model, and
 * a picked row is recorded in the history and opened as a page. Typing and chip clicks store their
 * value in m_query or m_source and go through refilter(), which filters the model and then calls
 * rebuild(). Language and pack changes call rebuild() directly; it reads the source again when
 * needed and brings the texts, chips and count in line with the model. An event filter on the box
 * and the list lets the keyboard pass between the two.
 */
#include "ui/topics/TopicsScreen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/history/History.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/history/jump/HistoryNav.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/FindBox.h"
#include "ui/shell/sheets/Typing.h"
#include "ui/topics/TopicsModel.h"
#include "ui/verse/VerseChips.h"
#include "ui/widgets/fit/WrapLine.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kRowHeight = 52;

// The chips in their order; the empty entry stands for every index. m_chipButtons is filled in
// this order and rebuild() pairs the two by position, so they must keep the same length and order.
const QStringList kSources = {QString(), u"Nave"_s, u"Torrey"_s, u"Thompson"_s};

// Two lines per row at a fixed height: the shown name, then the indexes in the outline colour.
class TopicRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The height is the same for every row, as setUniformItemSizes(true) on the list requires.
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The delegate's parent is the list view, given in the constructor below, so the colours
        // are those of the list's theme.
        const auto* view = qobject_cast<const QWidget*>(parent());
        const ThemeColors& colours = colorsOf(view);
        painter->save();
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus)) {
            QColor hover = colours.onSurface;
            // A selected row keeps the stronger tint even while it is hovered or focused.
            hover.setAlphaF(option.state & QStyle::State_Selected ? 0.12f : 0.06f);
            painter->fillRect(option.rect, hover);
        }
        const QRect inner = option.rect.adjusted(16, 6, -16, -6);
        QFont title = option.font;
        title.setPointSizeF(title.pointSizeF() * 1.1);
        const QFontMetrics titleMetrics(title);
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.9);
        const QFontMetrics smallMetrics(small);
        painter->setFont(title);
        painter->setPen(colours.onSurface);
        painter->drawText(
            QRect(inner.left(), inner.top(), inner.width(), titleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, inner.width()));
        painter->setFont(small);
        painter->setPen(colours.onSurfaceVariant);
        painter->drawText(
            QRect(inner.left(), inner.bottom() - smallMetrics.height(), inner.width(), smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            smallMetrics.elidedText(index.data(TopicsModel::SubtitleRole).toString(), Qt::ElideRight, inner.width()));
        painter->restore();
    }
};

} // namespace

QString topicSourceName(const StateServices& texts, const QString& source)
{
    // Any other value, the empty one too, falls to the last key, so rebuild() tests for the empty
    // source before it asks for a name.
    const QString key = source == u"Thompson"_s ? u"xref.src_thompson"_s
                        : source == u"Torrey"_s ? u"xref.src_torrey"_s
                                                : u"xref.src_nave"_s;
    QString name = texts.t(key);
    // The trim comes after the colons are removed, so that "Name :" becomes "Name" without the
    // space that stood before the colon.
    name.remove(u':');
    name.remove(QChar(0xFF1A));
    return name.trimmed();
}

TopicsScreen::TopicsScreen(const TopicsScreenSources& sources, QWidget* parent)
    : QWidget(parent), m_reading(sources.reading), m_history(sources.history), m_databases(sources.databases),
      m_texts(sources.texts), m_fields(sources.fields), m_openers(sources.openers), m_chips(new QWidget(this)),
      m_count(new QLabel(this)), m_list(nullptr), m_model(new TopicsModel(this))
{
    setObjectName(u"topics-screen"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 8, 4);
    ArrowOptions arrowOptions;
    arrowOptions.compact = true;
    m_arrows = new HistoryArrows(m_history, m_texts, m_openers, arrowOptions, this);
    top->addWidget(m_arrows);
    m_filter = new FindBox(
        m_texts.t(u"breadcrumb.topics"_s), shellIcon(ShellIcon::Filter, colorsOf(this).onSurfaceVariant, 20),
        u"topics-filter-clear"_s, m_texts.t(u"app.clear"_s),
        [this](const QString& text) {
            m_query = text;
            refilter();
        },
        this);
    m_filter->setObjectName(u"topics-filter"_s);
    m_filter->installEventFilter(this);
    top->addWidget(m_filter, 1);
    column->addLayout(top);

    // The source chips wrap in a narrow window instead of holding it wider.
    m_chips->setContentsMargins(12, 0, 12, 4);
    auto* chips = new WrapLine(m_chips, 6, 6, Qt::AlignLeading);
    for (const QString& source : kSources) {
        auto* chip = new QPushButton(m_chips);
        chip->setObjectName(u"topics-src-"_s + (source.isEmpty() ? u"all"_s : source));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        setChipLook(chip);
        // A click toggles a checkable button, so the chip already chosen would come out unchecked.
        // choose() ends in rebuild(), which sets each chip's state from m_source again.
        connect(chip, &QPushButton::clicked, this, [this, source] { choose(source); });
        chips->addWidget(chip);
        m_chipButtons.append(chip);
    }
    column->addWidget(m_chips);

    m_count->setObjectName(u"topics-count"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setContentsMargins(16, 0, 16, 4);
    column->addWidget(m_count);

    // Made after the bar and the chips, so that Tab comes to it after them.
    m_list = new QListView(this);
    m_list->setObjectName(u"topics-list"_s);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TopicRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    column->addWidget(m_list, 1);
    // The list and its texts are the primary language's, from the core.
    connect(&m_reading, &Reading::languagesChanged, this, &TopicsScreen::rebuild);
    connect(&sources.packs, &Packs::packsChanged, this, &TopicsScreen::rebuild);
    // The model has no rows yet, so this call does the first read. It comes last because rebuild()
    // uses the arrows, the box, the chips and the count.
    rebuild();
}

// The source is filled inside the guarded call but handed over after it, so when there is no core
// or reader the model gets an empty list and the rows of the former language go away. m_readLang
// is set even then; the missing rows make the next rebuild() read again.
void TopicsScreen::readSource()
{
    TopicListSource source;
    const QString primary = m_fields.primary;
    guarded(u"topics list"_s, [&] {
        if (CoreData* core = m_databases.core())
            if (CoreDb* reader = core->reader())
                source.topics = reader->allTopics();
        if (primary != u"en"_s)
            if (LangDb* db = m_databases.lang(primary))
                source.labels = db->labels().topicLabels();
    });
    // Set by the language alone, so it holds even when no translated names were found.
    source.sortByShown = primary != u"en"_s;
    // The function lives on in the model after this call, so it captures its own copy of a pointer
    // to the services, which must outlive the model.
    const StateServices* texts = &m_texts;
    source.sourceName = [texts](const QString& name) { return topicSourceName(*texts, name); };
    m_readLang = primary;
    m_model->setSource(std::move(source));
}

void TopicsScreen::rebuild()
{
    // The list is kept while the language is the same and there are rows. Having none, because
    // nothing could be read or because the filter matches nothing, reads again, so a core that
    // opens later fills the list at the next packsChanged.
    if (m_readLang != m_fields.primary || m_model->rows().isEmpty())
        readSource();
    m_arrows->refresh();
    m_filter->setPlaceholderText(m_texts.t(u"breadcrumb.topics"_s));
    for (qsizetype i = 0; i < kSources.size(); ++i) {
        QPushButton* chip = m_chipButtons[i];
        chip->setText(kSources[i].isEmpty() ? m_texts.t(u"app.all"_s) : topicSourceName(m_texts, kSources[i]));
        chip->setChecked(kSources[i] == m_source);
    }
    // The chips and the count leave their room to the list. The chosen index goes on filtering
    // while its chip is hidden.
    const bool short_ = typingOnShortScreen(this);
    m_chips->setVisible(!short_);
    m_count->setVisible(!short_);
    // Counted after the possible readSource() above, so that the number is that of the rows now
    // shown.
    const QString n = QString::number(m_model->rowCount());
    const QString line = m_texts.t(u"app.topics.index_count"_s);
    // With 12 rows a text such as "{n} topics" becomes "12 topics"; a text without the placeholder
    // is replaced by the bare number.
    m_count->setText(line.contains(u"{n}"_s) ? QString(line).replace(u"{n}"_s, n) : n);
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, colorsOf(this).outline);
    m_count->setPalette(palette);
}

void TopicsScreen::choose(const QString& source)
{
    m_source = source;
    refilter();
}

void TopicsScreen::refilter()
{
    // The model is filtered first, because rebuild() takes the count from its rows.
    m_model->setFilter(m_query, m_source);
    rebuild();
}

QStringList TopicsScreen::rowKeys() const
{
    QStringList keys;
    for (int row = 0; row < m_model->rowCount(); ++row)
        keys << m_model->index(row).data(TopicsModel::KeyRole).toString();
    return keys;
}

void TopicsScreen::openRow(int row)
{
    if (row < 0 || row >= m_model->rows().size())
        return;
    // A copy, not a reference: it stays valid even if recording or opening the topic leads to new
    // rows.
    const TopicListRow picked = m_model->rows()[row];
    LangDb* primary = m_databases.lang(m_fields.primary);
    // The record and the page get the same language: that of the open database, or the chosen
    // primary one when it has no database.
    const QString lang = primary ? primary->lang() : m_fields.primary;
    guarded(u"topics history"_s, [&] { m_history.recordTopic(lang, picked.topic.source, picked.topic.topic); });
    m_openers.openTopicPage(this, picked.topic.topic, lang, false);
}

bool TopicsScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // With no rows the key goes on to the box, so Down does not move the focus into an empty
        // list.
        if (watched == m_filter && key->key() == Qt::Key_Down && m_model->rowCount() > 0) {
            m_list->setFocus();
            m_list->setCurrentIndex(m_model->index(0));
            return true;
        }
        // Enter in the box opens the first match without a step through the list.
        if (watched == m_filter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_model->rowCount() > 0) {
            openRow(0);
            return true;
        }
        // isPrint() leaves keys whose text is a control character, such as Enter and Escape, to
        // the list, and Space is left to it as well. Returning true keeps the view's own keyboard
        // search from also taking the letter.
        if (watched == m_list && !key->text().isEmpty() && key->text().at(0).isPrint() && key->key() != Qt::Key_Space) {
            // Typing in the list goes on in the filter box.
            m_filter->setFocus();
            m_filter->insert(key->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qf
