/*
 * Lists an entry's recorded Hebrew forms and keeps their icons and message in step with the shared
 * player. The whole content is thrown away and built anew by rebuild() whenever the shard's state
 * changes, while follow() only refreshes what stands. Before the shard is there, the verse's forms
 * come from HeVerseFormButton and opening the list starts the load; afterwards the picks
 * themselves become buttons. What must survive a rebuild, such as the open state and the failure,
 * is kept in members of the row.
 */
#include "ui/original/forms/HeReaderRow.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/audio/playback/VerseAudio.h"
#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/words/HeReader.h"
#include "data/audio/words/HeShards.h"
#include "data/original/VerseForms.h"
#include "state/StateServices.h"
#include "state/texts/OfflineTexts.h"
#include "ui/original/forms/FormButtonLook.h"
#include "ui/original/forms/HeReaderLemmaButton.h"
#include "ui/original/forms/HeVerseFormButton.h"
#include "ui/original/forms/ReaderMoreForms.h"
#include "ui/original/wordstudy/ClipPlay.h"
#include "ui/original/wordstudy/WordStudyIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Dynamic property with a form button's player key. follow() uses it to leave alone the other push
// buttons below the content, such as the one that opens the list.
const char* const kPlayKey = "playKey";

QLabel* smallText(const QString& text, const QString& key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    label->setObjectName(key);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colorsOf(parent).onSurfaceVariant);
    label->setPalette(palette);
    return label;
}

// The text of a player's message key: Offline texts in the reader's language, others looked up.
QString audioMessage(const StateServices& texts, const QString& key)
{
    return key.startsWith(u"app.offline_"_s) ? offlineText(texts, key) : texts.t(key);
}

} // namespace

HeReaderRow::HeReaderRow(const WordAudioSources& audio, const QString& strongs, const QString& lemma,
                         const QStringList& verseForms, QWidget* parent)
    : QWidget(parent), m_audio(audio), m_strongs(strongs), m_lemma(lemma), m_verseForms(verseForms)
{
    setObjectName(u"he-reader-row-"_s + strongs);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing::tiny);
    // These two entries show only a note. The return comes before rebuild() and the connection, so
    // follow(), which needs m_content and m_message, never runs for them; the same holds for the
    // hidden row below.
    if (strongs == u"H3068"_s || strongs == u"H3069"_s) {
        m_column->addWidget(
            smallText(audio.texts.t(u"js.audio_no_name_reader"_s), u"he-reader-name-"_s + strongs, this));
        return;
    }
    if (!heHasReader(strongs)) {
        hide();
        return;
    }
    rebuild();
    connect(&VerseAudio::instance(), &VerseAudio::stateChanged, this, &HeReaderRow::follow);
}

// The prefix covers every key of the entry, so a word started by its HeVerseFormButton or
// HeReaderLemmaButton is stopped as well.
HeReaderRow::~HeReaderRow()
{
    VerseAudio& audio = VerseAudio::instance();
    const auto state = audio.state();
    if (state->active() && state->key.startsWith(u"he-reader/"_s + m_strongs + u'/'))
        audio.stop();
}

// The shared store comes first, then the row's own copy of its last successful load; no value
// means that the shard has yet to be loaded.
std::optional<QString> HeReaderRow::shardText() const
{
    if (std::optional<QString> loaded = HeShards::instance().loaded(m_strongs))
        return loaded;
    return m_body;
}

void HeReaderRow::rebuild()
{
    // The old content is deleted later because rebuild() can run inside a click of its own child:
    // ReaderMoreForms calls open(), which comes here. Hiding it at once keeps the old and new
    // content from showing together.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::tiny);
    const StateServices& texts = m_audio.texts;
    const std::optional<QString> text = shardText();
    const std::optional<QList<HeReaderPick>> picks =
        text ? std::optional<QList<HeReaderPick>>(parseHeShard(*text, m_strongs)) : std::nullopt;
    // Remembers whether this build had the shard, so that follow() can tell when a rebuild is due.
    m_hadPicks = picks.has_value();
    const int lemmaAt = picks ? lemmaPickIndex(*picks, m_lemma) : -1;
    const std::optional<HeReaderForms> recorded = heReaderFormsOf(m_strongs);

    // May only be called when picks has a value. The click handler copies the key and the pick,
    // since both are local to this build.
    auto formButton = [&](int i) {
        const HeReaderPick& pick = (*picks)[i];
        const bool here = m_verseForms.contains(formKey(pick.form, true));
        const QString key = u"he-reader/%1/%2"_s.arg(m_strongs).arg(i);
        auto* button = new QPushButton(m_content);
        button->setObjectName(u"he-reader-%1-%2"_s.arg(m_strongs).arg(i) + (here ? u"-here"_s : QString()));
        button->setProperty(kPlayKey, key);
        applyHereStyle(button, here, 8);
        button->setText(here ? hereLabel(texts, pick.printed) : pick.printed);
        if (!here)
            button->setLayoutDirection(Qt::RightToLeft);
        connect(button, &QPushButton::clicked, this, [this, key, pick] {
            VerseAudio::instance().unlockInGesture();
            VerseAudio::instance().playHeReaderWord(key, pick, &m_audio.readings);
        });
        return static_cast<QWidget*>(button);
    };

    QList<QWidget*> pinned;
    QList<QWidget*> rest;
    if (picks) {
        for (int i = 0; i < int(picks->size()); ++i) {
            // The dictionary form is left out of the list, but the others keep their index in the
            // shard: with the lemma at 0, the first button gets the key "he-reader/H12/1".
            if (i == lemmaAt)
                continue;
            if (m_verseForms.contains(formKey((*picks)[i].form, true)))
                pinned.append(formButton(i));
            else
                rest.append(formButton(i));
        }
    } else {
        // Without the shard the verse's forms are sought among the carried picks, and a button
        // that finds none hides itself. The dictionary form is skipped only when the reader has
        // recorded it.
        for (const QString& key : m_verseForms) {
            if (key == formKey(m_lemma, true) && recorded && recorded->lemma)
                continue;
            pinned.append(new HeVerseFormButton(m_audio, m_strongs, key, true, m_content));
        }
        if (m_failed) {
            rest.append(smallText(offlineClipText(m_audio.texts, HeShards::instance().hasSite()),
                                  u"he-reader-offline-"_s + m_strongs, m_content));
        } else {
            auto* waiting = new QProgressBar(m_content);
            // An empty range makes the bar a busy indicator. It lies in the part that shows only
            // while the list is open.
            waiting->setRange(0, 0);
            waiting->setTextVisible(false);
            waiting->setFixedSize(64, 6);
            rest.append(waiting);
        }
    }
    const int count = recorded ? recorded->forms : 0;
    if (count > 0) {
        // Once the picks are there, opening has nothing to load, so the callback stays empty.
        std::function<void()> onOpen;
        if (!picks)
            onOpen = [this] { open(); };
        auto* more = new ReaderMoreForms(m_audio.texts, m_strongs, count, pinned, rest, onOpen, m_content);
        more->setObjectName(u"he-reader-more-"_s + m_strongs);
        // An opening by toggle() would run open() again, which rebuilds, and so on without end.
        if (m_open)
            more->setOpenQuietly(true);
        connect(more, &ReaderMoreForms::openChanged, this, [this](bool open) { m_open = open; });
        column->addWidget(more);
    } else {
        // With no list to take them over, the widgets would stay in the content without a place in
        // its layout.
        qDeleteAll(pinned);
        qDeleteAll(rest);
    }
    m_message = smallText({}, u"he-reader-message-"_s + m_strongs, m_content);
    column->addWidget(m_message);
    m_column->addWidget(m_content);
    follow();
}

void HeReaderRow::follow()
{
    // Another widget, such as the lemma button, may have loaded the shard meanwhile. This cannot
    // loop, as rebuild() reads the same store and sets m_hadPicks before it calls back here.
    if (!m_hadPicks && HeShards::instance().loaded(m_strongs)) {
        rebuild();
        return;
    }
    const auto published = VerseAudio::instance().state();
    const StateServices& texts = m_audio.texts;
    const QColor colour = colorsOf(this).primary;
    for (QPushButton* button : m_content->findChildren<QPushButton*>()) {
        const QString key = button->property(kPlayKey).toString();
        if (key.isEmpty())
            continue;
        const bool active = published->activeFor(key);
        const bool muted = published->messageOwner == key && !published->messageKey.isEmpty();
        button->setIcon(wordStudyIcon(active  ? WordStudyIcon::Stop
                                      : muted ? WordStudyIcon::SpeakerOff
                                              : WordStudyIcon::Speaker,
                                      colour, 16));
    }
    // The message line serves the whole entry, while the muted icon above needs the exact key.
    const bool mine =
        published->messageOwner.startsWith(u"he-reader/"_s + m_strongs + u'/') && !published->messageKey.isEmpty();
    m_message->setVisible(mine);
    if (mine)
        m_message->setText(audioMessage(texts, published->messageKey));
}

void HeReaderRow::open()
{
    VerseAudio::instance().unlockInGesture();
    // Each load gets a number, and only the latest one's answer counts. If the list is closed and
    // opened again while load 1 runs, m_pending becomes 2 and the answer to load 1 is dropped.
    const int load = ++m_loads;
    m_pending = load;
    m_failed = false;
    m_open = true;
    // Rebuilt before the load with the failure cleared, so the busy bar takes the place of an
    // earlier offline note.
    rebuild();
    QPointer<HeReaderRow> self(this);
    HeShards::instance().load(m_strongs, this, [self, load](const std::optional<QString>& text) {
        if (!self || self->m_pending != load)
            return;
        self->m_pending = 0;
        if (!text)
            self->m_failed = true;
        else
            self->m_body = *text;
        self->rebuild();
    });
}

} // namespace qf
