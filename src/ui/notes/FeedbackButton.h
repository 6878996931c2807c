#pragma once
// The Feedback button that pages put in their title bars: shown only in feedback mode, and shown
// or hidden in place as soon as the mode changes, so pages need not be opened again. Hidden, it
// takes no room in its layout.

#include <QString>
#include <QToolButton>

class QFont;

namespace qf {

class Openers;
class Settings;
class StateServices;
struct MirrorFields;

class FeedbackButton : public QToolButton
{
    Q_OBJECT

public:
    // Key "note-" + page key; pressing it opens the feedback sheet about that page.
    FeedbackButton(const StateServices& texts, const MirrorFields& fields, Settings& settings, Openers& openers,
                   const QString& pageKey, QWidget* parent);

    const QString& pageKey() const { return m_pageKey; }

private:
    void follow();

    const MirrorFields& m_fields;
    Openers& m_openers;
    QString m_pageKey;
};

// The Feedback button for a page (never null; hidden outside feedback mode).
FeedbackButton* noteIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields, Settings& settings,
                         Openers& openers, const QString& pageKey);

// How much wider than a 48-wide icon button the Feedback button is: 0 outside feedback mode.
int noteIconExtra(const QWidget* context, const StateServices& texts, const MirrorFields& fields);
// The same for a label in a font: its one-line width capped at 120, plus 42 for icon, gap and
// sides, less 48; never below 0 (so at most 114).
int feedbackButtonExtra(const QString& label, const QFont& font);

} // namespace qf
