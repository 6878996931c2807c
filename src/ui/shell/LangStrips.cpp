/*
 * Two strips pull their state from Reading each time follow() is called; neither connects to a
 * change signal here, so the owner must call it after a change. The opening strip shows or hides
 * itself, while the undo strip only fills itself in and returns whether it applies, leaving its
 * visibility to the caller. Both start hidden. The undo strip's buttons write back to Reading and
 * don't touch the strip, which changes only through its owner.
 */
#include "ui/shell/LangStrips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/texts/EditionLabels.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

// The code is the fallback twice over: when no edition comes back for it and when the edition's
// label is empty. Callers can therefore show the result without a check of their own.
QString editionLabelOf(const DatabaseKeeper& databases, const QString& code)
{
    if (const LangDb* edition = databases.lang(code)) {
        const QString label = edition->meta().value(u"label"_s);
        if (!label.isEmpty())
            return label;
    }
    return code;
}

OpeningStrip::OpeningStrip(const Reading& reading, const EditionLabels& labels, const StateServices& texts,
                           QWidget* parent)
    : QWidget(parent), m_reading(reading), m_labels(labels), m_texts(texts), m_line(new QLabel(this)),
      m_progress(new QProgressBar(this))
{
    setObjectName(u"opening-lang"_s);
    m_line->setTextFormat(Qt::PlainText);
    // Ignoring the text's own width lets the strip shrink below it; with the default policy a long
    // name would hold the window wide.
    m_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // An equal minimum and maximum of 0 puts the bar in its busy state, which moves without a
    // known amount of progress.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::page, spacing::small, spacing::page, 0);
    layout->setSpacing(spacing::tiny);
    layout->addWidget(m_line);
    layout->addWidget(m_progress);
    hide();
}

void OpeningStrip::follow()
{
    const std::optional<QString>& opening = m_reading.openingLang();
    setVisible(opening.has_value());
    if (!opening)
        return;
    const QString text =
        m_texts.t(u"app.opening_lang"_s, QMap<QString, QString>{{u"name"_s, m_labels.langLabel(*opening)}});
    // The text is cut for the width at this call, less both side margins, and never for less than
    // 40 pixels. The tooltip keeps it whole.
    m_line->setText(m_line->fontMetrics().elidedText(text, Qt::ElideRight, std::max(40, width() - 2 * spacing::page)));
    m_line->setToolTip(text);
}

LangUndoStrip::LangUndoStrip(Reading& reading, const DatabaseKeeper& databases, const EditionLabels& labels,
                             const MirrorFields& fields, const StateServices& texts, QWidget* parent)
    : QWidget(parent), m_reading(reading), m_databases(databases), m_labels(labels), m_fields(fields), m_texts(texts),
      m_sign(new QLabel(this)), m_label(new QLabel(this)), m_undo(new QToolButton(this)), m_close(new QToolButton(this))
{
    setObjectName(u"lang-undo-strip"_s);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_undo->setObjectName(u"lang-undo"_s);
    m_undo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_undo->setAutoRaise(true);
    m_undo->setCursor(Qt::PointingHandCursor);
    m_close->setObjectName(u"lang-undo-close"_s);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(spacing::page, spacing::tiny, spacing::small, spacing::tiny);
    layout->setSpacing(spacing::small);
    layout->addWidget(m_sign);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_undo);
    layout->addWidget(m_close);
    connect(m_undo, &QToolButton::clicked, this, [this] {
        // The code stays empty until follow() has found an offer.
        if (m_undoLang.isEmpty())
            return;
        // The copy keeps the code unchanged should the switch lead to a follow() that overwrites
        // m_undoLang.
        const QString code = m_undoLang;
        m_reading.setPrimary(code, false);
        m_reading.dismissLangUndo();
    });
    connect(m_close, &QToolButton::clicked, this, [this] { m_reading.dismissLangUndo(); });
    hide();
}

// Without an offer it returns before touching anything, so the earlier texts and m_undoLang
// remain. Icons are made anew at each successful call, which picks up the theme's current colors.
bool LangUndoStrip::follow()
{
    const std::optional<QString> undo = m_reading.offeredLanguage();
    if (!undo)
        return false;
    const ThemeColors& colors = colorsOf(this);
    m_undoLang = *undo;
    // The label names the language in use now, while the undo button below names the one to go
    // back to.
    m_current = editionLabelOf(m_databases, m_fields.primary);
    m_sign->setPixmap(shellIcon(ShellIcon::Translate, colors.onSurfaceVariant, 20).pixmap(20, 20));
    m_undo->setIcon(shellIcon(ShellIcon::Undo, colors.primary, 20));
    m_undo->setText(editionLabelOf(m_databases, *undo));
    m_undo->setToolTip(m_labels.langLabel(*undo));
    m_close->setIcon(shellIcon(ShellIcon::Close, colors.onSurfaceVariant, 20));
    m_close->setToolTip(m_texts.t(u"app.close"_s));
    // New text may arrive without a resize, so it has to be cut here too.
    elide();
    return true;
}

void LangUndoStrip::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), colors.surfaceContainerHighest);
    painter.setPen(colors.outlineVariant);
    // Drawn after the fill, which would otherwise cover it.
    painter.drawLine(rect().topLeft(), rect().topRight());
}

void LangUndoStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elide();
}

// Cuts from the full name in m_current, not from the label's shown text, so a name shortened in a
// narrow window grows back when it widens.
void LangUndoStrip::elide()
{
    m_label->setText(m_label->fontMetrics().elidedText(m_current, Qt::ElideRight, std::max(0, m_label->width())));
    m_label->setToolTip(m_current);
}

} // namespace qf
