/*
 * Builds the essay page: the text for the chosen language is split into blocks, and each block
 * becomes a widget in one centred column under the title bar. Paragraphs, bullets and sources all
 * pass through whyLine(), which decides between one flowing WhyText and a small column where
 * addresses get rows of their own. The language must be settled before the essay is fetched, and
 * the title found before the bar is made, so the order of steps in the constructor matters. The
 * page's fixed strings go through text(), which also works without the application state.
 */
#include "ui/info/WhyOldBiblesScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "state/texts/EnglishTexts.h"
#include "state/texts/FirstRunTexts.h"
#include "ui/info/InfoPage.h"
#include "ui/info/WhyAddress.h"
#include "ui/info/WhyEssay.h"
#include "ui/info/WhyText.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kColumn = 680;
constexpr double kBodyLineHeight = 1.45;

// A font set in pixels reports a point size of -1; it is returned unscaled, since multiplying that
// value would give an invalid size.
QFont sized(QFont font, double factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace

QWidget* whyLine(const QString& text, const QFont& font, double lineHeight, const StateServices* state, QWidget* parent)
{
    const QList<WhyPiece> pieces = whyPieces(text);
    bool linked = false;
    for (const WhyPiece& piece : pieces)
        linked = linked || piece.address.has_value();
    if (!linked)
        return new WhyText(pieces, font, lineHeight, parent);

    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QList<WhyPiece> gathered;
    // Turns the pieces gathered so far into one WhyText and empties the list. It runs before each
    // address and once at the end, so a non-empty layout here means that an address already stands
    // above.
    auto flush = [&] {
        if (gathered.isEmpty())
            return;
        // Text after a link loses the full stop and blanks that closed the link's sentence.
        if (layout->count() > 0 && !gathered.first().italic) {
            // With an address above, the text ". See also" becomes "See also" and a lone "."
            // becomes empty. An italic first piece is left as it is.
            static const QRegularExpression lead(u"^\\s*(\\.\\s*)?"_s);
            gathered.first().text.remove(lead);
        }
        QString joined;
        for (const WhyPiece& piece : gathered)
            joined += piece.text;
        // The trimmed copy only decides whether there is anything to show; a run of blanks or a
        // single full stop gets no row. The WhyText itself receives the pieces with their own
        // blanks.
        joined = joined.trimmed();
        if (!joined.isEmpty() && joined != u"."_s)
            layout->addWidget(new WhyText(gathered, font, lineHeight, column));
        gathered.clear();
    };
    for (const WhyPiece& piece : pieces) {
        if (!piece.address) {
            gathered.append(piece);
            continue;
        }
        flush();
        layout->addWidget(new WhyAddress(*piece.address, piece.text, font, state, column));
    }
    // Text after the last address has no further address to flush it, so it is placed here.
    flush();
    return column;
}

WhyOldBiblesScreen::WhyOldBiblesScreen(const StateServices* state, std::optional<QString> lang, QWidget* parent)
    : QWidget(parent), m_state(state), m_lang(std::move(lang))
{
    setObjectName(u"why-old-bibles"_s);
    // The language asked for wins, then the state's primary one, then "en". An empty answer from
    // either of the first two also ends as "en" below.
    m_language = m_lang ? *m_lang : state ? state->primaryLanguage() : u"en"_s;
    if (m_language.isEmpty())
        m_language = u"en"_s;

    const WhyEssayText essay = whyOldBiblesFor(m_language);
    const QList<WhyBlock> blocks = whyBlocks(essay.text);
    QString title;
    // The bar takes its title when it is made, so the first title block is looked up ahead of the
    // loop that lays out the others. Without one the title stays empty.
    for (const WhyBlock& block : blocks) {
        if (block.kind == u"title"_s) {
            title = block.text;
            break;
        }
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* bar = m_state ? new PageBar(*m_state, title, this) : new PageBar(text(u"app.back"_s), title, this);
    page->addWidget(bar);

    auto* body = new QWidget;
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(20, 12, 20, 32);
    auto* content = new QWidget(body);
    content->setMaximumWidth(kColumn);
    // The column takes all the room up to its limit; what is left goes to the two sides.
    centre->addStretch(1);
    // With 1000 parts against 1 and 1, the column takes nearly all the width until it meets its
    // maximum. In 1000 pixels of free room it stops at 680 and the two sides share the other 320.
    centre->addWidget(content, 1000);
    centre->addStretch(1);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const ThemeColors& colors = colorsOf(this);
    const QFont base = font();
    const QFont bodyLarge = sized(base, 1.1);
    const QFont bodyMedium = base;

    if (!essay.exists) {
        QLabel* note = infoLabel(text(u"app.why_old_bibles_english"_s), InfoStyle::BodyMedium, content);
        note->setObjectName(u"why-old-bibles-english"_s);
        QFont italic = note->font();
        italic.setItalic(true);
        note->setFont(italic);
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, colors.outline);
        note->setPalette(palette);
        column->addWidget(note);
        column->addSpacing(12);
    }
    bool sourcesBegun = false;
    for (const WhyBlock& block : blocks) {
        // Title blocks stand in the bar, so the column leaves them out.
        if (block.kind == u"title"_s)
            continue;
        if (block.kind == u"heading"_s) {
            column->addSpacing(22);
            QLabel* heading = infoLabel(block.text, InfoStyle::Title, content);
            column->addWidget(heading);
            column->addSpacing(6);
        } else if (block.kind == u"bullet"_s) {
            auto* row = new QWidget(content);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 0, 0, 0);
            line->setSpacing(0);
            auto* mark = new QLabel(u"•  "_s, row);
            mark->setFont(bodyLarge);
            line->addWidget(mark, 0, Qt::AlignTop);
            line->addWidget(whyLine(block.text, bodyLarge, kBodyLineHeight, m_state, row), 1);
            column->addWidget(row);
            column->addSpacing(4);
        } else if (block.kind == u"source"_s) {
            // The extra gap is added once, before the first source, to set the list of sources
            // apart from the text above.
            if (!sourcesBegun)
                column->addSpacing(4);
            sourcesBegun = true;
            auto* row = new QWidget(content);
            row->setObjectName(u"why-source-"_s + block.number);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            auto* number = new QLabel(block.number + u'.', row);
            number->setFont(bodyMedium);
            // The fixed width makes the texts of all sources start at the same place, whether the
            // number has one digit or two.
            number->setFixedWidth(30);
            line->addWidget(number, 0, Qt::AlignTop);
            line->addWidget(whyLine(block.text, bodyMedium, 1.3, m_state, row), 1);
            column->addWidget(row);
            column->addSpacing(10);
        } else {
            // Any kind not named above is laid out as an ordinary paragraph.
            column->addWidget(whyLine(block.text, bodyLarge, kBodyLineHeight, m_state, content));
            column->addSpacing(12);
        }
    }
    column->addStretch(1);
    page->addWidget(infoScroll(body, u"why-old-bibles-list"_s, this), 1);
    // The lines were sized from the page's font as it was made: they follow its later changes.
    followParentFontsBelow(content);
    // Brief messages (the Offline one) rise at the foot of this page.
    new Messenger(this);
}

QString WhyOldBiblesScreen::text(const QString& key) const
{
    if (m_lang)
        return firstRunText(*m_lang, key);
    if (m_state)
        return m_state->t(key);
    // Without a language or a state, a key that the built-in English lacks is shown as the key
    // itself.
    return builtInEnglish(key).value_or(key);
}

void showWhyOldBibles(QWidget* context, const StateServices* state, const std::optional<QString>& lang)
{
    pushInfoPage(context, new WhyOldBiblesScreen(state, lang));
}

} // namespace qf
