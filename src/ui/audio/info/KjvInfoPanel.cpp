/*
 * Builds a column of credit blocks once, in the constructor; the notes are read only then, so
 * other notes need a new panel. The sections and their order come from kjvInfoSections(). Each
 * becomes a child widget with a bold heading, its credit lines and then its verse remarks in the
 * primary colour. A section that holds the terms line also gets the button that plays the
 * publisher's message.
 */
#include "ui/audio/info/KjvInfoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/scripture/LangDb.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/KjvListening.h"
#include "ui/audio/info/PublisherMessageButton.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

KjvInfoPanel::KjvInfoPanel(const StateServices& texts, const DatabaseKeeper& databases, ReadingAudioStore& store,
                           VerseAudio& audio, const QStringList& notes, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"kjv-info"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing::medium);
    QString note;
    // Without an English database, or without a note in it, this stays empty and the interface
    // text is used below.
    if (LangDb* english = databases.lang(u"en"_s))
        note = english->meta().value(u"edition_note"_s);
    const ThemeColors& colours = colorsOf(parent ? parent : this);
    for (const KjvInfoSection& section : kjvInfoSections(notes)) {
        auto* block = new QWidget(this);
        block->setObjectName(u"kjv-info-"_s + section.label);
        auto* inner = new QVBoxLayout(block);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(spacing::tiny);
        QLabel* heading = smallText(kjvText(texts, section.label), QString(), block);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        inner->addWidget(heading);
        for (const QString& key : section.lines) {
            // Only the line with this key gives way to the edition's own note, and only when there
            // is one; the other lines are looked up by their key.
            const QString text = key == u"app.audio_src_ours_kjv"_s && !note.isEmpty() ? note : kjvText(texts, key);
            QLabel* line = smallText(text, u"kjv-info-line-"_s + key, block);
            // Selectable by mouse and keyboard, so that the terms can be copied.
            if (key == u"app.audio_src_terms_kjv"_s)
                line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            inner->addWidget(line);
        }
        for (const QString& key : section.verseLines)
            inner->addWidget(smallText(texts.t(key), u"kjv-info-verse-"_s + key, block, colours.primary));
        if (section.lines.contains(u"app.audio_src_terms_kjv"_s))
            inner->addWidget(new PublisherMessageButton(texts, store, audio, u"kjv"_s, block));
        column->addWidget(block);
    }
}

} // namespace qf
