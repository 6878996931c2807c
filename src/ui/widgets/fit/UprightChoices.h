#pragma once
// A choice among a few options as a bordered upright list of radio rows; the fallback of
// FitSegments when the labels do not fit side by side. Labels never break inside a word.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QButtonGroup;

namespace qf {

// One option of a choice: its value and its label.
struct Choice
{
    QVariant value;
    QString label;
    bool operator==(const Choice&) const = default;
};

class UprightChoices : public QWidget
{
    Q_OBJECT
public:
    // `onChanged` empty makes the control read-only (disabled). `width` empty: natural width.
    UprightChoices(const QList<Choice>& choices, const QVariant& selected,
                   std::function<void(const QVariant&)> onChanged, std::optional<double> width = std::nullopt,
                   QWidget* parent = nullptr);

    QVariant selected() const { return m_selected; }
    // Shows another value as chosen without calling onChanged.
    void setSelected(const QVariant& value);
    void setFixedChoiceWidth(std::optional<double> width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void picked(int index);
    void markSelected();

    QList<Choice> m_choices;
    QVariant m_selected;
    std::function<void(const QVariant&)> m_onChanged;
    std::optional<double> m_width;
    QButtonGroup* m_group;
    QList<QWidget*> m_rows;
};

} // namespace qf
