#pragma once
// The sheet for a short note to the makers about the page in front of the reader: what kind of
// note, the text, and Send. The note is queued and sent by the community engine with the page,
// the reading language and the build stamp; what cannot go at once waits on the device. Text typed
// and neither sent nor cancelled (the sheet closed by Esc or dismissed) is kept for the run and
// comes back in the next sheet about the same page.

#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/notes/NoteSources.h"
#include "ui/shell/sheets/LowerSheet.h"

class QPushButton;

namespace qf {

class CappedTextEdit;
class Messenger;
class Reading;
class StateServices;

// The feedback kinds in their order; the sheet starts with the first.
inline constexpr const char* kFeedbackKinds[] = {"wrong", "page_idea", "app_idea"};
inline constexpr int kFeedbackCap = 2000;

// The reader-facing name of a page key: the rest of "strongs:", "topic:" and "search:" keys, the
// text of "app." + rest for "screen:" keys, and for any other key (a location code) the reading
// place's book in the primary edition (its number when unnamed) and chapter.
QString pageLabel(const StateServices& texts, const Reading& reading, const QString& pageKey);

// The content of the sheet about the page, opened over `context` (whose messenger says how the
// send went); `closed` runs once when it closes (sent, cancelled or dismissed).
SheetContent feedbackSheetContent(QWidget* context, const NoteSources& sources, const QString& pageKey,
                                  std::function<void()> closed = {});

// The sheet's content.
class FeedbackSheetBody : public QWidget
{
    Q_OBJECT

public:
    // `host` is the opening screen's messenger (may be null); `close` closes the sheet.
    FeedbackSheetBody(const NoteSources& sources, QString pageKey, Messenger* host, std::function<void()> close,
                      QWidget* parent);
    ~FeedbackSheetBody() override;

    const QString& kind() const { return m_kind; }
    bool sending() const { return m_sending; }

private:
    void choose(const QString& kind);
    void send();
    QString draftKey() const;

    NoteSources m_sources;
    QString m_pageKey;
    QPointer<Messenger> m_host;
    std::function<void()> m_close;
    QString m_kind;
    bool m_sending = false;
    bool m_keepText = true; // false once the text was cancelled or handed over to be sent
    QList<QPushButton*> m_chips;
    CappedTextEdit* m_text;
    QPushButton* m_send;
};

} // namespace qf
