/*
 * Holds the help page's content as tables of text keys and turns them into labels. The tables
 * carry no finished words, so one copy, built on first use, serves every interface language. The
 * constructor leaves the page empty, and rebuild() looks up the texts and makes the whole body,
 * both after the page is placed and again whenever the language changes. Nothing but the page's
 * outer widget survives a rebuild, so state such as an open fold starts over.
 */
#include "ui/search/SearchHelpScreen.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "state/reading/Reading.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/text/LangFonts.h"
#include "ui/widgets/fit/ReadingWidth.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// Derives both keys from a short name: "who" gives app.help_search_ex_who and
// app.help_search_ex_who_says. A second argument replaces the whole ending of the explanation key,
// its "_says" included, so one example can be explained differently in two sections.
HelpExample example(const QString& name, const QString& says = {})
{
    const QString key = u"app.help_search_ex_"_s + name;
    return {key, says.isEmpty() ? key + u"_says"_s : u"app.help_search_ex_"_s + says};
}

// Plain text keeps characters such as < and & literal, where Qt's automatic detection could take a
// translated string for markup.
QLabel* text(const QString& value, QWidget* parent, bool selectable = false)
{
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Works on a copy of the font. A font sized in pixels reports a point size of -1, which can't be
// scaled, so it keeps its size and only the weight changes. Weight is set either way: leaving out
// `bold` also takes boldness off.
QFont scaled(QFont font, double factor, bool bold = false)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

// Puts the example and its explanation in one box, so the pair stays together with tighter spacing
// than the column around it. The left margin indents it under the section's paragraphs.
void addExample(QVBoxLayout* column, const StateServices& texts, const HelpExample& pair, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(16, 4, 0, 4);
    lines->setSpacing(2);
    QLabel* shown = text(texts.t(pair.text), box, true);
    shown->setObjectName(u"help-example"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Families are tried in order, so the app's fallback fonts come last and serve characters the
    // monospaced ones lack.
    mono.setFamilies(QStringList{u"monospace"_s, u"Courier New"_s, u"Courier"_s} + appFontFallback({}));
    // Takes the size from the label before its font is replaced; the system's fixed font may have
    // a different size from the surrounding text.
    mono.setPointSizeF(shown->font().pointSizeF());
    shown->setFont(mono);
    shown->setForegroundRole(QPalette::Link);
    lines->addWidget(shown);
    QLabel* says = text(texts.t(pair.explain), box);
    says->setForegroundRole(QPalette::PlaceholderText);
    lines->addWidget(says);
    column->addWidget(box);
}

} // namespace

// The list is made on the first call and lives until the program ends, so the returned reference
// stays valid. A section's id is more than a label: rebuild() names the heading after it and hangs
// the folding tile on the id "pattern", so renaming that id would drop the tile.
const QList<HelpSection>& searchHelpSections()
{
    static const QList<HelpSection> sections = [] {
        QList<HelpExample> patterns;
        // Gives the names pat1 to pat7, each needing a text and a "_says" text. The "modes"
        // section shows pat1 as well, with an explanation of its own.
        for (int i = 1; i <= 7; ++i)
            patterns.append(example(u"pat"_s + QString::number(i)));
        return QList<HelpSection>{
            {u"words"_s,
             u"app.help_search_words_h"_s,
             {u"app.help_search_words"_s},
             {example(u"who"_s), example(u"love"_s)}},
            {u"ladder"_s,
             u"app.help_search_ladder_h"_s,
             {u"app.help_search_ladder"_s},
             {example(u"world"_s), example(u"who"_s, u"who_ladder_says"_s)}},
            {u"minus"_s,
             u"app.help_search_minus_h"_s,
             {u"app.help_search_minus"_s},
             {example(u"minus"_s), example(u"minus2"_s)}},
            {u"modes"_s,
             u"app.help_search_modes_h"_s,
             {u"app.help_search_modes_v2"_s},
             {example(u"all"_s), example(u"any"_s, u"any_says_v2"_s), example(u"quote"_s),
              example(u"pat1"_s, u"pat_mode_says"_s), example(u"case"_s, u"case_says_v2"_s)}},
            {u"refs"_s,
             u"app.help_search_refs_h"_s,
             {u"app.help_search_refs"_s},
             {example(u"ref1"_s), example(u"ref2"_s), example(u"ref3"_s)}},
            {u"strongs"_s,
             u"app.help_search_strongs_h"_s,
             {u"app.help_search_strongs"_s},
             {example(u"g26"_s), example(u"h430"_s)}},
            {u"filters"_s, u"app.help_search_filters_h"_s, {u"app.help_search_filters_v2"_s}, {example(u"red"_s)}},
            {u"order"_s, u"app.help_search_order_h"_s, {u"app.help_search_order"_s}, {}},
            {u"dym"_s,
             u"app.help_search_dym_h"_s,
             {u"app.help_search_dym"_s},
             {example(u"dym1"_s), example(u"dym2"_s)}},
            {u"pattern"_s,
             u"app.help_search_pattern_h"_s,
             {u"app.help_search_pattern"_s, u"app.help_search_pattern_scope"_s, u"app.help_search_pattern_private"_s},
             patterns},
            {u"what"_s, u"app.help_search_what_h"_s, {u"app.help_search_what"_s}, {}},
        };
    }();
    return sections;
}

// The names get the prefix "more_", so "dot" leads to app.help_search_ex_more_dot and its "_says"
// partner. Adding a name here therefore needs both texts.
const QList<HelpExample>& morePatternExamples()
{
    static const QList<HelpExample> examples = [] {
        QList<HelpExample> out;
        for (const char* name :
             {"dot", "set", "not", "plus", "star", "opt", "word", "or", "group", "count", "mark", "end"})
            out.append(example(u"more_"_s + QLatin1StringView(name)));
        return out;
    }();
    return examples;
}

// Only connects; the caller must run rebuild() once to fill the page. The texts are kept by
// reference and read again at each rebuild and each copy.
SearchHelpScreen::SearchHelpScreen(const Reading& reading, const StateServices& texts, QWidget* parent)
    : QWidget(parent), m_texts(texts)
{
    setObjectName(u"search-help-page"_s);
    connect(&reading, &Reading::languagesChanged, this, &SearchHelpScreen::rebuild);
}

// Replaces everything on the page instead of retranslating label by label, so it can be called any
// number of times.
void SearchHelpScreen::rebuild()
{
    const StateServices& texts = m_texts;
    // The old layout has to go first, because a widget that still has one doesn't accept another.
    // Deleting a layout leaves its widgets alive, hence the separate delete of the body. On the
    // first call both pointers are null and deleting them does nothing.
    delete layout();
    delete m_body;
    m_body = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body);
    auto* page = new QVBoxLayout(m_body);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new PageBar(texts, texts.t(u"app.help_search_title"_s), m_body));

    // Has no parent yet: it is filled first and handed to the scroll area, wrapped in
    // ReadingWidth, at the end.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(4);
    QLabel* intro = text(texts.t(u"app.help_search_intro"_s), content);
    intro->setObjectName(u"help-intro"_s);
    intro->setFont(scaled(intro->font(), 1.12));
    column->addWidget(intro);
    for (const HelpSection& section : searchHelpSections()) {
        column->addSpacing(20);
        QLabel* heading = text(texts.t(section.heading), content);
        heading->setObjectName(u"help-"_s + section.id);
        heading->setFont(scaled(heading->font(), 1.25, true));
        heading->setForegroundRole(QPalette::Link);
        column->addWidget(heading);
        for (const QString& paragraph : section.paragraphs)
            column->addWidget(text(texts.t(paragraph), content));
        for (const HelpExample& pair : section.examples)
            addExample(column, texts, pair, content);
        // The rest of the loop body belongs to the pattern section alone.
        if (section.id != u"pattern"_s)
            continue;
        // The folding tile of more patterns, closed whenever the page opens.
        auto* fold = new QToolButton(content);
        fold->setObjectName(u"help-more-patterns"_s);
        fold->setCheckable(true);
        fold->setAutoRaise(true);
        fold->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        fold->setArrowType(Qt::RightArrow);
        fold->setText(texts.t(u"app.help_search_more_h"_s));
        column->addWidget(fold);
        auto* more = new QWidget(content);
        more->setObjectName(u"help-more-body"_s);
        auto* moreColumn = new QVBoxLayout(more);
        moreColumn->setContentsMargins(0, 0, 0, 0);
        for (const HelpExample& pair : morePatternExamples())
            addExample(moreColumn, texts, pair, more);
        moreColumn->addWidget(text(texts.t(u"app.help_search_more_close"_s), more));
        auto* urlRow = new QHBoxLayout;
        const QString url = texts.t(u"app.help_search_more_url"_s);
        QLabel* address = text(url, more, true);
        address->setObjectName(u"help-more-url"_s);
        address->setFont(scaled(address->font(), 0.9));
        urlRow->addWidget(address, 1);
        auto* copy = new QToolButton(more);
        copy->setObjectName(u"help-more-url-copy"_s);
        copy->setText(texts.t(u"app.copy"_s));
        copy->setToolTip(texts.t(u"app.copy"_s));
        copy->setAutoRaise(true);
        // The address is captured by value because the local is gone by the time of a click. What
        // is copied is thus exactly the text shown beside the button.
        connect(copy, &QToolButton::clicked, this,
                [this, url] { copyAndSay(this, m_texts, url, m_texts.t(u"app.copied"_s)); });
        urlRow->addWidget(copy);
        moreColumn->addLayout(urlRow);
        // Hidden explicitly, to match the unchecked button and its right arrow; showing the body
        // later does not reveal a child hidden this way.
        more->setVisible(false);
        column->addWidget(more);
        // Visibility and arrow change together from the checked state, so they can't drift apart.
        // Using `more` as the context ends the connection when that widget is deleted in a
        // rebuild.
        connect(fold, &QToolButton::toggled, more, [fold, more](bool open) {
            more->setVisible(open);
            fold->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
    }
    // Takes up spare height, so a short page stays at the top instead of spreading out.
    column->addStretch();
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(u"help-list"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new ReadingWidth(content));
    page->addWidget(scroll, 1);
    // A child made under a parent already on screen starts hidden; this shows the new body at once
    // when the language changes while the page is open.
    m_body->show();
}

// Creates the page without a parent, since where it belongs depends on whether the context has a
// page stack.
void openSearchHelp(const Reading& reading, const StateServices& texts, QWidget* context)
{
    auto* page = new SearchHelpScreen(reading, texts);
    if (PageStack* stack = PageStack::of(context)) {
        stack->push(page);
    } else {
        // No page stack above (a screen shown on its own): the page opens as a window of its own.
        QWidget* over = overlayHost(context);
        // The window flag keeps the page a top-level window although it has a parent, which still
        // deletes it if it goes first.
        page->setParent(over, Qt::Window);
        // With no stack to remove the page, closing the window must free it, or closed pages would
        // pile up under the parent.
        page->setAttribute(Qt::WA_DeleteOnClose);
        // Windows don't inherit font and palette from their parent by default; this lets them
        // through.
        page->setAttribute(Qt::WA_WindowPropagation);
        page->resize(over->size());
        page->show();
    }
    // Needed in both branches, as the constructor builds nothing. In the window case the page is
    // already visible by now, which rebuild() allows for by showing its body itself.
    page->rebuild();
}

} // namespace qf
