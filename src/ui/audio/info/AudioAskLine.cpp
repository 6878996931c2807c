/*
 * Splits a text at the contact address and lays it out as a wrapped label for what comes before,
 * then a row with the linked address and what follows it. Pressing the address runs openMail(),
 * which passes a mailto link to the host. An empty m_address marks a line without a link.
 */
#include "ui/audio/info/AudioAskLine.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/host/LinkOpener.h"
#include "ui/audio/AudioButtons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QLabel* selectable(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps characters such as < in a translation from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The address: a plain label that answers a click and Enter or Space.
class AddressLabel : public QLabel
{
public:
    AddressLabel(const QString& text, std::function<void()> onPress, QWidget* parent)
        : QLabel(text, parent), m_onPress(std::move(onPress))
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

protected:
    // The base class runs first so that the selection is settled before it is tested. Dragging
    // over the address to copy it leaves text selected, and the release then opens no mail.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && !hasSelectedText() && m_onPress)
            m_onPress();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_onPress) {
            m_onPress();
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

AudioAskLine::AudioAskLine(const QString& text, const QString& address, const QFont& font, QWidget* parent)
    : QWidget(parent), m_address(address)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Searching for an empty string would succeed at position 0, so an empty address is turned
    // into "not found" by hand.
    const qsizetype at = address.isEmpty() ? -1 : text.indexOf(address);
    if (at < 0) {
        // An address that was given but does not occur in the text is forgotten too, so openMail()
        // does nothing on a line that shows no link.
        m_address.clear();
        column->addWidget(selectable(text, font, this));
        return;
    }
    // With the text "Ask: X." and the address X, at is 5, before becomes "Ask:" and after is ".".
    // The space is trimmed because before stands on a line of its own.
    const QString before = text.left(at).trimmed();
    const QString after = text.mid(at + address.size());
    if (!before.isEmpty())
        column->addWidget(selectable(before, font, this));
    auto* line = new QWidget(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Capturing this is sound because the label is a descendant of this widget and is destroyed
    // with it.
    auto* link = new AddressLabel(
        address, [this] { openMail(); }, line);
    link->setObjectName(u"audio-ask-address"_s);
    QFont underlined = font;
    underlined.setUnderline(true);
    link->setFont(underlined);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colorsOf(parent).primary);
    link->setPalette(palette);
    row->addWidget(link);
    if (!after.isEmpty())
        row->addWidget(selectable(after, font, line));
    // Takes up the spare width, so the text after the address stays right beside it.
    row->addStretch(1);
    column->addWidget(line);
}

void AudioAskLine::openMail()
{
    if (m_address.isEmpty())
        return;
    QUrl mail;
    mail.setScheme(u"mailto"_s);
    mail.setPath(m_address);
    openLink(mail.toString());
}

} // namespace qf
