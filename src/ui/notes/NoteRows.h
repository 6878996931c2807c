#pragma once
// What the note and comment cards share: the script of a translated comment, the tooltip of its
// chip, the long-text dialog of both edits, the signed edit of an own entry after the posting
// terms, and the small plain-text lines the cards are made of.

#include <functional>
#include <optional>

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace qf {

class AppState;
struct Answer;
struct Comment;

// "HE", "AR", "RU" or "EL" when that script's letters outnumber every other letter (ties in that
// order); nothing otherwise, also for digits and punctuation alone.
std::optional<QString> scriptOf(const QString& text);
// A translation chip's tooltip: the text, cut after 300 UTF-16 units with "…" added.
QString chipTooltip(const QString& chip);

// The long-text dialog (field "long-text-field", 3 to 10 lines, at most 3000 characters, focused):
// `done` gets the text as typed on save ("long-text-save" or Ctrl+Enter), nothing on cancel or
// dismissal.
void askLongText(QWidget* context, const QString& title, const QString& saveLabel, const QString& cancelLabel,
                 const QString& initial, std::function<void(std::optional<QString>)> done);

// Nothing when the posting terms are declined; otherwise the answer of the signed edit.
void sendEditWithTerms(QWidget* context, AppState& state, const QString& poolKey, const Comment& comment,
                       const QString& text, const QString& lang, std::function<void(std::optional<Answer>)> done);

// A word-wrapped plain-text line in the direction of its first strong character; `small` in the
// small size, `muted` in the theme's outline colour.
QLabel* plainLine(const QString& text, QWidget* parent, bool small = false, bool muted = false);
// A flat text button with the hand cursor.
QPushButton* flatButton(const QString& text, const QString& key, QWidget* parent);
// The filled button of a row of actions, in the primary colours.
void fillButton(QPushButton* button);

} // namespace qf
