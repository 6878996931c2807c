/*
 * Paints a bookmark's swatch and lays out one list row around it. The constructor builds the
 * widgets and wires the three buttons to signals that carry the row's record. Texts, icons and
 * colours come in through `setLook`, so it has to be called before the row is shown and again when
 * the theme or language changes. `m_active` decides both the painted background and the checked
 * state.
 */
#include "ui/reader/bookmarks/BookmarkListRow.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/reader/bookmarks/BookmarkIcons.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSwatchWidth = 60;
constexpr int kSwatchHeight = 36;
constexpr double kSwatchFont = 12;
constexpr double kActiveBorder = 2.5;
constexpr int kButton = 40;

// Icon and tooltip are left to `setLook`, because they depend on the theme and the language.
QToolButton* rowButton(QWidget* parent, const QString& key)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(key);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kButton, kButton);
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

QPixmap bookmarkSwatch(const BookmarkRowLook& look, const QFont& base, qreal ratio)
{
    // The pixmap is sized in device pixels but drawn in logical ones: at a ratio of 2 it holds 120
    // × 72 pixels, and the painter scales the coordinates below to match.
    QPixmap pixmap(QSize(kSwatchWidth, kSwatchHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the pen's width. A stroke is centred on its path, so this keeps all of it inside the
    // pixmap: 1.25 for the active border of 2.5, and 0.5 for a border of 1.
    const double inset = look.active ? kActiveBorder / 2 : 0.5;
    const QRectF box = QRectF(0, 0, kSwatchWidth, kSwatchHeight).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, radius::box, radius::box);
    painter.fillPath(path, look.colors.fill);
    painter.setPen(QPen(look.active ? look.activeBorder : look.colors.accent, look.active ? kActiveBorder : 1));
    painter.drawPath(path);

    QFont font = base;
    font.setPixelSize(int(std::lround(kSwatchFont)));
    font.setWeight(QFont::DemiBold);
    const QRectF room = box.adjusted(4, 2, -4, -2);
    const double wide = QFontMetricsF(font).horizontalAdvance(look.shortRef);
    // For example, the active box is 57.5 wide, which leaves 49.5 for the text. A reference that
    // measures 66 at 12 pixels gets floor(12 × 49.5 / 66) = 9 pixels. No size below 6 is used.
    if (wide > room.width()) {
        // Shrunk to fit rather than cut: the reference is the swatch's whole point.
        font.setPixelSize(std::max(6, int(std::floor(kSwatchFont * room.width() / wide))));
    }
    painter.setFont(font);
    painter.setPen(look.colors.onFill);
    painter.drawText(room, int(Qt::AlignCenter) | Qt::TextSingleLine, look.shortRef);
    return pixmap;
}

// `m_row` is a copy that is not updated afterwards, so the signals carry the record as it was when
// the row was built. A changed bookmark needs a new row.
BookmarkListRow::BookmarkListRow(const BookmarkRow& row, QWidget* parent)
    : QAbstractButton(parent), m_row(row), m_swatch(new QLabel(this)), m_title(new QLabel(this)),
      m_subtitle(new QLabel(this)), m_rename(rowButton(this, u"bm-rename-"_s + QString::number(row.id))),
      m_link(rowButton(this, u"bm-link-"_s + QString::number(row.id))),
      m_delete(rowButton(this, u"bm-delete-"_s + QString::number(row.id)))
{
    const QString id = QString::number(row.id);
    setObjectName(u"bm-row-"_s + id);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_swatch->setObjectName(u"bm-row-swatch-"_s + id);
    m_swatch->setFixedSize(kSwatchWidth, kSwatchHeight);
    m_title->setObjectName(u"bm-row-title-"_s + id);
    m_subtitle->setObjectName(u"bm-row-subtitle-"_s + id);
    // Presses on the swatch and the texts fall through to the row and count as a tap on it. Plain
    // text keeps a label that contains tags from being read as markup.
    for (QLabel* label : {m_swatch, m_title, m_subtitle}) {
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // With the width ignored, a long title or subtitle cannot widen the row; both labels take what
    // the other items leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle->setWordWrap(true);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(spacing::page, spacing::small, spacing::small, spacing::small);
    line->setSpacing(spacing::medium);
    line->addWidget(m_swatch, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    line->addLayout(texts, 1);
    for (QToolButton* button : {m_rename, m_link, m_delete})
        line->addWidget(button, 0, Qt::AlignVCenter);

    // These buttons take their own clicks, so using one does not also send the row's `clicked`.
    connect(m_rename, &QToolButton::clicked, this, [this] { Q_EMIT renameAsked(m_row); });
    connect(m_link, &QToolButton::clicked, this, [this] { Q_EMIT linkAsked(m_row); });
    connect(m_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteAsked(m_row); });
    // The checked look follows the active bookmark, not the clicks.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // A click flips a checkable button before `clicked` is sent, so it is set back here. That
        // sends `toggled` once more, now with `on` equal to `m_active`, and the handler stops.
        if (on != m_active)
            setChecked(m_active);
    });
}

void BookmarkListRow::setLook(const BookmarkRowLook& look, const QString& renameTip, const QString& linkTip,
                              const QString& deleteTip)
{
    const ThemeColors& colors = colorsOf(this);
    // Must come before `setChecked`: the `toggled` handler compares with `m_active` and would
    // otherwise undo the change.
    m_active = look.active;
    setChecked(look.active);
    // The pixmap is fixed to the present font and pixel ratio; a change of either shows only after
    // another call.
    m_swatch->setPixmap(bookmarkSwatch(look, font(), devicePixelRatioF()));
    m_title->setText(look.title);
    m_subtitle->setText(look.subtitle);
    // At most two lines.
    m_subtitle->setMaximumHeight(2 * m_subtitle->fontMetrics().lineSpacing() + 1);
    QPalette sub = m_subtitle->palette();
    sub.setColor(QPalette::WindowText, colors.onSurfaceVariant);
    m_subtitle->setPalette(sub);
    setAccessibleName(look.title);
    const QColor icon = colors.onSurfaceVariant;
    m_rename->setIcon(bookmarkIcon(BookmarkIcon::Rename, icon));
    m_rename->setToolTip(renameTip);
    m_rename->setAccessibleName(renameTip);
    m_link->setIcon(shellIcon(ShellIcon::Link, icon));
    m_link->setToolTip(linkTip);
    m_link->setAccessibleName(linkTip);
    m_delete->setIcon(bookmarkIcon(BookmarkIcon::Delete, icon));
    m_delete->setToolTip(deleteTip);
    m_delete->setAccessibleName(deleteTip);
    update();
}

// Paints just what lies behind the child widgets. The active colour wins over the hover colour,
// and a row with neither keeps the background it lies on. `WA_Hover` brings the repaint when the
// pointer enters or leaves.
void BookmarkListRow::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    if (m_active)
        painter.fillRect(rect(), colors.secondaryContainer);
    else if (underMouse())
        painter.fillRect(rect(), colors.surfaceContainerHighest);
    if (hasFocus()) {
        painter.setPen(QPen(colors.primary, 1, Qt::DotLine));
        // `drawRect` reaches one pixel past the width and height it is given, so taking 2 off the
        // right and bottom leaves one free pixel on each side.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

} // namespace qf
