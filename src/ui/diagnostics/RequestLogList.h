#pragma once
// The logged requests of the communication page, newest first: each its sentence and, in the small
// muted style, its technical line, 10 apart. Only the rows in view are painted, and rows are
// measured only down to what is painted: those below have an estimated height until they come
// into view, so a full log opens and grows without laying out every line. Rows in view are always
// measured together with every row above them, so nothing shown moves when an estimate is made
// exact. A click picks a row; Ctrl+C then copies its two lines.

#include <QHash>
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
    struct Height
    {
        int sentence = 0;
        int row = 0; // with the technical line and the gap under it
    };
    // The top of each row and the end of the last at `width`: exact for measured rows, estimated
    // below them.
    const QList<int>& tops(int width) const;
    // Measures every row whose top lies at or above `y` (at the current width).
    void measureDownTo(int y) const;
    Height measured(const RequestLogRow& row) const;
    Height estimated(const RequestLogRow& row, int width) const;
    void retop() const;
    QFont techFont() const;

    QList<RequestLogRow> m_rows;
    int m_picked = -1;
    mutable int m_width = -1;
    mutable QList<Height> m_heights;
    mutable int m_exact = 0; // rows measured from the top
    mutable QList<int> m_tops;
    // Exact heights at m_width by the row's texts: rows that stay when a request comes keep theirs.
    mutable QHash<QString, Height> m_known;
    mutable int m_knownWidth = -1;
};

} // namespace qf
