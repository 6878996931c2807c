#pragma once
// The "TEST" badge over every page of a build whose built-in data site is a test site. It lets
// every pointer event through.

#include <QWidget>

namespace qf {

class TestChip : public QWidget
{
    Q_OBJECT

public:
    // Lies over `host` at `top` from its top edge and `end` from its end edge.
    explicit TestChip(QWidget* host);

    void setDistances(int top, int end);
    QSize sizeHint() const override;

    // Whether a data-site address is a test site (its host starts with "test.").
    static bool isTestSite(const QString& address);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    int m_top = 0;
    int m_end = 4;
};

} // namespace qf
