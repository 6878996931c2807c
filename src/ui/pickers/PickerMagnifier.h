#pragma once
// A search button of the place picker's header: an outlined box 44 high holding a search icon,
// followed by a short text when it has one.

#include <functional>
#include <optional>

#include <QAbstractButton>

#include "ui/pickers/PlaceTrail.h"

namespace qf {

class PickerMagnifier : public QAbstractButton
{
    Q_OBJECT

public:
    // `tooltip` is its label; `font` the title style the text is drawn in (bold).
    PickerMagnifier(const QString& tooltip, std::optional<QString> text, const QFont& font, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    // 44 without a text, else the larger of 44 and the text's bold width + 38.
    static double widthFor(const TrailMeasure& measure, const std::optional<QString>& text, const QFont& font);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_text;
    QFont m_font;
    int m_width;
};

} // namespace qf
