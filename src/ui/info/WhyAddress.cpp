/*
 * Shows a web address as a button whose words are drawn by a child WhyText, while the button
 * itself paints only the shade behind them. Mouse and keys both end in the clicked signal, which
 * runs open. There the address passes the network gate, then a check of its form, and only then
 * reaches the launcher shared by all rows.
 */
#include "ui/info/WhyAddress.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include "platform/host/LinkOpener.h"
#include "platform/net/NetGate.h"
#include "state/StateServices.h"
#include "state/texts/EnglishTexts.h"
#include "ui/info/WhyEssay.h"
#include "ui/info/WhyText.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kPad = 6;
constexpr int kMinHeight = 48;

} // namespace

// Gives a reference to the one launcher, so assigning to it changes what every row opens from then
// on.
WhyLauncher& whyLaunch()
{
    static WhyLauncher launch = [](const QString& address) { openLink(address); };
    return launch;
}

WhyAddress::WhyAddress(QString address, const QString& label, const QFont& font, const StateServices* texts,
                       QWidget* parent)
    : QAbstractButton(parent), m_address(std::move(address)), m_texts(texts),
      m_text(new WhyText({WhyPiece{label, false, std::nullopt}}, font, 1.2, this))
{
    setObjectName(u"why-link-"_s + m_address);
    setText(label);
    setAccessibleName(label);
    setAccessibleDescription(u"link"_s);
    setToolTip(m_address);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Clicks on the words fall through to the button, which would otherwise miss them.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setLinkLook(colorsOf(parent ? parent : this).primary);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(this, &QAbstractButton::clicked, this, &WhyAddress::open);
}

void WhyAddress::open()
{
    if (!netAllowed(m_address, u"source link"_s)) {
        const QString key = u"app.offline_blocked"_s;
        // Without state services the message comes from the built-in English, and if that lacks
        // the key, the key itself is shown.
        const QString text = m_texts ? m_texts->t(key) : builtInEnglish(key).value_or(key);
        if (Messenger* messenger = Messenger::of(this))
            messenger->say(text);
        return;
    }
    const QUrl url(m_address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https"_s && scheme != u"http"_s))
        return;
    try {
        // An empty launcher is skipped, since calling an empty std::function throws.
        if (const WhyLauncher& launch = whyLaunch())
            launch(m_address);
    } catch (...) {
        // A link opener that fails leaves the page as it was.
    }
}

int WhyAddress::heightForWidth(int width) const
{
    // A text 20 high needs 20 + 12 = 32 and gets the minimum of 48; one 40 high gets 52.
    return std::max(kMinHeight, m_text->heightForWidth(width) + 2 * kPad);
}

QSize WhyAddress::sizeHint() const
{
    const QSize text = m_text->sizeHint();
    return {text.width(), std::max(kMinHeight, text.height() + 2 * kPad)};
}

void WhyAddress::paintEvent(QPaintEvent*)
{
    if (!hasFocus() && !underMouse())
        return;
    QPainter painter(this);
    QColor shade = colorsOf(this).primary;
    // Focus has the stronger shade and wins when the pointer is over the row as well.
    shade.setAlphaF(hasFocus() ? 0.12 : 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(rect(), radius::field, radius::field);
}

void WhyAddress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void WhyAddress::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    const int textHeight = m_text->heightForWidth(width());
    // Centres the text but never starts it above the padding: in a row 48 high, a text 20 high
    // starts at 14.
    m_text->setGeometry(0, std::max(kPad, (height() - textHeight) / 2), width(), textHeight);
}

} // namespace qf
