/*
 * Renders the sections that audioInfoSections() lists as stacked blocks of labels, looking up each
 * text key while building. Nothing is patched in place: when the remarks change, the column is
 * emptied and built again from the stored setup. The rest of the setup stays as the constructor
 * received it.
 */
#include "ui/audio/info/AudioInfoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "state/StateServices.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/info/AudioAskLine.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ClearedLayout.h"

using namespace Qt::StringLiterals;

namespace qf {

AudioInfoPanel::AudioInfoPanel(const StateServices& state, Setup setup, QWidget* parent)
    : QWidget(parent), m_state(state), m_setup(std::move(setup)), m_column(new QVBoxLayout(this))
{
    setObjectName(u"audio-info"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing::medium);
    build();
}

void AudioInfoPanel::setNoteKeys(const QStringList& keys)
{
    // VerseAudioHeading passes the remarks on every redraw, so without this test each change in
    // the player would rebuild all the labels. The order of the keys counts in the comparison.
    if (keys == m_setup.noteKeys)
        return;
    m_setup.noteKeys = keys;
    // build() only appends, so the old blocks have to go first or every section would stand twice.
    clearLaidOutWidgets(m_column);
    build();
}

void AudioInfoPanel::build()
{
    const ThemeColors& colours = colorsOf(this);
    for (const AudioInfoSection& section :
         audioInfoSections(m_setup.set, m_setup.place, m_state.primaryLanguage(), m_setup.noteKeys)) {
        auto* block = new QWidget(this);
        block->setObjectName(u"audio-info-"_s + section.label);
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(spacing::tiny);
        QLabel* heading = smallText(m_state.t(section.label), QString(), block, colours.outline);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        column->addWidget(heading);
        for (const QString& line : section.lines) {
            // This one line carries the contact address, so it needs a widget that can link it
            // instead of a plain label.
            if (line == u"app.audio_src_ask_he"_s) {
                // Trimming matters for the test below: with an empty address "Ask: " first becomes
                // "Ask:", and only then is the colon found at the end and replaced, giving "Ask.".
                QString text = m_state.t(line, TextParams{{u"address"_s, m_setup.contact}}).trimmed();
                // Without an address the request ends where the address would stand.
                if (m_setup.contact.isEmpty() && text.endsWith(u':'))
                    text.back() = u'.';
                // A throwaway label that is never laid out. It only supplies the font smallText()
                // gives, so that the ask line matches the lines around it.
                QLabel* probe = smallText(QString(), QString(), block);
                auto* ask = new AudioAskLine(text, m_setup.contact, probe->font(), block);
                probe->deleteLater();
                ask->setObjectName(u"audio-info-line-"_s + line);
                column->addWidget(ask);
                continue;
            }
            column->addWidget(smallText(m_state.t(line), u"audio-info-line-"_s + line, block));
        }
        // Remarks come after the fixed lines and in the primary colour, which sets them apart.
        for (const QString& note : section.notes) {
            QString text = m_state.t(note);
            if (!m_setup.verseLabel.isEmpty())
                text = m_state.t(u"app.audio_src_verse"_s, TextParams{{u"n"_s, m_setup.verseLabel}}) + u' ' + text;
            column->addWidget(smallText(text, u"verse-audio-note-"_s + note, block, colours.primary));
        }
        m_column->addWidget(block);
    }
}

} // namespace qf
