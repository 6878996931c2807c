#include "ui/notes/FeedbackButton.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>

#include "data/user/SettingsTable.h"
#include "state/AppState.h"
#include "state/settings/Settings.h"
#include "ui/notes/FeedbackSheet.h"
#include "ui/notes/NotesIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kLabelMost = 120;
constexpr double kAround = 42; // icon, gap and side space
constexpr int kButton = 48;

} // namespace

FeedbackButton::FeedbackButton(AppState& state, const QString& pageKey, QWidget* parent)
    : QToolButton(parent), m_state(state), m_pageKey(pageKey)
{
    setObjectName(u"note-"_s + pageKey);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(notesIcon(NotesIcon::Review, colorsOf(parent).primary, 18));
    setIconSize(QSize(18, 18));
    const QString label = state.t(u"app.feedback_short"_s);
    setText(fontMetrics().elidedText(label, Qt::ElideRight, int(kLabelMost)));
    const QString whole = state.t(u"app.send_feedback_page"_s);
    setToolTip(whole);
    setAccessibleName(whole);
    setMinimumSize(kButton, kButton);
    setContentsMargins(spacing::small, 0, spacing::small, 0);
    connect(this, &QToolButton::clicked, this, [this] { openFeedback(this, m_state, m_pageKey); });
    connect(&state.settings(), &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::FeedbackMode)
            follow();
    });
    follow();
}

void FeedbackButton::follow()
{
    setVisible(m_state.feedbackMode());
}

FeedbackButton* noteIcon(QWidget* parent, AppState& state, const QString& pageKey)
{
    return new FeedbackButton(state, pageKey, parent);
}

int noteIconExtra(const QWidget* context, const AppState& state)
{
    if (!state.feedbackMode())
        return 0;
    return feedbackButtonExtra(state.t(u"app.feedback_short"_s), context ? context->font() : QFont());
}

int feedbackButtonExtra(const QString& label, const QFont& font)
{
    const double width = std::min(QFontMetricsF(font).horizontalAdvance(label), kLabelMost) + kAround;
    return width > kButton ? int(std::ceil(width - kButton)) : 0;
}

} // namespace qf
