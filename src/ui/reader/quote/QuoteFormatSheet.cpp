/*
 * Lets the reader change how a quotation is formatted and see the result before copying or sharing
 * it. A switch calls changed(), which keeps and saves the options and then calls redraw(); that
 * asks for the input again, formats it and passes the result to showPreview(). The two buttons
 * format once more at the click, close the sheet and then hand the quote to copyQuote() or
 * shareQuote(). m_options is the sheet's working copy, read from the settings once, at
 * construction.
 */
#include "ui/reader/quote/QuoteFormatSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "data/quote/CopyFormat.h"
#include "data/quote/QuoteHtmlSpans.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "ui/reader/quote/QuoteActions.h"
#include "ui/reader/selection/SelectIcons.h"
#include "ui/settings/CopyFormatSwitches.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QPushButton* tonalButton(const QString& key, const QIcon& icon, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QuoteFormatSheet::QuoteFormatSheet(Settings& settings, const StateServices& texts, QuoteInputs inputs,
                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_texts(texts), m_inputs(std::move(inputs)), m_close(std::move(close)),
      m_options(copyOptions(settings)), m_preview(new QTextEdit(this))
{
    setObjectName(u"fmt-sheet"_s);
    const ThemeColors& colours = colorsOf(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::page);
    column->setSpacing(spacing::medium);

    auto* title = new QLabel(texts.t(u"app.copy_format"_s), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    column->addWidget(title);

    // An empty holder keeps the switches' place in the column, so redraw() can replace them
    // without touching the rest of the layout.
    m_switchesHolder = new QWidget(this);
    auto* holder = new QVBoxLayout(m_switchesHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_switchesHolder);

    auto* box = new QFrame(this);
    box->setObjectName(u"fmt-preview"_s);
    // The selector names the box because QTextEdit is itself a QFrame: a bare QFrame rule would
    // also style the preview inside. The preview's object names all differ from "fmt-preview" for
    // the same rule to pass them by.
    box->setStyleSheet(u"QFrame#fmt-preview { background: %1; border-radius: %2px; }"_s.arg(
        colours.surfaceContainerHighest.name(), QString::number(radius::box)));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(spacing::medium, spacing::small, spacing::medium, spacing::small);
    m_preview->setReadOnly(true);
    m_preview->setFrameShape(QFrame::NoFrame);
    m_preview->setAcceptRichText(false);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The viewport and the text edit paint no background of their own, so the box's rounded fill
    // shows through.
    m_preview->viewport()->setAutoFillBackground(false);
    m_preview->setStyleSheet(u"QTextEdit { background: transparent; }"_s);
    m_preview->setMinimumHeight(96);
    inside->addWidget(m_preview);
    column->addWidget(box, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing::small);
    buttons->addStretch(1);
    const QColor ink = colours.onSecondaryContainer;
    m_copy = tonalButton(u"fmt-copy"_s, selectIcon(SelectIcon::Copy, ink, 18), texts.t(u"app.copy"_s), this);
    m_share = tonalButton(u"fmt-share"_s, selectIcon(SelectIcon::Share, ink, 18), texts.t(u"app.share"_s), this);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_share);
    buttons->addStretch(1);
    column->addLayout(buttons);

    const auto act = [this](bool share) {
        // Formatted before closing, because m_close() may destroy the sheet along with m_inputs
        // and m_options. After that call only locals and the `share` argument are used, never
        // `this`.
        const FormattedQuote quote = formatQuote(m_settings, m_inputs(), m_options);
        // The sheet goes first; the message then shows on the page under it.
        QPointer<QWidget> page = lowerSheetHost();
        // The texts outlive the sheet.
        const StateServices& said = m_texts;
        m_close();
        // If the page is gone too, the context is null: a copy still reaches the clipboard but
        // shows no message.
        QWidget* context = page ? page.data() : nullptr;
        if (share)
            shareQuote(context, said, quote.text, quote.ref);
        else
            copyQuote(context, said, quote.text, quote.ref, quote.html.value_or(QString()));
    };
    connect(m_copy, &QPushButton::clicked, this, [act] { act(false); });
    connect(m_share, &QPushButton::clicked, this, [act] { act(true); });
    // Must stay last: redraw() uses the holder, the preview and both buttons, and makes the first
    // set of switches.
    redraw();
}

void QuoteFormatSheet::changed(const QuoteOptions& options)
{
    // Stored before redraw(), which formats with m_options and not with the saved setting.
    m_options = options;
    setCopyOptions(m_settings, options);
    redraw();
}

void QuoteFormatSheet::redraw()
{
    const QList<QuoteLang> inputs = m_inputs ? m_inputs() : QList<QuoteLang>{};
    int quoted = 0;
    // Languages without units do not count: two languages with verses give 2 and `together` is
    // true, while one with verses and one empty give 1 and false.
    for (const QuoteLang& lang : inputs)
        quoted += lang.units.isEmpty() ? 0 : 1;
    const bool together = quoted > 1;
    // `together` is fixed when the switches are made, so a change of it needs a new set; otherwise
    // the existing widgets just take the options. On the first pass m_switches is null and
    // deleting it does nothing.
    if (!m_switches || together != m_together) {
        delete m_switches;
        m_together = together;
        m_switches = new CopyFormatSwitches([this](const QString& key) { return m_texts.t(key); }, m_options,
                                            [this](const QuoteOptions& options) { changed(options); }, together,
                                            u"fmt"_s, m_switchesHolder);
        m_switchesHolder->layout()->addWidget(m_switches);
    } else {
        m_switches->setOptions(m_options);
    }
    const FormattedQuote quote = formatQuote(m_settings, inputs, m_options);
    showPreview(quote.text, quote.html);
    // Inserting text pushes the edit's own cursor to the end; moving it back shows the quotation
    // from its beginning.
    m_preview->moveCursor(QTextCursor::Start);
    // An empty quotation shows the hint, and there is nothing to copy or share.
    m_copy->setEnabled(!quote.text.isEmpty());
    m_share->setEnabled(!quote.text.isEmpty());
}

// Shows one of three states, each with its own object name: the hint for empty text, the plain
// text when there is no HTML, else the styled runs. The plain text decides first, so HTML beside
// an empty text is not shown.
void QuoteFormatSheet::showPreview(const QString& plain, const std::optional<QString>& html)
{
    const ThemeColors& colours = colorsOf(this);
    m_preview->clear();
    QTextCursor cursor(m_preview->document());
    QTextCharFormat base;
    base.setForeground(colours.onSurface);
    if (plain.isEmpty()) {
        m_preview->setObjectName(u"fmt-preview-hint"_s);
        QTextCharFormat hint = base;
        hint.setForeground(colours.onSurfaceVariant);
        cursor.insertText(m_texts.t(u"app.select_verses_hint"_s), hint);
        return;
    }
    if (!html) {
        m_preview->setObjectName(u"fmt-preview-plain"_s);
        cursor.insertText(plain, base);
        return;
    }
    // Drawn from styled runs of plain text, so pack text never becomes markup.
    m_preview->setObjectName(u"fmt-preview-rich"_s);
    // Each run starts again from the base format, so no style carries over to the next. Italic
    // combines with either colour, and red wins over muted when a run has both.
    for (const QuoteHtmlSpan& span : quoteHtmlSpans(*html)) {
        QTextCharFormat format = base;
        format.setFontItalic(span.italic);
        if (span.red)
            format.setForeground(colours.wordsOfJesus);
        else if (span.muted)
            format.setForeground(colours.onSurfaceVariant);
        cursor.insertText(span.text, format);
    }
}

} // namespace qf
