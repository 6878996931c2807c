#pragma once
// The Library's line about the languages a first start still has to download (key
// "first-run-waiting"): their names and a Cancel that drops them all. Shown only while the
// first-run record is pending with at least one valid code; follows the record as it changes.

#include <QWidget>

class QLabel;
class QPushButton;

namespace qf {

class EditionLabels;
class Packs;
class StateServices;

class FirstRunWaitingLine : public QWidget
{
    Q_OBJECT

public:
    // `packs` gives the record and drops it; all three must outlive the line.
    FirstRunWaitingLine(Packs& packs, const EditionLabels& labels, const StateServices& texts,
                        QWidget* parent = nullptr);

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Packs& m_packs;
    const EditionLabels& m_labels;
    const StateServices& m_texts;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_cancel;
};

} // namespace qf
