/*
 * Lays out a wrapping label beside a copy button. setAddress keeps the bare address apart from the
 * shown "label: address" text, and the button copies the bare one, so the label never ends up on
 * the clipboard.
 */
#include "ui/settings/AddressRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "state/StateServices.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/LineIcon.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

AddressRow::AddressRow(const StateServices& texts, const QString& textKey, const QString& copyKey, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_copy(new QToolButton(this))
{
    m_text->setObjectName(textKey);
    // Plain text keeps an address with markup characters from being rendered as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    followParentFont(m_text, 0.9);
    m_copy->setObjectName(copyKey);
    m_copy->setAutoRaise(true);
    m_copy->setToolTip(texts.t(u"app.copy"_s));
    m_copy->setAccessibleName(texts.t(u"app.copy"_s));
    m_copy->setIcon(lineIcon(colorsOf(this).onSurfaceVariant, 18, [](QPainter& p) {
        p.drawRoundedRect(QRectF(8, 8, 11, 13), 2, 2);
        p.drawLine(QPointF(5, 16), QPointF(5, 5));
        p.drawLine(QPointF(5, 5), QPointF(14, 5));
    }));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spacing::small, spacing::tiny, 0, spacing::tiny);
    // The stretch of 1 gives the label the spare width; the button keeps its own size, centred
    // beside wrapped lines.
    row->addWidget(m_text, 1);
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    // The address is read at the click, so the latest one is copied. The lookup is held by
    // reference and must outlive the row.
    connect(m_copy, &QToolButton::clicked, this,
            [this, &texts] { copyAndSay(this, texts, m_address, texts.t(u"app.copied"_s)); });
}

void AddressRow::setAddress(const QString& label, const QString& address)
{
    m_address = address;
    const QString text = label + u": "_s + address;
    if (m_text->text() != text)
        m_text->setText(text);
}

} // namespace qf
