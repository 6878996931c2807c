/*
 * Lays out the help texts as one scrolling page, with the asked topic first. helpEntries() holds
 * the fixed table of topics and text keys, helpOrder() rearranges a copy of it, and the screen
 * turns each entry into a heading and its paragraphs. The search entry also gets a button that
 * hands over to the search guide.
 */
#include "ui/info/HelpScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "ui/info/InfoPage.h"
#include "ui/search/SearchHelpScreen.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

const QList<HelpEntry>& helpEntries()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<HelpEntry> entries = [] {
        // Joins a topic and its endings into text keys: "words" with "1" gives "app.help_words_1".
        auto keys = [](const QString& stem, const QStringList& ends) {
            QStringList out;
            for (const QString& end : ends)
                out.append(u"app.help_"_s + stem + u'_' + end);
            return out;
        };
        // Paragraphs appear in the order listed, not by number: the reader's sixth text stands
        // before its fourth. The topic names also go into the object names of the headings, and
        // "search" is compared against below.
        return QList<HelpEntry>{
            {u"reader"_s, u"app.help_reader_title"_s, keys(u"reader"_s, {u"1"_s, u"2"_s, u"3"_s, u"6"_s, u"4"_s})},
            {u"search"_s, u"app.help_search_title"_s, {u"app.help_search_intro"_s}},
            {u"words"_s, u"app.help_words_title"_s, keys(u"words"_s, {u"1"_s, u"2"_s, u"3"_s})},
            {u"topics"_s, u"app.help_topics_title"_s, keys(u"topics"_s, {u"1"_s, u"2"_s})},
            {u"tags"_s, u"app.help_tags_title"_s, keys(u"tags"_s, {u"1"_s, u"2"_s, u"3"_s})},
            {u"history"_s, u"app.help_history_title"_s, keys(u"history"_s, {u"1"_s, u"2"_s})},
            {u"library"_s, u"app.help_library_title"_s, keys(u"library"_s, {u"1"_s, u"2"_s})},
            {u"settings"_s, u"app.help_settings_title"_s, keys(u"settings"_s, {u"1"_s, u"2"_s})},
            {u"feedback"_s, u"app.help_feedback_title"_s, keys(u"feedback"_s, {u"1_v2"_s, u"2_waits"_s})},
        };
    }();
    return entries;
}

// Moves the matching entry to the front and keeps the others in table order: "tags" gives tags,
// reader, search, words, topics, history and so on. An unknown or empty topic leaves the table's
// order as it is.
QList<HelpEntry> helpOrder(const QString& topic)
{
    QList<HelpEntry> first;
    QList<HelpEntry> rest;
    for (const HelpEntry& entry : helpEntries())
        (entry.topic == topic ? first : rest).append(entry);
    return first + rest;
}

HelpScreen::HelpScreen(const StateServices& texts, QString topic, std::function<void(QWidget*)> openSearchGuide,
                       QWidget* parent)
    : QWidget(parent), m_topic(std::move(topic))
{
    setObjectName(u"help-screen"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new PageBar(texts, texts.t(u"app.help"_s), this));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(spacing::page, 0, spacing::page, spacing::start);
    column->setSpacing(spacing::small);
    const QList<HelpEntry> entries = helpOrder(m_topic);
    const QColor primary = colorsOf(this).primary;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HelpEntry& entry = entries[i];
        // The asked topic sits close under the bar; the others are set apart.
        const bool putFirst = i == 0 && entry.topic == m_topic;
        // With an unknown topic no entry counts as put first, so even the top one gets the wide
        // gap.
        column->addSpacing(putFirst ? spacing::small : spacing::wide);
        QLabel* heading = infoLabel(texts.t(entry.title), InfoStyle::Title, content);
        heading->setObjectName(u"help-entry-"_s + entry.topic);
        // Changes a copy of the label's own palette, so its other colours stay as infoLabel() set
        // them.
        QPalette palette = heading->palette();
        palette.setColor(QPalette::WindowText, primary);
        heading->setPalette(palette);
        column->addWidget(heading);
        for (const QString& paragraph : entry.paragraphs)
            column->addWidget(infoLabel(texts.t(paragraph), InfoStyle::BodyLarge, content));
        if (entry.topic == u"search"_s) {
            auto* more = new QPushButton(texts.t(u"app.help_search_title"_s), content);
            more->setObjectName(u"help-search-more"_s);
            more->setFlat(true);
            more->setCursor(Qt::PointingHandCursor);
            // The handler keeps its own copy of the function, which may be empty; a click then
            // does nothing. It passes this screen on as the widget the guide is opened from.
            connect(more, &QPushButton::clicked, this, [this, openSearchGuide] {
                if (openSearchGuide)
                    openSearchGuide(this);
            });
            // The alignment keeps the button at its natural width on the side where reading
            // starts, instead of stretching it across the column.
            column->addWidget(more, 0, Qt::AlignLeading);
        }
    }
    // Takes up spare height, so a short page keeps its entries together at the top.
    column->addStretch(1);
    // The stretch of 1 gives the scrolling part all the height the bar leaves.
    page->addWidget(infoScroll(new ReadingWidth(content), u"help-list"_s, this), 1);
}

} // namespace qf
