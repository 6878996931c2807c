#pragma once
// The undo offer after a switch of the primary language: the former language is offered for 30
// seconds, the countdown pauses while a language sheet is open and starts afresh when the last one
// closes. Time comes from the injected clock; the model's own timer only wakes it at the deadline.
//
// The reading facet owns one: setPrimary(code, offerUndo: true) calls offer(former); dismissLangUndo() calls dismiss()
// and notifies; languageSheetOpened() and languageSheetClosed() call sheetOpened() and sheetClosed() (no notification);
// it connects expired() to its notification, and offers pending() while that language is still open.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QTimer>

namespace qf {

class LanguageUndo : public QObject
{
    Q_OBJECT

public:
    // Milliseconds on a monotonic clock; an empty clock reads the steady system clock.
    using Clock = std::function<qint64()>;
    static constexpr int kWindowMs = 30000;

    explicit LanguageUndo(Clock clock = {}, QObject* parent = nullptr, int windowMs = kWindowMs);

    // Offers `former`, replacing any offer; the window starts now unless a sheet is open (then it
    // waits, paused, for the last sheet to close).
    void offer(const QString& former);
    // Drops the offer and stops the countdown; nothing when there is none. Does not emit expired().
    void dismiss();
    // One more sheet is open: the countdown stops, the offer stays.
    void sheetOpened();
    // One sheet fewer (never below 0); when none is left and an offer is pending, a full new window starts.
    void sheetClosed();
    // Drops the offer when its deadline has passed and emits expired(); true when it did. The timer
    // calls this; tests call it after moving their clock.
    bool poll();

    std::optional<QString> pending() const { return m_former; }
    int sheets() const { return m_sheets; }
    // The clock time the offer ends at; nothing while paused or without an offer.
    std::optional<qint64> deadline() const { return m_deadline; }

Q_SIGNALS:
    // The window ran out and the offer is gone.
    void expired();

private:
    void start();
    void stop();
    qint64 now() const;

    Clock m_clock;
    int m_windowMs;
    QTimer m_timer;
    std::optional<QString> m_former;
    std::optional<qint64> m_deadline;
    int m_sheets = 0;
};

} // namespace qf
