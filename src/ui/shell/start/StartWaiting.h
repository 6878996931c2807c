#pragma once
// The page shown while the start runs: blank for a short moment (a quick start shows nothing
// else), then the name, a progress bar and a line saying what is being done. While the carried
// Bible data is installed it shows at once, with the bar following the bytes installed.

#include <QWidget>

class QLabel;
class QStackedLayout;
class QTimer;

namespace qf {

class Packs;
class Reading;
class StateServices;

// The thin bar of the start page (key "start-bar"): a track with a part of `fraction` from the
// start edge.
class StartBar : public QWidget
{
    Q_OBJECT

public:
    explicit StartBar(QWidget* parent = nullptr);
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
};

class StartWaiting : public QWidget
{
    Q_OBJECT

public:
    // Follows the carried install from the start; the page shows once the delay has passed.
    StartWaiting(const Packs& packs, const Reading& reading, const StateServices& texts, int delayMs = 700,
                 QWidget* parent = nullptr);

    bool delayPassed() const { return m_delayPassed; }

private:
    void follow();

    const Packs& m_packs;
    const StateServices& m_texts;
    QStackedLayout* m_stack;
    QWidget* m_quiet;
    QWidget* m_page;
    QLabel* m_name;
    StartBar* m_bar;
    QLabel* m_line;
    QTimer* m_delay;
    bool m_delayPassed = false;
};

} // namespace qf
