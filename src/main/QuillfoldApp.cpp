#include "main/QuillfoldApp.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/shell/PlainHome.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The languages whose interface labels Qt 6.4 ships (qtbase translations).
const QStringList& labelledCodes()
{
    static const QStringList codes = {u"en"_s, u"ar"_s, u"bg"_s, u"ca"_s, u"cs"_s, u"da"_s, u"de"_s,
                                      u"es"_s, u"fa"_s, u"fi"_s, u"fr"_s, u"gd"_s, u"he"_s, u"hr"_s,
                                      u"hu"_s, u"it"_s, u"ja"_s, u"ko"_s, u"lv"_s, u"nl"_s, u"nn"_s,
                                      u"pl"_s, u"pt"_s, u"ru"_s, u"sk"_s, u"tr"_s, u"uk"_s, u"zh"_s};
    return codes;
}

// The user's text scale on top of the system's: above 1 it takes effect half-way, at most 1.4.
double appliedScale(double userScale)
{
    return userScale > 1.0 ? std::min(1.0 + (userScale - 1.0) / 2.0, 1.4) : 1.0;
}

// The dark theme's colours around the seed colour 0xFF2E5E8C.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x1b, 0x1f, 0x24);
    const QColor base(0x14, 0x17, 0x1b);
    const QColor text(0xe3, 0xe6, 0xea);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x9f, 0xc4, 0xf0));
    palette.setColor(QPalette::HighlightedText, QColor(0x0a, 0x2f, 0x52));
    return palette;
}

QPalette lightPalette()
{
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Highlight, QColor(0x2e, 0x5e, 0x8c));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

} // namespace

QLocale uiLocale(const QString& code)
{
    if (code == u"zh"_s)
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::AnyTerritory);
    if (labelledCodes().contains(code))
        return QLocale(code);
    return QLocale(QLocale::English);
}

const QList<QLocale>& uiLocales()
{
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
    : QWidget(parent), m_state(std::move(state)), m_scope(new AppScope(*m_state, this))
{
    setObjectName(u"quillfold-app"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scope);
    auto* home = new PlainHome(m_scope);
    m_scope->setChild(home);
    connect(m_state.get(), &AppState::changed, this, &QuillfoldApp::rebuild);
    rebuild();
    home->rebuild();
}

QuillfoldApp::~QuillfoldApp()
{
    // The screens go before the state they read.
    delete m_scope;
}

void QuillfoldApp::rebuild()
{
    const AppState& state = *m_state;
    if (QWidget* top = window(); top && top != this)
        top->setWindowTitle(u"Quillfold"_s);
    setLocale(uiLocale(state.databases().hasData() ? state.primary() : u"en"_s));
    const LangDb* primary = state.databases().hasData() ? state.databases().lang(state.primary()) : nullptr;
    setLayoutDirection(primary && primary->rtlFrame() ? Qt::RightToLeft : Qt::LeftToRight);
    const AppState::Theme theme = state.themeMode();
    if (!m_themeSet || theme != m_theme) {
        m_themeSet = true;
        m_theme = theme;
        setPalette(theme == AppState::Theme::Dark    ? darkPalette()
                   : theme == AppState::Theme::Light ? lightPalette()
                                                     : QApplication::palette());
        setAutoFillBackground(true);
    }
    const double scale = appliedScale(state.textScale());
    if (scale != m_scale) {
        m_scale = scale;
        QFont font = QApplication::font();
        font.setPointSizeF(font.pointSizeF() * scale);
        setFont(font);
    }
}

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
