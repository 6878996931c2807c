/*
 * Wraps a page in a column with a strip above it that offers a newer build of the app. shows()
 * decides from the chores and the settings whether the strip is visible, and refresh() applies
 * that whenever either of them or the languages change. The buttons start the update check or call
 * dismiss(), which only writes settings; the strip then goes away through the same refresh().
 */
#include "ui/update/NewerAppBanner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/user/SettingsTable.h"
#include "state/StateServices.h"
#include "state/chores/Chores.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"
#include "ui/shell/tiles/BesideOrUnder.h"
#include "ui/update/UpdateCheck.h"
#include "ui/widgets/controls/LineIcon.h"

using namespace Qt::StringLiterals;

namespace qf {

bool NewerAppBanner::shows(const Chores& chores, const Settings& settings)
{
    if (!newerAppReady(chores))
        return false;
    // The setting holds the build that was dismissed, not a yes or no. With "5" stored, the strip
    // stays away while the latest build is "5" and comes back when it becomes "6".
    return settings.setting(Setting::UpdateBannerHidden) != chores.latestAppBuild();
}

NewerAppBanner::NewerAppBanner(const Chores& chores, Settings& settings, const Reading& reading,
                               const StateServices& texts, QWidget* child, QWidget* parent)
    : QWidget(parent), m_chores(chores), m_settings(settings), m_texts(texts), m_strip(new QWidget(this)),
      m_icon(new QLabel(m_strip)), m_text(new QLabel(m_strip))
{
    m_strip->setObjectName(u"newer-app-banner"_s);
    m_strip->setAutoFillBackground(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // The icon and the words, then the buttons beside them, or under them in a narrow window.
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(spacing::page, spacing::tiny, spacing::small, spacing::tiny);
    auto* box = new QWidget(m_strip);
    // The buttons may move under the words, so the height depends on the width; without this flag
    // the layout would not ask for it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    auto* arrangement = new BesideOrUnder(box);
    auto* words = new QWidget(box);
    words->setObjectName(u"newer-app-words"_s);
    auto* wordsRow = new QHBoxLayout(words);
    wordsRow->setContentsMargins(0, 0, 0, 0);
    wordsRow->setSpacing(spacing::small);
    m_icon->setParent(words);
    wordsRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_text->setParent(words);
    wordsRow->addWidget(m_text, 1);
    auto* actions = new QWidget(box);
    actions->setObjectName(u"newer-app-actions"_s);
    auto* buttonRow = new QHBoxLayout(actions);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    const std::pair<const char*, const char*> buttons[] = {{"newer-app-get", "app.update_get_here"},
                                                           {"newer-app-close", "app.update_not_now"},
                                                           {"newer-app-never", "app.update_never"}};
    // The object names are what the findChild() calls below look for, so they must match.
    // "textKey" keeps each button's text key, from which refresh() writes its label in the current
    // language.
    for (const auto& [key, text] : buttons) {
        auto* button = new QPushButton(actions);
        button->setObjectName(QString::fromLatin1(key));
        button->setFlat(true);
        button->setProperty("textKey", QString::fromLatin1(text));
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch(1);
    arrangement->setWords(words);
    arrangement->setActions(actions);
    row->addWidget(box, 1);
    // Starting the check does not dismiss the strip.
    connect(m_strip->findChild<QPushButton*>(u"newer-app-get"_s), &QPushButton::clicked, this,
            [this] { checkForUpdate(this, m_texts); });
    connect(m_strip->findChild<QPushButton*>(u"newer-app-close"_s), &QPushButton::clicked, this,
            [this] { dismiss(false); });
    connect(m_strip->findChild<QPushButton*>(u"newer-app-never"_s), &QPushButton::clicked, this,
            [this] { dismiss(true); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_strip);
    // The wrapped page takes all the height that is left, and the whole of it while the strip is
    // hidden.
    column->addWidget(child, 1);
    const auto follow = [this] { refresh(); };
    connect(&m_chores, &Chores::changed, this, follow);
    connect(&m_settings, &Settings::settingChanged, this, follow);
    connect(&reading, &Reading::languagesChanged, this, follow);
    // refresh() sets no colours, so the strip gets its first ones here.
    recolour();
    refresh();
}

void NewerAppBanner::recolour()
{
    const ThemeColors& colours = colorsOf(this);
    // Set on the strip alone: the words and buttons inside inherit it, while the wrapped page
    // keeps its own colours.
    QPalette palette = m_strip->palette();
    palette.setColor(QPalette::Window, colours.secondaryContainer);
    palette.setColor(QPalette::WindowText, colours.onSecondaryContainer);
    palette.setColor(QPalette::ButtonText, colours.onSecondaryContainer);
    m_strip->setPalette(palette);
    // A circling arrow: a newer build.
    m_icon->setPixmap(lineIcon(colours.onSecondaryContainer, 20, [](QPainter& p) {
                          // Angles are in sixteenths of a degree: the arc starts at 60 degrees and
                          // runs 290 counter-clockwise, leaving a gap of 70 at the right. The two
                          // lines make the arrow head at its start, near (15.5, 6).
                          p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 290 * 16);
                          p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7.5));
                          p.drawLine(QPointF(15.5, 7.5), QPointF(19.5, 7.5));
                      }).pixmap(20, 20));
}

// recolour() changes the strip's palette and not this widget's, so it does not set off this event
// here again.
void NewerAppBanner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The strip's own palette does not follow the theme by itself.
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

// A hidden strip keeps its old texts; they are written anew each time it is to be shown, so a
// change of language in between is not lost.
void NewerAppBanner::refresh()
{
    const bool shown = shows(m_chores, m_settings);
    m_strip->setVisible(shown);
    if (!shown)
        return;
    m_text->setText(m_texts.t(u"app.update_banner"_s));
    // The search covers only the strip, so buttons of the wrapped page are not touched.
    for (QPushButton* button : m_strip->findChildren<QPushButton*>())
        button->setText(m_texts.t(button->property("textKey").toString()));
}

// Both ways store the latest build as dismissed, which hides the strip for that build. `forGood`
// also turns off the check at start and says so.
void NewerAppBanner::dismiss(bool forGood)
{
    const std::optional<QString>& latest = m_chores.latestAppBuild();
    m_settings.change(Setting::UpdateBannerHidden, latest.value_or(QString()));
    if (forGood) {
        m_settings.setSwitch(Setting::CheckOnStart, false);
        // Without a messenger for this widget the switch is still off; only the message is left
        // out.
        if (Messenger* messenger = Messenger::of(this))
            messenger->say(m_texts.t(u"app.update_banner_off"_s));
    }
}

} // namespace qf
