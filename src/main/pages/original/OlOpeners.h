#pragma once
// Opening the original-language reading screen and the reverse interlinear over the current tab,
// behind the core gate, their parts taken out of the application state, for the page builders. The
// two replace each other in place instead of stacking up.

#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "ui/original/OlPageSources.h"

class QWidget;

namespace qf {

class AppState;
class VerseAudio;
struct OlChapter;
struct OlPage;

// What the two chapter pages use of the state.
OlPageSources olPageSources(AppState& state);

// Pushes the original-language chapter holding the King James verse, beside the edition `lang`
// (the primary one when empty), recording the visit. Nothing without core data or a page stack.
void openOriginalReading(QWidget* context, AppState& state, const Ref& kjv, const QString& lang = {});
// The same at the King James verse where the reader screen is, beside the primary edition.
void openOriginalAtReader(QWidget* context, AppState& state);
// Pushes (or, with `replace`, puts in place of the top page) the original-language page itself.
void openOriginalPage(QWidget* context, AppState& state, const OlPage& page, bool replace);
// Puts the reverse interlinear of the edition `lang` at the King James verse in place of the top
// page. Nothing without core data or a page stack.
void openReverseInterlinear(QWidget* context, AppState& state, const Ref& kjv, const QString& lang);
// The lower sheet about the recording of an original-language chapter, at the verse being read.
void showOriginalAudioInfo(QWidget* context, AppState& state, VerseAudio& audio, const OlChapter& chapter,
                           std::optional<int> verse);

} // namespace qf
