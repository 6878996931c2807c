#include "ui/update/NewerAppBanner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/user/SettingsTable.h"
#include "state/AppState.h"
#include "state/chores/Chores.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/update/UpdateCheck.h"

using namespace Qt::StringLiterals;

namespace qf {

bool NewerAppBanner::shows(const AppState& state)
{
    if (!newerAppReady(state))
        return false;
    return state.settings().setting(Setting::UpdateBannerHidden) != state.chores().latestAppBuild();
}

NewerAppBanner::NewerAppBanner(AppState& state, QWidget* child, QWidget* parent)
    : QWidget(parent), m_state(state), m_strip(new QWidget(this)), m_text(new QLabel(m_strip))
{
    m_strip->setObjectName(u"newer-app-banner"_s);
    m_strip->setAutoFillBackground(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(spacing::page, spacing::tiny, spacing::small, spacing::tiny);
    row->addWidget(m_text, 1);
    const std::pair<const char*, const char*> buttons[] = {{"newer-app-get", "app.update_get_here"},
                                                           {"newer-app-close", "app.update_not_now"},
                                                           {"newer-app-never", "app.update_never"}};
    for (const auto& [key, text] : buttons) {
        auto* button = new QPushButton(m_strip);
        button->setObjectName(QString::fromLatin1(key));
        button->setFlat(true);
        button->setProperty("textKey", QString::fromLatin1(text));
        row->addWidget(button);
    }
    connect(m_strip->findChild<QPushButton*>(u"newer-app-get"_s), &QPushButton::clicked, this,
            [this] { checkForUpdate(this, m_state); });
    connect(m_strip->findChild<QPushButton*>(u"newer-app-close"_s), &QPushButton::clicked, this,
            [this] { dismiss(false); });
    connect(m_strip->findChild<QPushButton*>(u"newer-app-never"_s), &QPushButton::clicked, this,
            [this] { dismiss(true); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_strip);
    column->addWidget(child, 1);
    const auto follow = [this] { refresh(); };
    connect(&m_state.chores(), &Chores::changed, this, follow);
    connect(&m_state.settings(), &Settings::settingChanged, this, follow);
    connect(&m_state.reading(), &Reading::languagesChanged, this, follow);
    recolour();
    refresh();
}

void NewerAppBanner::recolour()
{
    const ThemeColors& colours = colorsOf(this);
    QPalette palette = m_strip->palette();
    palette.setColor(QPalette::Window, colours.secondaryContainer);
    palette.setColor(QPalette::WindowText, colours.onSecondaryContainer);
    palette.setColor(QPalette::ButtonText, colours.onSecondaryContainer);
    m_strip->setPalette(palette);
}

void NewerAppBanner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The strip's own palette does not follow the theme by itself.
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void NewerAppBanner::refresh()
{
    const bool shown = shows(m_state);
    m_strip->setVisible(shown);
    if (!shown)
        return;
    m_text->setText(m_state.t(u"app.update_banner"_s));
    for (QPushButton* button : m_strip->findChildren<QPushButton*>())
        button->setText(m_state.t(button->property("textKey").toString()));
}

void NewerAppBanner::dismiss(bool forGood)
{
    const std::optional<QString>& latest = m_state.chores().latestAppBuild();
    m_state.settings().change(Setting::UpdateBannerHidden, latest.value_or(QString()));
    if (forGood) {
        m_state.settings().setSwitch(Setting::CheckOnStart, false);
        if (Messenger* messenger = Messenger::of(this))
            messenger->say(m_state.t(u"app.update_banner_off"_s));
    }
}

} // namespace qf
