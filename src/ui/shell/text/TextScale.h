#pragma once
// The reader's one text scale: Bible text follows it in full, the rest of the interface grows by
// half of the part above 1, at most 1.4 times, and never past 1.6 times with the system's own
// scale. The root element holds the scaler (AppTextScaling); screens ask it for their sizes.

#include <QObject>
#include <QPointer>

class QWidget;

namespace qf {

// The system scale and the interface factor above it.
struct AppTextScaler
{
    double system = 1.0; // the system's own text scale, after the root's clamp
    double factor = 1.0; // the interface factor from the reading scale

    // The factor as applied: never below 1, and system × applied at most 1.6 (when the system
    // alone is larger, 1). A system scale of 0 or less gives 1.
    double applied() const;
    double scale(double size) const { return size * system * applied(); }
    double textScaleFactor() const { return system * applied(); }

    friend bool operator==(const AppTextScaler&, const AppTextScaler&) = default;
};

// 1 up to a reading scale of 1, then (scale − 1) × 0.5 + 1, at most 1.4.
double interfaceFactor(double readingScale);

// The holder of the scaler on the root widget; widgets below find it through their parents. A
// dialog or menu opened from inside the root is a window of its own, which takes the application's
// font rather than the root's: the holder gives it the root's font as it is first shown.
class AppTextScaling : public QObject
{
    Q_OBJECT

public:
    // Placed on `root`, which owns it.
    explicit AppTextScaling(QWidget* root);

    // Sets the scaler from a reading scale and the system scale (clamped to 0.85 to 1.3);
    // changed() only when the scaler really changed.
    void set(double readingScale, double systemScale = 1.0);
    const AppTextScaler& scaler() const { return m_scaler; }

    // The nearest holder above the widget (or on it); null outside the root.
    static const AppTextScaling* of(const QWidget* widget);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_root;
    AppTextScaler m_scaler;
};

// The applied interface factor above the widget; 1 outside the root.
double appTextFactorOf(const QWidget* widget);
// The system scale above the widget; 1 outside the root.
double systemTextScaleOf(const QWidget* widget);
// The font size for Bible text laid out under the interface factor: base × scale ÷ factor, so
// that it ends at base × scale (× the system scale).
double bibleFontSize(const QWidget* widget, double readingScale, double base = 18);
// Gives the widget the application font at the system scale only, shielding it from the reading
// scale (the bottom bar, the book grid).
void systemTextOnly(QWidget* widget);

} // namespace qf
