#pragma once
// The logged requests of the communication page, newest first: each its sentence and, in the small
// muted style, its technical line, 10 apart. The rows are measured for the width and only those in
// view are painted, so a full log opens and grows without a widget per request. A click picks a
// row; Ctrl+C then copies its two lines.

#include <QList>
#include <QString>
#include <QWidget>

namespace qf {

struct RequestLogRow
{
    QString sentence;
    QString tech;

    friend bool operator==(const RequestLogRow&, const RequestLogRow&) = default;
};

class RequestLogList : public QWidget
{
    Q_OBJECT

public:
    explicit RequestLogList(QWidget* parent = nullptr);

    // The rows, newest first; the picked row is kept when it is still there.
    void setRows(QList<RequestLogRow> rows);
    const QList<RequestLogRow>& rows() const { return m_rows; }
    // The picked row; -1 when none.
    int picked() const { return m_picked; }
    // The row at a point of the widget; -1 below the last one.
    int rowAt(const QPoint& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The top of each row and the end of the last for `width`, measured once per width and rows.
    const QList<int>& tops(int width) const;
    QFont techFont() const;

    QList<RequestLogRow> m_rows;
    int m_picked = -1;
    mutable int m_measuredWidth = -1;
    mutable QList<int> m_tops;
    mutable QList<int> m_sentenceHeights;
};

} // namespace qf
