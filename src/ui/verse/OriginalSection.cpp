/*
 * Builds the list of original words for a unit: the running text with a copy button, then one row
 * per word with its rendering, details and Strong's numbers. The rows come from originalRowsOf,
 * and the running text is derived from those same rows. When a recording is at hand, a RowLights
 * object owned by the list follows the playback and colours the row being spoken. It finds rows by
 * their index in shownRows, so that list has to keep the order of the word rows.
 */
#include "ui/verse/OriginalSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "state/StateServices.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/audio/VerseAudioPlans.h"
#include "ui/reader/text/StrongsLabel.h"
#include "ui/shell/Theme.h"
#include "ui/verse/OriginalRows.h"
#include "ui/verse/VerseChips.h"
#include "ui/verse/VerseSections.h"
#include "ui/widgets/controls/TapRow.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The same width in each row, so that the renderings beside the words line up in a column.
constexpr int kLeadingWidth = 110;

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from reading characters such as "<" in the data as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Lights the shown row the recording speaks now; the rows keep their places between changes.
class RowLights : public QObject
{
public:
    // Being a child of `list`, which also holds the rows, this object does not outlive the list,
    // and its connection to the audio ends with it.
    RowLights(VerseAudio& audio, VersePlan plan, QList<QWidget*> rows, bool hebrew, QString running, bool manyKjv,
              QWidget* list)
        : QObject(list), m_audio(audio), m_plan(std::move(plan)), m_rows(std::move(rows)), m_hebrew(hebrew),
          m_running(std::move(running)), m_manyKjv(manyKjv), m_list(list)
    {
        connect(&m_audio, &VerseAudio::stateChanged, this, &RowLights::follow);
        // Called once at the start, because the recording may already be playing when the section
        // is built and no signal would come until its next change.
        follow();
    }

private:
    void follow()
    {
        const VerseLight light =
            verseLight(m_plan, *m_audio.state(), m_hebrew, m_running, int(m_rows.size()), m_manyKjv);
        // The state may change many times while one word is spoken; the widgets are touched only
        // when the lit row changes.
        if (light.row == m_lit)
            return;
        // -1 means that no row is lit. The upper bound guards against an index beyond the rows
        // shown.
        if (m_lit >= 0 && m_lit < m_rows.size()) {
            // The name moves with the light, so at most one row is called "orig-row-lit".
            m_rows[m_lit]->setObjectName(QString());
            m_rows[m_lit]->setAutoFillBackground(false);
        }
        m_lit = light.row;
        if (m_lit >= 0 && m_lit < m_rows.size()) {
            QWidget* row = m_rows[m_lit];
            row->setObjectName(u"orig-row-lit"_s);
            QPalette palette = row->palette();
            // The colour is read from the list at each change, so a new theme shows from the next
            // lit row on.
            palette.setColor(QPalette::Window, verseLitColor(m_list));
            row->setPalette(palette);
            row->setAutoFillBackground(true);
        }
    }

    VerseAudio& m_audio;
    VersePlan m_plan;
    QList<QWidget*> m_rows;
    bool m_hebrew;
    QString m_running;
    bool m_manyKjv;
    QWidget* m_list;
    int m_lit = -1;
};

} // namespace

QColor verseLitColor(const QWidget* widget)
{
    return colorsOf(widget).readAloud;
}

QWidget* originalSection(QWidget* parent, const StateServices& texts, const DatabaseKeeper& databases, LangDb& db,
                         const Unit& unit, const QSet<QString>& favorites,
                         std::function<void(const QStringList& ids, const OrigWord& row)> onWords, VerseAudio* audio)
{
    // Without an open core database there are no rows, and the section ends as the empty widget
    // below.
    CoreDb* core = databases.core() ? databases.core()->reader() : nullptr;
    const QList<OrigWord> rows = core ? originalRowsOf(*core, db, unit) : QList<OrigWord>{};
    if (rows.isEmpty()) {
        auto* none = new QWidget(parent);
        // A widget without height, not a null pointer, so the caller can put the result in a
        // layout without a test.
        none->setFixedHeight(0);
        return none;
    }
    const Book book = core->bookById().value(unit.ref.book);
    // The testament of the unit's book sets the reading direction for the running text and the
    // word column.
    const bool hebrew = book.testament == u"OT"_s;
    const bool english = db.lang() == u"en"_s;
    const QString running = originalRunningTextOf(*core, unit, rows);
    const ThemeColors& colours = colorsOf(parent);

    auto* list = new QWidget(parent);
    list->setObjectName(u"orig-list"_s);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Captures by reference, so it may be called only while this function runs.
    const auto divider = [&] {
        auto* line = new QFrame(list);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        line->setStyleSheet(u"background: %1; border: none;"_s.arg(colours.outlineVariant.name(QColor::HexArgb)));
        column->addWidget(line);
    };

    if (!running.isEmpty()) {
        auto* line = new QWidget(list);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(spacing::page, spacing::small, spacing::small, spacing::small);
        QLabel* text = plainLabel(running, line);
        text->setObjectName(u"orig-running"_s);
        text->setAlignment(Qt::AlignCenter);
        text->setLayoutDirection(hebrew ? Qt::RightToLeft : Qt::LeftToRight);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont big = text->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        text->setFont(big);
        row->addWidget(text, 1);
        QToolButton* copy = makeCopyButton(texts.t(u"app.copy_original"_s), line);
        copy->setObjectName(u"orig-running-copy"_s);
        // The text is copied into the handler, but `texts` is a reference and has to outlive the
        // section. With `line` as context the connection ends with that widget.
        QObject::connect(copy, &QToolButton::clicked, line,
                         [line, &texts, running] { copyBlock(line, texts, running); });
        row->addWidget(copy, 0, Qt::AlignTop);
        column->addWidget(line);
    }

    QList<QWidget*> shownRows;
    for (const OrigWord& word : rows) {
        // No line above the first item. When the running text is shown it is the first item, so
        // the first word gets a divider too.
        if (column->count() > 0)
            divider();
        // A row of kind "l" is a block of text and not a word: it takes no tap, has no numbers and
        // is set right to left in any case.
        if (word.kind == u"l"_s) {
            auto* line = new QWidget(list);
            auto* inner = new QVBoxLayout(line);
            inner->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::small);
            QLabel* title = makeSmallTitle(texts.t(u"section.superscription"_s), line);
            inner->addWidget(title);
            QLabel* text = plainLabel(word.text, line);
            text->setLayoutDirection(Qt::RightToLeft);
            text->setAlignment(Qt::AlignRight);
            inner->addWidget(text);
            column->addWidget(line);
            // Leaves before shownRows is filled, so such a row takes no index: with rows "l", "w",
            // "w", index 0 is the first "w".
            continue;
        }
        const QStringList ids = originalRowIds(word);
        std::function<void()> tap;
        // `tap` stays empty when there are no numbers or no handler. Otherwise it holds copies,
        // since `word` refers to a list that ends with this function.
        if (!ids.isEmpty() && onWords)
            tap = [onWords, ids, word] { onWords(ids, word); };
        auto* line = new TapRow(tap, list);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(spacing::page, 6, spacing::page, 6);
        row->setSpacing(spacing::medium);
        QLabel* original = plainLabel(word.text, line);
        original->setFixedWidth(kLeadingWidth);
        original->setWordWrap(false);
        original->setLayoutDirection(hebrew ? Qt::RightToLeft : Qt::LeftToRight);
        original->setAlignment((hebrew ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        QFont big = original->font();
        big.setPointSizeF(big.pointSizeF() * 1.25);
        original->setFont(big);
        row->addWidget(original);
        auto* wording = new QVBoxLayout;
        wording->setSpacing(2);
        const QString rendering = originalRowRendering(db, unit.ref, word);
        // An English edition shows the gloss as its main wording. Others show their own rendering,
        // or a dash when the lexicon has none for this place.
        QLabel* title = plainLabel(english ? word.gloss : (rendering.isEmpty() ? u"—"_s : rendering), line);
        wording->addWidget(title);
        QStringList parts{word.translit};
        // Outside English the gloss is not in the title, so it is added to the second line.
        if (!english)
            parts.append(word.gloss);
        parts.append(word.morph);
        // Empty parts go before joining, or separators would stand next to nothing: "logos",
        // "word" and an empty morph give "logos  ·  word".
        parts.removeAll(QString());
        QLabel* subtitle = plainLabel(parts.join(u"  ·  "_s), line);
        QPalette palette = subtitle->palette();
        palette.setColor(QPalette::WindowText, colours.onSurfaceVariant);
        subtitle->setPalette(palette);
        wording->addWidget(subtitle);
        row->addLayout(wording, 1);
        if (!ids.isEmpty())
            row->addWidget(strongsIdsText(ids, favorites, line));
        column->addWidget(line);
        // Added in the order shown; RowLights uses the position in this list as the row number.
        shownRows.append(line);
    }
    if (audio) {
        // The plan is made from all rows, while the lights get only the word rows. Without a plan,
        // or with one marked missing, the list is shown without lights.
        const std::optional<VersePlan> plan = planForUnitOf(*core, unit, rows);
        if (plan && !plan->missing)
            new RowLights(*audio, *plan, shownRows, hebrew, running, unit.kjv.size() > 1, list);
    }
    return list;
}

} // namespace qf
