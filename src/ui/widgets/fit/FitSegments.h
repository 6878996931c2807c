#pragma once
// A choice among a few options: one row of segments when every label fits its segment, otherwise
// an UprightChoices list. The form follows the width; the switch between them is carried out after
// the layout pass that found the new width.

#include <functional>

#include <QList>
#include <QVariant>
#include <QWidget>

#include "ui/widgets/fit/NextTurn.h"
#include "ui/widgets/fit/UprightChoices.h"

class QButtonGroup;
class QToolButton;

namespace qf {

class FitSegments : public QWidget
{
    Q_OBJECT
public:
    // `onChanged` empty makes both forms read-only (disabled).
    FitSegments(const QList<Choice>& choices, const QVariant& selected, std::function<void(const QVariant&)> onChanged,
                QWidget* parent = nullptr);

    // Whether the segment row stands (false: the upright list) and whether it would at a width.
    bool showsSegments() const { return m_segmentsShown; }
    bool segmentsFitAt(double width) const;
    // Scale of the surrounding text (1 normal); the segment chrome shrinks as it grows.
    void setTextScale(double scale);
    // Shows `value` as chosen in both forms without telling onChanged (the owner's value changed).
    void setSelected(const QVariant& value);
    const QVariant& selected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void chooseForm();
    void place();
    void paintSegments();

    QList<Choice> m_choices;
    QVariant m_selected;
    std::function<void(const QVariant&)> m_onChanged;
    double m_textScale = 1;
    QWidget* m_segments;
    QList<QToolButton*> m_buttons;
    QButtonGroup* m_group;
    UprightChoices* m_upright;
    bool m_segmentsShown = true;
    NextTurn m_choose{this, [this] { chooseForm(); }};
};

} // namespace qf
