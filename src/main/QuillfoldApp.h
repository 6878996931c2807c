#pragma once
// The root element of the interface: owns the application state, which lives as long as the
// window, holds the scope every screen lies in (AppScope) and follows the state with the window
// title, the locale and the text direction of the whole interface.

#include <functional>
#include <memory>

#include <QLocale>
#include <QPalette>
#include <QWidget>

#include "state/AppState.h"
#include "ui/shell/AppScope.h"

namespace qf {

class AppState;
class AppTextScaling;
class TestChip;

class QuillfoldApp : public QWidget
{
    Q_OBJECT

public:
    QuillfoldApp(std::unique_ptr<AppState> state, QWidget* parent = nullptr);
    ~QuillfoldApp() override;

    AppState& state() const { return *m_state; }
    void rebuild();

    // Runs `then` once, right after the next frame of this element has been painted.
    void afterNextFrame(std::function<void()> then);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChip();

    std::unique_ptr<AppState> m_state;
    // The application's palette before the theme was put on it: what "system" follows, and what
    // the application gets back when the window goes.
    QPalette m_devicePalette;
    AppScope* m_scope;
    AppTextScaling* m_textScaling;
    TestChip* m_chip = nullptr;
    bool m_zhLabels = false;
    std::function<void()> m_afterFrame;
    bool m_themeSet = false;
    AppState::Theme m_theme = AppState::Theme::System;
    double m_scale = 1.0;
};

// The toolkit locale of a language code: Traditional Chinese for "zh", the code's own locale when
// Qt carries interface labels for it, else English.
QLocale uiLocale(const QString& code);
// English first, then the other languages Qt carries labels for, then Traditional Chinese.
const QList<QLocale>& uiLocales();

} // namespace qf
