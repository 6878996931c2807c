/*
 * Shows the running download of a recorded book as a text, a stop button and a thin bar. The
 * widget keeps no progress of its own: the `changed` signal of the downloads object makes it read
 * the current state afresh and rewrite its parts. With no current book it hides itself, and a
 * later signal that finds one shows it again. The button only asks the downloads object to stop.
 */
#include "ui/audio/listen/ReadingRunLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/audio/reading/ReadingDownloads.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "ui/audio/AudioButtons.h"
#include "ui/audio/ReadingAudioSection.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

ReadingRunLine::ReadingRunLine(const StateServices& texts, const DatabaseKeeper& databases, const Reading& reading,
                               const MirrorFields& fields, ReadingDownloads& downloads, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_databases(databases), m_reading(reading), m_fields(fields),
      m_downloads(downloads), m_text(new QLabel(this)), m_stop(new QPushButton(this)),
      m_progress(new QProgressBar(this))
{
    setObjectName(u"reading-run-line"_s);
    m_text->setObjectName(u"reading-run-text"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_stop->setObjectName(u"reading-run-stop"_s);
    m_stop->setFlat(true);
    pressOnEnter(m_stop);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing::page, spacing::small, spacing::page, spacing::small);
    auto* row = new QHBoxLayout;
    row->addWidget(m_text, 1);
    row->addWidget(m_stop);
    column->addLayout(row);
    column->addWidget(m_progress);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_downloads.stop(); });
    connect(&m_downloads, &ReadingDownloads::changed, this, &ReadingRunLine::refresh);
    // Covers a download that was already running when this widget was made; without this call the
    // line would stay blank until the next `changed`.
    refresh();
}

void ReadingRunLine::refresh()
{
    if (!m_downloads.current()) {
        hide();
        return;
    }
    const QString name = readingBookName(m_databases, m_reading, m_fields.primary, *m_downloads.current());
    // The chapter wording needs both numbers to be at least 1; until then the text names the book
    // alone.
    QString text = m_downloads.chapter() >= 1 && m_downloads.chapters() >= 1
                       ? m_texts.t(u"app.reading_downloading_chapter"_s,
                                   TextParams{{u"name"_s, name},
                                              {u"c"_s, QString::number(m_downloads.chapter())},
                                              {u"n"_s, QString::number(m_downloads.chapters())}})
                       : m_texts.t(u"app.reading_downloading"_s, TextParams{{u"name"_s, name}});
    if (!m_downloads.queue().isEmpty())
        text += u"  ·  "_s + m_texts.t(u"app.reading_more_after"_s,
                                       TextParams{{u"n"_s, QString::number(m_downloads.queue().size())}});
    m_text->setText(text);
    m_stop->setText(m_texts.t(u"js.audio_stop"_s));
    const qint64 total = m_downloads.total();
    // While the total is not above 0, the range 0 to 0 makes Qt draw a busy bar. Otherwise the bar
    // counts in thousandths, which keeps a 64-bit total within the bar's int range: 3 done of 12
    // gives 250.
    m_progress->setRange(0, total > 0 ? 1000 : 0);
    m_progress->setValue(total > 0 ? int(1000 * m_downloads.done() / total) : 0);
    show();
}

} // namespace qf
