/*
 * Shows which first-run downloads are still pending, with a button to stop them. The line keeps no
 * copy of the record: refresh() reads it from the packs, hides the line when nothing is pending,
 * and otherwise sets texts and colours anew. It runs once at construction and then on each
 * firstRunRecordChanged signal. Cancelling only calls the packs, so the line disappears through
 * that same signal and not through the click itself.
 */
#include "ui/firstrun/FirstRunWaitingLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/packs/FirstRun.h"
#include "state/packs/Packs.h"
#include "state/texts/EditionLabels.h"
#include "ui/info/InfoIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

FirstRunWaitingLine::FirstRunWaitingLine(Packs& packs, const EditionLabels& labels, const StateServices& texts,
                                         QWidget* parent)
    : QWidget(parent), m_packs(packs), m_labels(labels), m_texts(texts), m_icon(new QLabel(this)),
      m_text(new QLabel(this)), m_cancel(new QPushButton(this))
{
    setObjectName(u"first-run-waiting"_s);
    // Language names go into this text, so it is shown literally and characters such as < are not
    // read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_cancel->setObjectName(u"first-run-waiting-cancel"_s);
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spacing::page, spacing::small, spacing::small, spacing::small);
    row->setSpacing(spacing::medium);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { guarded(u"first run cancel"_s, [this] { m_packs.stopFirstRunDownloads(); }); });
    connect(&m_packs, &Packs::firstRunRecordChanged, this, &FirstRunWaitingLine::refresh);
    refresh();
}

void FirstRunWaitingLine::refresh()
{
    const std::optional<QString> record = m_packs.firstRunRecord();
    // A missing record counts as an empty list, so both cases hide the line in the same way.
    const QStringList pending = record ? FirstRun::pendingOf(*record) : QStringList();
    setVisible(!pending.isEmpty());
    // The old texts stay in the hidden widgets; they are replaced before the line is next shown
    // with its new contents, as both happen in this call.
    if (pending.isEmpty())
        return;
    QStringList names;
    for (const QString& code : pending)
        names.append(m_labels.langLabel(code));
    m_text->setText(m_texts.t(u"app.first_run_waiting"_s, QMap<QString, QString>{{u"names"_s, names.join(u", "_s)}}));
    m_cancel->setText(m_texts.t(u"app.cancel"_s));
    const ThemeColors& colors = colorsOf(this);
    m_icon->setPixmap(infoIcon(InfoIcon::Waiting, colors.onSecondaryContainer, 20).pixmap(20, 20));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, colors.onSecondaryContainer);
    m_text->setPalette(palette);
}

// Fills the whole widget in the container colour; the child labels and the button are painted
// afterwards, on top.
void FirstRunWaitingLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colorsOf(this).secondaryContainer);
}

} // namespace qf
