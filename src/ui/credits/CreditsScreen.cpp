/*
 * Builds the credits page in two steps: the constructor shows a busy indicator, and a zero timer
 * then reads the packs and swaps in the list. Signals about languages and packs lead to a refresh,
 * which gathers again only when the basis of the shown list has changed and no gathering is
 * already waiting. A gathering replaces the whole content widget, so pointers to headings and the
 * software button are renewed with it. Heading and icon colours are set by hand and therefore set
 * again on a palette change.
 */
#include "ui/credits/CreditsScreen.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "data/fonts/FontLicences.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/texts/EditionLabels.h"
#include "ui/audio/KjvListening.h"
#include "ui/credits/CreditTexts.h"
#include "ui/credits/SoftwareLicencesDialog.h"
#include "ui/info/InfoPage.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/Theme.h"
#include "ui/update/UpdateCheck.h"
#include "ui/widgets/controls/LineIcon.h"
#include "ui/widgets/controls/ParentFont.h"
#include "ui/widgets/fit/ReadingWidth.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Shown in this order; a key for which no text is found is passed over.
const QStringList kOriginalKeys{u"app.audio_src_ours_he"_s, u"app.audio_src_ours_el"_s, u"strongs.sources_strong"_s,
                                u"strongs.sources_os"_s, u"xrefs.source"_s};

// The second fonts paragraph; the first is the Roboto notice the licence registry carries too.
const QString kNotoParagraph =
    u"The Noto fonts carried with the app in assets/fonts/ are each licensed under the SIL Open Font License, "
    u"Version 1.1. The copyright notice of every font file and the full licence text follow."_s;

// The outline leaves out the top right corner, the polyline draws the fold there, and the two
// lines stand for text.
void drawDocument(QPainter& p)
{
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(14, 3);
    page.lineTo(19, 8);
    page.lineTo(19, 21);
    page.lineTo(6, 21);
    page.closeSubpath();
    p.drawPath(page);
    p.drawPolyline(QPolygonF{{14, 3}, {14, 8}, {19, 8}});
    p.drawLine(QPointF(9, 12.5), QPointF(16, 12.5));
    p.drawLine(QPointF(9, 16.5), QPointF(16, 16.5));
}

// The column the lines are laid into, with its headings kept to recolour.
class CreditColumn
{
public:
    // Adds its own gap above what it lays out, so it expects a layout whose spacing is 0. The
    // labels become children of `content` and go away with it.
    CreditColumn(QWidget* content, QVBoxLayout* layout) : m_content(content), m_layout(layout) {}

    QLabel* heading(const QString& text, const QString& key)
    {
        m_layout->addSpacing(20);
        QLabel* label = infoLabel(text, InfoStyle::TitleSmall, m_content);
        label->setObjectName(key);
        m_layout->addWidget(label);
        m_layout->addSpacing(6 - spacing::tiny);
        return label;
    }

    QLabel* line(const QString& text, const QString& key = {})
    {
        m_layout->addSpacing(6);
        auto* label = new QLabel(text, m_content);
        label->setObjectName(key);
        // Pack texts are shown as they are; with Qt's automatic format, something that looks like
        // markup would be rendered.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        followParentFont(label, 0.9);
        m_layout->addWidget(label);
        return label;
    }

    void widget(QWidget* widget, int above)
    {
        m_layout->addSpacing(above);
        // The left alignment keeps a button at its own width instead of stretching it over the
        // column.
        m_layout->addWidget(widget, 0, Qt::AlignLeft);
    }

private:
    QWidget* m_content;
    QVBoxLayout* m_layout;
};

QString labelOf(const PackCredits& pack)
{
    const QString label = pack.meta.value(u"label"_s);
    return label.isEmpty() ? pack.code : label;
}

QString creditText(const CreditLine& line, const StateServices& texts)
{
    // The text, the address and the licence each get a line of their own, and missing ones leave
    // no blank line. Licence name and licence address share one line, joined by a space, inside
    // the translated wording.
    QStringList parts{line.text};
    if (line.url && !line.url->isEmpty())
        parts << *line.url;
    QStringList licence;
    if (line.licence && !line.licence->isEmpty())
        licence << *line.licence;
    if (line.licenceUrl && !line.licenceUrl->isEmpty())
        licence << *line.licenceUrl;
    if (!licence.isEmpty())
        parts << texts.t(u"app.credits_licence"_s, TextParams{{u"licence"_s, licence.join(u' ')}});
    return parts.join(u'\n');
}

} // namespace

CreditsScreen::CreditsScreen(CreditsScreenSources sources, QList<LicenceNotice> licences, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_licences(std::move(licences))
{
    setObjectName(u"credits"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_bar = new PageBar(m_sources.texts, creditsTitle(m_sources.texts, m_sources.databases), this);
    page->addWidget(m_bar);

    m_waiting = new QWidget(this);
    m_waiting->setObjectName(u"credits-waiting"_s);
    auto* waiting = new QVBoxLayout(m_waiting);
    waiting->setContentsMargins(spacing::wide, spacing::wide, spacing::wide, spacing::wide);
    waiting->addStretch(1);
    auto* spinner = new QProgressBar(m_waiting);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    waiting->addWidget(spinner, 0, Qt::AlignHCenter);
    waiting->addSpacing(spacing::medium);
    QLabel* reading = infoLabel(t(u"app.credits_reading"_s), InfoStyle::BodyMedium, m_waiting);
    reading->setObjectName(u"credits-reading"_s);
    reading->setAlignment(Qt::AlignHCenter);
    waiting->addWidget(reading);
    waiting->addStretch(1);
    page->addWidget(m_waiting, 1);

    // The empty widget is only a placeholder until the first fill sets the real content. The list
    // stays hidden meanwhile, so the waiting panel has the space to itself.
    m_scroll = infoScroll(new QWidget, u"credits-list"_s, this);
    m_scroll->hide();
    page->addWidget(m_scroll, 1);

    connect(&m_sources.reading, &Reading::languagesChanged, this, &CreditsScreen::refresh);
    connect(&m_sources.packs, &Packs::packsChanged, this, &CreditsScreen::refresh);
    // The page shows first; the packs are read right after.
    m_pending = true;
    // The flag is set before the timer, so a signal that arrives before the gathering does not
    // queue a second one. With `this` as context the call is dropped if the page is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { gather(); });
}

void CreditsScreen::refresh()
{
    // The title is renewed even when the list is not, since it is cheap and does not depend on the
    // gathering.
    m_bar->setTitle(creditsTitle(m_sources.texts, m_sources.databases));
    // With a gathering waiting nothing more is needed: it reads the state as it is when it runs.
    if (m_pending || basis() == m_basis)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] { gather(); });
}

CreditsScreen::Basis CreditsScreen::basis() const
{
    const DatabaseKeeper& keeper = m_sources.databases;
    // What the list is taken to depend on: the keeper's generation, the readable languages and the
    // primary language. Something new that changes the credits has to be added here, or refresh
    // will keep the old list.
    return Basis{keeper.generation(), keeper.readableLangs(), m_sources.texts.primaryLanguage()};
}

void CreditsScreen::gather()
{
    m_pending = false;
    // Taken before the packs are read, so a change during the reading leaves the stored basis
    // behind and the next refresh gathers again.
    m_basis = basis();
    fill(gatherPackCredits(m_sources.databases, m_sources.labels, m_sources.platform));
    m_gathered = true;
    m_waiting->hide();
    m_scroll->show();
}

void CreditsScreen::fill(const QList<PackCredits>& packs)
{
    // Read while the old content is still in place, because replacing the widget loses the
    // position.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(spacing::page, 0, spacing::page, spacing::wide);
    layout->setSpacing(0);
    CreditColumn column(content, layout);
    const QString lang = m_sources.texts.primaryLanguage();
    // The old labels die with the old content further down; emptied here, the list holds only new
    // headings when recolour walks it.
    m_headings.clear();
    const auto heading = [&](const QString& text, const QString& key) { m_headings << column.heading(text, key); };

    heading(t(u"app.credits_original"_s), u"credits-original"_s);
    if (const QStringList topics = coreTopicSources(m_sources.databases); !topics.isEmpty())
        column.line(m_sources.texts.t(u"app.credits_topics"_s, TextParams{{u"names"_s, topics.join(u"; "_s)}}),
                    u"credits-topics"_s);
    // Counts the lines shown, not the keys tried, so the object names have no gaps: if the second
    // key has no text, the third becomes credits-original-1.
    int shown = 0;
    for (const QString& key : kOriginalKeys)
        if (const std::optional<QString> text = sourceLine(key, lang, packs))
            column.line(*text, u"credits-original-"_s + QString::number(shown++));

    for (const PackCredits& pack : packs) {
        heading(labelOf(pack) + u": "_s + pack.edition(), u"credits-lang-"_s + pack.code);
        // An unreadable pack keeps its heading and gets one line saying so; the packs after it are
        // still shown.
        if (pack.error) {
            column.line(m_sources.texts.t(u"app.credits_unreadable"_s, TextParams{{u"name"_s, labelOf(pack)}}));
            continue;
        }
        const QString note = pack.meta.value(u"edition_note"_s);
        if (!note.isEmpty())
            column.line(note);
        // Left out when the edition note already contains the same words.
        if (const QString source = pack.strings.value(u"_edition.source"_s);
            !source.isEmpty() && !note.contains(source))
            column.line(source);
        if (const QString tags = pack.meta.value(u"tags_note"_s); !tags.isEmpty())
            column.line(tags);
        // This string comes straight from the pack and not through sourceLine, so the wiki marks
        // are removed here, the triple ones first.
        if (QString glossary = pack.strings.value(u"glossary.source"_s); !glossary.isEmpty())
            column.line(glossary.remove(u"'''"_s).remove(u"''"_s));
        for (qsizetype i = 0; i < pack.lines.size(); ++i)
            column.line(creditText(pack.lines[i], m_sources.texts),
                        u"credit-"_s + pack.code + u'-' + QString::number(i));
    }

    heading(t(u"app.credits_audio"_s), u"credits-audio"_s);
    // A missing text becomes an empty one, for which mergeCreditPair simply returns the other half
    // of the pair.
    const auto source = [&](const QString& key) { return sourceLine(key, lang, packs).value_or(QString()); };
    // Collected before being shown so that equal texts appear once, for instance when two keys end
    // in the same wording. Only whole texts are compared here; repeated sentences are handled
    // within a pair.
    QStringList audio;
    for (const QString& text :
         {mergeCreditPair(source(u"js.audio_verse_credit_el"_s), source(u"js.audio_credit_reader"_s)),
          mergeCreditPair(source(u"js.audio_verse_credit_he"_s), source(u"js.audio_credit_reader_he"_s)),
          source(u"js.audio_credit_machine"_s)})
        if (!text.isEmpty() && !audio.contains(text))
            audio << text;
    for (qsizetype i = 0; i < audio.size(); ++i)
        column.line(audio[i], u"credits-audio-"_s + QString::number(i));
    column.line(kjvText(m_sources.texts, u"app.audio_src_voice_kjv"_s).trimmed() + u' ' +
                    kjvText(m_sources.texts, u"app.audio_src_recording_kjv"_s).trimmed(),
                u"credits-audio-kjv"_s);
    // The hook is optional. It is called on every fill, since the widget made for the previous
    // content is not reused.
    if (m_sources.kjvMessage)
        column.widget(m_sources.kjvMessage(content), 6);

    heading(t(u"app.credits_fonts"_s), u"credits-fonts"_s);
    column.line(robotoNotice());
    column.line(kNotoParagraph);
    // The notices are read once per opening of the page.
    if (!m_notices)
        m_notices = fontNotices(m_sources.assetsDir);
    // An empty result is remembered too, so a file that could not be read is not tried again by a
    // later fill.
    if (!m_notices->isEmpty())
        column.line(*m_notices, u"credits-font-notices"_s);

    m_software = new QPushButton(t(u"app.credits_software"_s), content);
    m_software->setObjectName(u"credits-software"_s);
    m_software->setIconSize(QSize(18, 18));
    connect(m_software, &QPushButton::clicked, this, &CreditsScreen::openLicences);
    column.widget(m_software, 20);
    layout->addStretch(1);
    // Has to come after the last heading and the button, because it colours what m_headings and
    // m_software hold at this moment.
    recolour();

    // QScrollArea deletes the widget it held before, and with it the old labels and button.
    m_scroll->setWidget(new ReadingWidth(content));
    // The new list is laid out on the next turn; the reader stays where they were.
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

void CreditsScreen::recolour()
{
    const ThemeColors& colours = colorsOf(this);
    for (QLabel* heading : std::as_const(m_headings)) {
        // Only the text colour is replaced; the rest of the label's palette is kept.
        QPalette palette = heading->palette();
        palette.setColor(QPalette::WindowText, colours.primary);
        heading->setPalette(palette);
    }
    // A palette change can arrive before the first fill, when there is no button yet.
    if (m_software)
        m_software->setIcon(lineIcon(colours.primary, 18, drawDocument));
}

void CreditsScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The flag keeps a palette change raised by the recolouring itself from starting it again
    // without end.
    if (event->type() == QEvent::PaletteChange && !m_recolouring) {
        m_recolouring = true;
        recolour();
        m_recolouring = false;
    }
}

void CreditsScreen::openLicences()
{
    auto* dialog = new SoftwareLicencesDialog(t(u"app.name"_s), versionLine(), m_licences, t(u"app.close"_s), this);
    // Returns at once and leaves the dialog modal to its window, so nothing placed after this line
    // may count on it being closed.
    dialog->open();
}

QString CreditsScreen::t(const QString& key) const
{
    return m_sources.texts.t(key);
}

} // namespace qf
