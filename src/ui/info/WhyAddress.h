#pragma once
// One tappable web address of the essay (key "why-link-" + address): a full-width row at least 48
// high, the label underlined in the primary colour, reached with Tab and opened with Enter, Space
// or a click. Opening asks the Offline gate first: refused, it says so at the foot of the page and
// opens nothing; allowed, only an http or https address that parses goes to whyLaunch, whose
// failures are ignored.

#include <functional>

#include <QAbstractButton>
#include <QString>

namespace qf {

class StateServices;
class WhyText;

// Opens an address outside the program (in the external application); replaceable for tests.
// By default the host's link opener.
using WhyLauncher = std::function<void(const QString& address)>;
WhyLauncher& whyLaunch();

class WhyAddress : public QAbstractButton
{
    Q_OBJECT

public:
    // `texts` (may be null, as on the first run) gives the Offline message; it must outlive the row.
    WhyAddress(QString address, const QString& label, const QFont& font, const StateServices* texts,
               QWidget* parent = nullptr);

    const QString& address() const { return m_address; }
    // What a tap does (also Enter and Space).
    void open();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_address;
    const StateServices* m_texts;
    WhyText* m_text;
};

} // namespace qf
