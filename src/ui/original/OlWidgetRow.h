#pragma once
// A row of a positioned list that is one widget measured by its height for width; the widget goes
// away later, so a click that remade the rows can finish.

#include <QPointer>
#include <QWidget>

#include "ui/reader/ListRow.h"

namespace qf {

class OlWidgetRow : public ListRow
{
public:
    explicit OlWidgetRow(QWidget* widget) : m_widget(widget) {}
    ~OlWidgetRow() override;

    int heightForWidth(int width) override;
    void paint(QPainter& /*painter*/, const QRect& /*rect*/) override {}
    QWidget* widget() override { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

} // namespace qf
