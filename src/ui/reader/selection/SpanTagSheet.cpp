/*
 * Shows a title above a section of tag chips and writes each switch to the store for all the spans
 * at once. The constructor lays out the title and a stretch, then redraw() puts the chips between
 * them. A switched chip calls toggle(), which changes the store and redraws, so the chips follow
 * what is stored.
 */
#include "ui/reader/selection/SpanTagSheet.h"

#include <exception>

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "ui/shell/Theme.h"
#include "ui/verse/VerseSections.h"

using namespace Qt::StringLiterals;

namespace qf {

SpanTagSheet::SpanTagSheet(Tags& tags, const StateServices& texts, QList<Span> spans, const QString& label,
                           QWidget* parent)
    : QWidget(parent), m_tags(tags), m_texts(texts), m_spans(std::move(spans))
{
    setObjectName(u"span-tag-sheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::page);
    column->setSpacing(spacing::small);
    auto* title = new QLabel(texts.t(u"app.tag_range"_s, TextParams{{u"ref"_s, label}}), this);
    title->setObjectName(u"span-tag-title"_s);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addStretch(1);
    redraw();
}

void SpanTagSheet::redraw()
{
    // Stays empty when the read fails, so the section is still built, with no tag passed as
    // chosen.
    QSet<qint64> chosen;
    try {
        chosen = m_tags.tagsOfSpans(m_spans);
    } catch (const std::exception& error) {
        reportException(error, u"span tags"_s);
    }
    QWidget* section =
        tagsSection(this, m_tags, m_texts, chosen, [this](qint64 tagId, bool on) { toggle(tagId, on); }, {});
    section->setObjectName(u"span-tag-chips"_s);
    // The cast relies on the constructor having installed a QVBoxLayout before its first redraw().
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_section) {
        // The layout hands back the old item; it is ours to delete.
        delete column->replaceWidget(m_section, section);
        // The old chips may be the sender of the click that got here.
        m_section->hide();
        m_section->deleteLater();
    } else {
        // Index 1 falls between the title at 0 and the stretch, which moves to 2.
        column->insertWidget(1, section);
    }
    m_section = section;
}

void SpanTagSheet::toggle(qint64 tagId, bool on)
{
    if (!m_tags.open())
        return;
    try {
        m_tags.setSpansTagged(tagId, m_spans, on);
    } catch (const std::exception& error) {
        // The store rolled the whole change back.
        reportException(error, u"span tags"_s);
    }
    // Runs after a failed change too, so a chip does not keep a state the store refused.
    redraw();
}

} // namespace qf
