/*
 * Makes the title-bar button and works out how much room it takes. The button reads the feedback
 * mode from the shared fields at creation and again whenever the settings report that key. The two
 * width functions need no button, so a page can plan its title bar without one; they use the same
 * label, label cap and minimum width as the constructor.
 */
#include "ui/notes/FeedbackButton.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include "data/user/MirrorFields.h"
#include "data/user/SettingsTable.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "ui/notes/NotesIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/openers/Openers.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kLabelMost = 120;
constexpr double kAround = 42; // icon, gap and side space
constexpr int kButton = 48;

} // namespace

FeedbackButton::FeedbackButton(const StateServices& texts, const MirrorFields& fields, Settings& settings,
                               Openers& openers, const QString& pageKey, QWidget* parent)
    : QToolButton(parent), m_fields(fields), m_openers(openers), m_pageKey(pageKey)
{
    setObjectName(u"note-"_s + pageKey);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(notesIcon(NotesIcon::Review, colorsOf(parent).primary, 18));
    setIconSize(QSize(18, 18));
    const QString label = texts.t(u"app.feedback_short"_s);
    // The label is cut at the same 120 that feedbackButtonExtra() counts with; changing one
    // without the other makes the planned room wrong. The tooltip and accessible name carry the
    // longer wording.
    setText(fontMetrics().elidedText(label, Qt::ElideRight, int(kLabelMost)));
    const QString whole = texts.t(u"app.send_feedback_page"_s);
    setToolTip(whole);
    setAccessibleName(whole);
    setMinimumSize(kButton, kButton);
    setContentsMargins(spacing::small, 0, spacing::small, 0);
    connect(this, &QToolButton::clicked, this, [this] { m_openers.openFeedback(this, m_pageKey, {}); });
    connect(&settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::FeedbackMode)
            follow();
    });
    follow();
}

// Reads the fields through the stored reference, so they must outlive the button.
void FeedbackButton::follow()
{
    setVisible(m_fields.feedbackMode);
}

FeedbackButton* noteIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields, Settings& settings,
                         Openers& openers, const QString& pageKey)
{
    return new FeedbackButton(texts, fields, settings, openers, pageKey, parent);
}

int noteIconExtra(const QWidget* context, const StateServices& texts, const MirrorFields& fields)
{
    if (!fields.feedbackMode)
        return 0;
    // Without a context the default font is measured, which may differ from the button's own.
    return feedbackButtonExtra(texts.t(u"app.feedback_short"_s), context ? context->font() : QFont());
}

// A label 50.2 wide gives 92.2 with its surroundings, 44.2 over the 48, and so 45: rounding up
// keeps the room from falling a fraction short. A label 4 wide gives 46, which fits the minimum,
// so 0.
int feedbackButtonExtra(const QString& label, const QFont& font)
{
    const double width = std::min(QFontMetricsF(font).horizontalAdvance(label), kLabelMost) + kAround;
    return width > kButton ? int(std::ceil(width - kButton)) : 0;
}

} // namespace qf
