/*
 * Builds the root widget and keeps its locale, text direction, theme, font and window title in
 * step with the application state. The constructor connects the state's signals to rebuild(), then
 * creates the shell with the pages from appPages, and finally runs the first rebuild. rebuild()
 * can be called at any time: it compares the theme, the labels and the scale with the values it
 * last applied and touches them on a change. The widget also delays a piece of work until it has
 * been painted once.
 */
#include "main/QuillfoldApp.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include "data/packs/Library.h"
#include "data/scripture/LangDb.h"
#include "main/AppPages.h"
#include "main/pages/shell/HomeShellOpener.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/Theme.h"
#include "ui/shell/text/TextScale.h"
#include "ui/shell/text/ZhLabels.h"
#include "ui/shell/tiles/TestChip.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The languages whose interface labels Qt 6.4 ships (qtbase translations).
const QStringList& labelledCodes()
{
    // Codes are matched whole, so "pt" is found but "pt_BR" is not and falls back to English in
    // uiLocale.
    static const QStringList codes = {u"en"_s, u"ar"_s, u"bg"_s, u"ca"_s, u"cs"_s, u"da"_s, u"de"_s,
                                      u"es"_s, u"fa"_s, u"fi"_s, u"fr"_s, u"gd"_s, u"he"_s, u"hr"_s,
                                      u"hu"_s, u"it"_s, u"ja"_s, u"ko"_s, u"lv"_s, u"nl"_s, u"nn"_s,
                                      u"pl"_s, u"pt"_s, u"ru"_s, u"sk"_s, u"tr"_s, u"uk"_s, u"zh"_s};
    return codes;
}

} // namespace

QLocale uiLocale(const QString& code)
{
    // Has to come before the lookup: "zh" is in the table too, and QLocale("zh") alone means
    // Simplified Chinese. So "zh" gives the Traditional script, "de" gives German, and an unlisted
    // code gives English.
    if (code == u"zh"_s)
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::AnyTerritory);
    if (labelledCodes().contains(code))
        return QLocale(code);
    return QLocale(QLocale::English);
}

const QList<QLocale>& uiLocales()
{
    // Built once, on the first call. English is skipped in the loop because it already leads the
    // list, while plain "zh" stays in and the Traditional locale is added after it.
    static const QList<QLocale> locales = [] {
        QList<QLocale> list{QLocale(QLocale::English)};
        for (const QString& code : labelledCodes())
            if (code != u"en"_s)
                list.append(QLocale(code));
        list.append(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::AnyTerritory));
        return list;
    }();
    return locales;
}

QuillfoldApp::QuillfoldApp(std::unique_ptr<AppState> state, QWidget* parent)
    : QWidget(parent), m_state(std::move(state)), m_devicePalette(QApplication::palette()), m_scope(new AppScope(this)),
      m_textScaling(new AppTextScaling(this))
{
    setObjectName(u"quillfold-app"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scope);
    // The locale, the text direction, the theme and the text scale of the whole interface, put on
    // before any screen follows the same change, so that the screens build in them.
    const auto follow = [this] { rebuild(); };
    connect(&m_state->reading(), &Reading::languagesChanged, this, follow);
    connect(&m_state->packs(), &Packs::packsChanged, this, follow);
    connect(&m_state->start(), &StartSequence::startChanged, this, follow);
    connect(&m_state->view(), &ViewState::barChanged, this, follow);
    // Other settings don't change what rebuild() applies, so they are filtered out here.
    connect(&m_state->settings(), &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::Theme || key == Setting::TextScale)
            rebuild();
    });
    auto* home = new HomeShell(homeShellSourcesOf(*m_state), appPages(*m_state), m_scope);
    m_scope->setChild(home);
    // Elsewhere m_chip stays null, which placeChip() checks.
    if (TestChip::isTestSite(Library::defaultBase()))
        m_chip = new TestChip(this);
    // The order matters: this puts the locale, the theme and the font in place, and the shell then
    // fills its screens with them.
    rebuild();
    home->rebuild();
}

// Members are destroyed before the QWidget base deletes its children, so without the explicit
// delete m_state would go first and the screens would be left with dangling references. Deleting a
// child also takes it off the parent's list, so it isn't deleted twice.
QuillfoldApp::~QuillfoldApp()
{
    // The screens go before the state they read.
    delete m_scope;
    QApplication::setPalette(m_devicePalette);
}

void QuillfoldApp::rebuild()
{
    const AppState& state = *m_state;
    if (QWidget* top = window(); top && top != this)
        top->setWindowTitle(u"Quillfold"_s);
    // Without any data there is no primary language to follow, so the interface is English, and
    // the direction below falls back to left to right.
    const QString code = state.databases().hasData() ? state.primary() : u"en"_s;
    setLocale(uiLocale(code));
    // Traditional Chinese labels of the toolkit answer first: the last translator installed is
    // asked first.
    const bool zh = code == u"zh"_s && ZhLabels::isSupported(u"zh_Hant"_s);
    // Acts on a change alone, so repeated rebuilds don't install the labels again.
    if (zh != m_zhLabels) {
        QTranslator* labels = ZhLabels::load(u"zh_Hant"_s).translator;
        if (zh)
            QCoreApplication::installTranslator(labels);
        else
            QCoreApplication::removeTranslator(labels);
        m_zhLabels = zh;
    }
    const LangDb* primary = state.databases().hasData() ? state.databases().lang(state.primary()) : nullptr;
    setLayoutDirection(primary && primary->rtlFrame() ? Qt::RightToLeft : Qt::LeftToRight);
    const AppState::Theme theme = state.themeMode();
    // m_themeSet forces the first pass: m_theme starts as System, so a state that is also set to
    // System would otherwise look unchanged and never be applied.
    if (!m_themeSet || theme != m_theme) {
        m_themeSet = true;
        m_theme = theme;
        applyTheme(*this, theme, m_devicePalette);
        setAutoFillBackground(true);
    }
    m_textScaling->set(state.textScale());
    const double scale = m_textScaling->scaler().textScaleFactor();
    if (scale != m_scale) {
        m_scale = scale;
        // Starts from the application's font and not from this widget's own, so scales don't
        // multiply. With a 10 point font, a scale of 1.2 gives 12, and a later 1.5 gives 15, not
        // 18.
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * scale);
        setFont(font);
    }
    placeChip();
}

void QuillfoldApp::placeChip()
{
    // The condition reads as (wide or immersive) ? 44 : 4. A width of 800 gives 44, a width of 400
    // gives 4, and 400 in immersive view gives 44 again. Both inputs can change, hence the calls
    // from resizeEvent() and from rebuild().
    if (m_chip)
        m_chip->setDistances(0, width() >= 600 || m_state->view().immersive() ? 44 : 4);
}

void QuillfoldApp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChip();
}

// Holds one function at a time: a second call before the paint replaces the first, which then
// never runs. update() asks for the paint, as none may be due otherwise.
void QuillfoldApp::afterNextFrame(std::function<void()> then)
{
    m_afterFrame = std::move(then);
    update();
}

bool QuillfoldApp::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && m_afterFrame) {
        // Queued, so that the frame is finished before the work starts.
        QTimer::singleShot(0, this, [then = std::exchange(m_afterFrame, {})] { then(); });
    }
    return handled;
}

} // namespace qf
