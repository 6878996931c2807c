/*
 * Builds the panel for a tapped word without a number: the verse's label, a line that gives the
 * reason and a button to the verse's page. The edition is looked up when the panel is built and
 * again when the button is pressed, since it may have been opened or closed in between. Without an
 * edition the panel still appears, with a plain reference as its title, but the button does
 * nothing. On a press the panel closes first and the page opens after it, from values copied
 * beforehand.
 */
#include "ui/original/wordstudy/NoStrongsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Falls back to the edition being read when the one asked for is not open. That one can be null as
// well, so both callers test the result.
LangDb* editionOf(DatabaseKeeper& databases, const Reading& reading, const QString& code)
{
    LangDb* lang = databases.lang(code);
    return lang ? lang : reading.lang();
}

} // namespace

QString wordWithoutEdges(const QString& word)
{
    // For "(light," `from` stops at 1 and `to` at 6, which leaves "light". Marks inside a word, as
    // in "don't", stay, and a lone dash comes back unchanged.
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && !word[from].isLetterOrNumber())
        ++from;
    while (to > from && !word[to - 1].isLetterOrNumber())
        --to;
    return from < to ? word.mid(from, to - from) : word;
}

NoStrongsView::NoStrongsView(DatabaseKeeper& databases, const Reading& reading, const StateServices& texts,
                             Openers& openers, const QString& lang, const Ref& verse, const QString& word,
                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_databases(databases), m_reading(reading), m_openers(openers), m_lang(lang), m_verse(verse),
      m_onClose(std::move(onClose))
{
    setObjectName(u"no-strongs"_s);
    LangDb* edition = editionOf(databases, reading, lang);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::page);
    column->setSpacing(spacing::medium);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(this);
    // Set before the text, so that a label is not read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setText(edition ? edition->labels().refLabel(verse) : verse.toString());
    title->setObjectName(u"no-strongs-title"_s);
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    header->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"no-strongs-close"_s);
    close->setAutoRaise(true);
    close->setIcon(shellIcon(ShellIcon::Close, colorsOf(parent).onSurfaceVariant));
    close->setToolTip(texts.t(u"label.close"_s));
    connect(close, &QToolButton::clicked, this, [this] {
        // The callback may be empty, and then the button has no effect.
        if (m_onClose)
            m_onClose();
    });
    header->addWidget(close);
    column->addLayout(header);

    auto* line = new QLabel(this);
    line->setObjectName(u"no-strongs-line"_s);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // Only an edition with the received KJV tags gets the line that names the word; another
    // edition, or none, gets the general one.
    line->setText(edition && edition->receivedKjvTags()
                      ? texts.t(u"app.word_no_strongs"_s, TextParams{{u"word"_s, wordWithoutEdges(word)}})
                      : texts.t(u"app.word_no_strongs_here"_s));
    column->addWidget(line);

    auto* verseButton = new QPushButton(texts.t(u"app.word_no_strongs_verse"_s), this);
    verseButton->setObjectName(u"no-strongs-verse"_s);
    verseButton->setCursor(Qt::PointingHandCursor);
    connect(verseButton, &QPushButton::clicked, this, &NoStrongsView::openVerse);
    auto* buttonLine = new QHBoxLayout;
    buttonLine->addWidget(verseButton);
    buttonLine->addStretch(1);
    column->addLayout(buttonLine);
    column->addStretch(1);
}

void NoStrongsView::openVerse()
{
    LangDb* edition = editionOf(m_databases, m_reading, m_lang);
    if (!edition)
        return;
    // The verse has to be found as a unit of this edition; if it has none there, the panel stays
    // open and nothing happens.
    const std::optional<Unit> unit = edition->unitAt(m_verse);
    if (!unit)
        return;
    // The page opens from the frame: this panel may be gone once it has closed.
    QWidget* context = parentWidget();
    // All that is needed later is copied to locals, for close() may destroy this object and no
    // member may be used after it. The reference binds to the Openers object itself, so it does
    // not depend on the panel.
    const QString code = edition->lang();
    const auto close = m_onClose;
    Openers& openers = m_openers;
    if (close)
        close();
    // A panel without a parent opens the page from the host of the lower sheet.
    openers.openVersePage(context ? context : lowerSheetHost(), code, *unit);
}

} // namespace qf
