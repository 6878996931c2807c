#pragma once
// The bar that stands under the reader while verses or words are chosen: what is chosen, and done,
// favourite, tag, run on, clear, copy, share, the verses or words switch, History and the copy
// format. It only shows and routes: the reader's selection holds the state and the reader supplies
// every action.

#include <functional>

#include <QFrame>
#include <QString>

class QButtonGroup;
class QToolButton;
class QPushButton;

namespace qf {

class StateServices;
class ReadSelection;
class StatusLine;

struct ReadSelectBarSetup
{
    const ReadSelection* selection = nullptr;
    QString label;   // what is chosen, such as the spans' label
    int count = 0;   // chosen units
    QString message; // a passing message shown instead of the status line; empty for none
    // Runs a change of the selection and redraws the reader.
    std::function<void(const std::function<void(ReadSelection&)>&)> change;
    std::function<void()> onCopy;
    std::function<void()> onShare;
    std::function<void()> onFormat;
    std::function<void()> onFavorite;
    std::function<void()> onTag;
    std::function<void()> onHistory;
    std::function<void(bool toBookEnd)> onExtend;
};

// The status line: the message; else the range hint while an anchor is set; else the verses hint
// for an empty selection, the label, or the label with the count; in words mode with the picks
// incomplete the words hint.
QString readSelectStatus(const ReadSelection& selection, const QString& label, int count, const QString& message,
                         const StateServices& texts);

class ReadSelectBar : public QFrame
{
    Q_OBJECT

public:
    // `texts` outlive the bar.
    explicit ReadSelectBar(const StateServices& texts, QWidget* parent = nullptr);

    // Shows the setup: status, enabled buttons, the switch.
    void setup(ReadSelectBarSetup setup);
    QString status() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* iconButton(const QString& key, const QString& tip);
    void paintIcons();
    void change(const std::function<void(ReadSelection&)>& step);

    const StateServices& m_texts;
    ReadSelectBarSetup m_setup;
    StatusLine* m_status;
    QToolButton* m_done;
    QToolButton* m_favorite;
    QToolButton* m_tag;
    QToolButton* m_extend;
    QPushButton* m_clear;
    QPushButton* m_copy;
    QPushButton* m_share;
    QToolButton* m_verses;
    QToolButton* m_words;
    QToolButton* m_history;
    QToolButton* m_format;
};

} // namespace qf
