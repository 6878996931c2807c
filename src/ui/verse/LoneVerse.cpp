/*
 * Draws a single verse through a VerseText and turns clicks on its words into calls of the
 * handler. Layout depends on the width, so sizing and painting both lay the text out, and the
 * mouse handlers then ask the same object what lies under the pointer. A change of light replaces
 * that object, built from the kept setup.
 */
#include "ui/verse/LoneVerse.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/reader/text/VerseText.h"

namespace qf {

LoneVerse::LoneVerse(const ReaderLook& look, VerseSetup setup, WordTap onWord, QWidget* parent)
    : QWidget(parent), m_look(look), m_setup(setup), m_onWord(std::move(onWord))
{
    setObjectName(QStringLiteral("verse-text"));
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // m_setup was copied from `setup` above, so the argument can be moved away here; setLight
    // needs the kept copy.
    m_text = std::make_unique<VerseText>(m_look, std::move(setup));
}

LoneVerse::~LoneVerse() = default;

void LoneVerse::setLight(const KjvLight& light)
{
    if (light == m_setup.light)
        return;
    m_setup.light = light;
    // Token 0 is a valid piece, so the test is >= 0; only -1 without `whole` means no light.
    m_setup.lightKey = light.token >= 0 || light.whole;
    m_text = std::make_unique<VerseText>(m_look, m_setup);
    update();
}

int LoneVerse::heightForWidth(int width) const
{
    return m_text->layout(std::max(1, width));
}

QSize LoneVerse::sizeHint() const
{
    const int width = std::max(200, this->width());
    return {width, heightForWidth(width)};
}

void LoneVerse::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // heightForWidth may have laid the text out for another width, so the real width is set again
    // before drawing.
    m_text->layout(width());
    m_text->paint(painter, QPointF(0, 0));
}

void LoneVerse::mouseMoveEvent(QMouseEvent* event)
{
    const auto* piece = m_text->hit(event->position());
    const bool word = piece && (piece->span.tap == SpanTap::Word || piece->span.tap == SpanTap::PlainWord);
    setCursor(word ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LoneVerse::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_onWord)
        return;
    const auto* piece = m_text->hit(event->position());
    if (!piece || (piece->span.tap != SpanTap::Word && piece->span.tap != SpanTap::PlainWord))
        return;
    const Word* word = m_text->word(piece->verse, piece->span.index);
    if (!word)
        return;
    // A copy: the handler may rebuild the page and this verse with it.
    const Word copy = *word;
    m_onWord(piece->span.index, copy, piece->span.tap == SpanTap::Word);
}

} // namespace qf
