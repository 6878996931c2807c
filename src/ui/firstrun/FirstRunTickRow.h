#pragma once
// One other language of the second page (key "first-run-more-" + code): a tick box, the
// language's own name in large type and, once the website list gave it, its download size (always
// left to right). A tap on the row flips the tick. For screen readers one checkable element named
// with the name, or the name, ", " and the size.

#include <optional>

#include <QAbstractButton>

namespace qf {

class FirstRunTickRow : public QAbstractButton
{
    Q_OBJECT

public:
    FirstRunTickRow(const QString& code, const QString& name, QWidget* parent = nullptr);

    const QString& code() const { return m_code; }
    void setTicked(bool ticked);
    // The size text ("12.4 MB"), empty when unknown.
    void setSize(const QString& size);
    const QString& size() const { return m_size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
    QString m_size;
};

} // namespace qf
