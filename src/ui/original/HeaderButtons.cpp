/*
 * Makes the feedback button of a header and the link for a word search. The button exists only in
 * feedback mode, and a click shows a notice naming the page rather than sending anything.
 */
#include "ui/original/HeaderButtons.h"

#include <QToolButton>

#include "state/AppState.h"
#include "state/reading/LocationCode.h"
#include "ui/original/WordStudyIcons.h"
#include "ui/reader/NeighbourScreens.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QToolButton* smallButton(QWidget* parent, WordStudyIcon icon, const QString& key, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setIcon(wordStudyIcon(icon, colorsOf(parent).onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Callers must check for null before adding the result to a layout. A page label of "home" gives
// the key "note-home".
QToolButton* noteIcon(QWidget* parent, const AppState& state, const QString& pageLabel)
{
    if (!state.feedbackMode())
        return nullptr;
    const QString tip = state.t(u"app.send_feedback_page"_s);
    QToolButton* button = smallButton(parent, WordStudyIcon::Feedback, u"note-"_s + pageLabel, tip);
    // The button is also the context object, so the connection ends with it and the captured
    // pointer is never used after its deletion.
    QObject::connect(button, &QToolButton::clicked, button,
                     [button, tip, pageLabel] { showNotBuiltYet(button, tip + u" ("_s + pageLabel + u')'); });
    return button;
}

int noteIconExtra(const AppState&)
{
    return 0;
}

QString searchLink(const QString& lang, const QString& query)
{
    // Only the language and the query are set; the other fields of the search keep their defaults.
    SearchCode code;
    code.lang = lang;
    code.query = query;
    return LocationCode::link(LocationCode::format(code));
}

} // namespace qf
