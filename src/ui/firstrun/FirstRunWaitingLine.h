#pragma once
// The Library's line about the languages a first start still has to download (key
// "first-run-waiting"): their names and a Cancel that drops them all. Shown only while the
// first-run record is pending with at least one valid code; follows the record as it changes.

#include <QWidget>

class QLabel;
class QPushButton;

namespace qf {

class AppState;

class FirstRunWaitingLine : public QWidget
{
    Q_OBJECT

public:
    // `state` gives the record, the language labels and the texts; it must outlive the line.
    explicit FirstRunWaitingLine(AppState& state, QWidget* parent = nullptr);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& m_state;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_cancel;
};

} // namespace qf
