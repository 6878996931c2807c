/*
 * Shows a credits panel in a lower sheet, inside a scroll area so that a long text stays
 * reachable. The builder captures the state and the audio by reference and hands both on to the
 * panel, so they must outlive the sheet.
 */
#include "main/pages/audio/KjvInfoOpener.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "state/AppState.h"
#include "ui/audio/info/KjvInfoPanel.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/LowerSheet.h"

using namespace Qt::StringLiterals;

namespace qf {

void showKjvInfo(QWidget* context, AppState& state, VerseAudio& audio)
{
    showLowerSheet(
        context, state.view(), state.reading(),
        [&state, &audio](QWidget* parent, std::function<void()>) -> QWidget* {
            auto* scroll = new QScrollArea(parent);
            scroll->setObjectName(u"kjv-info-sheet"_s);
            // Lets the holder follow the width of the viewport; otherwise it would keep the size
            // it asks for.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(spacing::page, 0, spacing::page, spacing::page);
            column->addWidget(new KjvInfoPanel(state, state.databases(), state.readingAudioStore(), audio, {}, holder));
            // Takes up the spare height, so a short panel stays at the top.
            column->addStretch(1);
            scroll->setWidget(holder);
            return scroll;
        },
        false);
}

} // namespace qf
