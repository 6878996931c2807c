#pragma once
// What the note and comment cards share: the script of a translated comment, the tooltip of its
// chip, the long-text dialog of both edits, the signed edit of an own entry after the posting
// terms, the small plain-text lines the cards are made of, and the tick, state icon and state line
// every card of an own note starts from; the cards made again after a change of palette, and the
// rows a refresh takes away.

#include <functional>
#include <optional>

#include <QString>

class QCheckBox;
class QColor;
class QEvent;
class QLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace qf {

class Notes;
class StateServices;
struct Answer;
struct Comment;
struct NoteSources;
struct OutboxNote;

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
void sendEditWithTerms(QWidget* context, Notes& notes, const StateServices& texts, const QString& poolKey,
                       const Comment& comment, const QString& text, const QString& lang,
                       std::function<void(std::optional<Answer>)> done);

// A word-wrapped plain-text line in the direction of its first strong character; `small` in the
// small size, `muted` in the theme's outline colour.
QLabel* plainLine(const QString& text, QWidget* parent, bool small = false, bool muted = false);
// A flat text button with the hand cursor.
QPushButton* flatButton(const QString& text, const QString& key, QWidget* parent);
// The filled button of a row of actions, in the primary colours.
void fillButton(QPushButton* button);

// Takes every row out of `layout` (inner layouts too) and marks it gone; it is hidden now and freed
// later, not at once: the row whose action caused the refresh may still be in its handler.
void clearRows(QLayout* layout);
// Whether the widget is inside a row taken away, looking up to `top`.
bool inGoneRow(const QWidget* widget, const QWidget* top);

// For a palette change of `widget` (made before it was placed, or the theme changed): `again`
// runs on the next turn, once the children have taken the new palette too, unless the widget is
// gone by then.
void afterPaletteChange(QWidget* widget, const QEvent* event, std::function<void()> again);

// The tick of an own note that may be ticked: ticking it stores the note ready, unticking it a
// draft, through the notes facet.
QCheckBox* noteTick(Notes& notes, const StateServices& texts, const OutboxNote& note, const QString& key,
                    QWidget* parent);
// The icon of an own note's state, `size` pixels square.
QLabel* noteStateIconLabel(const OutboxNote& note, const QColor& colour, int size, QWidget* parent);
// The state line of an own note, "Sent under …" under it when there is one; small and muted.
QLabel* noteStateLabel(const NoteSources& sources, const OutboxNote& note, QWidget* parent);

} // namespace qf
