#pragma once
// A selectable field text in which every Strong's number ("G5368", "H430") is a link. The text is
// put in as plain runs, never read as markup.

#include <functional>

#include <QString>
#include <QTextBrowser>

namespace qf {

class LinkedText : public QTextBrowser
{
    Q_OBJECT

public:
    LinkedText(const QString& text, std::function<void(const QString& number)> onNumber, QWidget* parent = nullptr);

    // The numbers linked, in order.
    const QStringList& numbers() const { return m_numbers; }
    // What a click on the link of `number` does; kept as a call so tests can follow a link.
    void follow(const QString& number) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The text is always as high as it needs: the wheel scrolls the page it stands in.
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitHeight();

    std::function<void(const QString&)> m_onNumber;
    QStringList m_numbers;
};

// Whether the text names a Strong's number that would be linked.
bool hasNumberLink(const QString& text);

} // namespace qf
