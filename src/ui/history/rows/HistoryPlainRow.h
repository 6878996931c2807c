#pragma once
// The plain form of the history row as a widget, for lists of widgets that put their own controls
// at a row's end (the tags tab): the kind icon, the title and the note under it, planned by
// planHistoryRow and drawn as the history lists draw it, with `trailing` laid at the end. Taps go
// to the parent.

#include <QWidget>

#include "ui/history/rows/HistoryRow.h"
#include "ui/history/rows/HistoryRowPlan.h"

namespace qf {

class HistoryPlainRow : public QWidget
{
    Q_OBJECT

public:
    // `content` in its plain form (HistoryRow with a note); `trailing` may be null.
    HistoryPlainRow(HistoryRowContent content, QWidget* trailing, QWidget* parent = nullptr);

    const HistoryRowContent& content() const { return m_content; }
    // The plan as painted at the row's width now.
    HistoryRowPlan plan() const { return planAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    HistoryRowFonts fonts() const;
    HistoryRowPlan planAt(int width) const;
    void placeTrailing();

    HistoryRowContent m_content;
    QWidget* m_trailing;
};

} // namespace qf
