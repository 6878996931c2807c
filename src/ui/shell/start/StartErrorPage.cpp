/*
 * Presents a failed start and offers a fresh start, a fresh start followed by bringing in a file,
 * or closing the window. What it shows is read through m_sources again on each change signal, in
 * follow. The handlers and follow share m_bringInPending: the second button sets it, a renewed
 * failure or a refused fresh start clears it, and bringInWhenStarted uses it up once the start is
 * ready without failure, outside the first run and with the store open.
 */
#include "ui/shell/start/StartErrorPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "state/StartSequence.h"
#include "state/StateServices.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "ui/widgets/fit/WrapLine.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The key becomes the object name only; the text is set later. Plain format keeps a path or
// message with angle brackets from being read as markup.
QLabel* plainLabel(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Other leaves the switch for the common last return. Without a default label, a compiler can warn
// when a new kind is not handled.
QString whatKey(StartFailure::Kind kind)
{
    switch (kind) {
    case StartFailure::Kind::UserStore:
        return u"app.unopened_user_store"_s;
    case StartFailure::Kind::UserStoreReadOnly:
        return u"app.unwritable_user_store"_s;
    case StartFailure::Kind::DataFolder:
        return u"app.start_failed_folder"_s;
    case StartFailure::Kind::Other:
        break;
    }
    return u"app.start_failed_other"_s;
}

} // namespace

// The labels and buttons are created without text. The closing call to follow fills them in,
// except for the refusal line, so the first state takes the same path as later ones.
StartErrorPage::StartErrorPage(StartErrorSources sources, std::function<QWidget*()> afterStart, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_afterStart(std::move(afterStart)),
      m_title(plainLabel(u"start-error-title"_s, this)), m_what(plainLabel(u"start-error-what"_s, this)),
      m_where(plainLabel(u"start-error-where"_s, this)), m_refused(plainLabel(u"start-error-refused"_s, this)),
      m_fresh(new QPushButton(this)), m_freshImport(new QPushButton(this)), m_quit(new QPushButton(this)),
      m_technicalTitle(plainLabel(u"start-error-technical-title"_s, this)), m_technical(new QPlainTextEdit(this))
{
    setObjectName(u"start-error-page"_s);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_title->setFont(big);
    // The path is the reader's own; they may want to copy it.
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_fresh->setObjectName(u"start-error-fresh"_s);
    m_freshImport->setObjectName(u"start-error-fresh-import"_s);
    m_quit->setObjectName(u"start-error-quit"_s);
    // Room around each label, as the program's other buttons have.
    for (QPushButton* button : {m_fresh, m_freshImport, m_quit}) {
        button->setStyleSheet(u"QPushButton { padding: 8px 16px; }"_s);
        button->setCursor(Qt::PointingHandCursor);
    }
    m_technical->setObjectName(u"start-error"_s);
    m_technical->setReadOnly(true);
    m_technical->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_technical->setMinimumHeight(60);
    m_technical->setMaximumHeight(140);

    // Wrapped onto further lines on a narrow window.
    auto* buttons = new WrapLine(nullptr, 8, 8, Qt::AlignLeft);
    buttons->addWidget(m_fresh);
    buttons->addWidget(m_freshImport);
    buttons->addWidget(m_quit);

    auto* column = new QVBoxLayout;
    column->addWidget(m_title);
    column->addSpacing(8);
    column->addWidget(m_what);
    column->addWidget(m_where);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addWidget(m_refused);
    column->addSpacing(16);
    column->addWidget(m_technicalTitle);
    column->addWidget(m_technical);

    // A readable measure on a wide window; the whole width on a narrow one.
    auto* centre = new QWidget(this);
    centre->setLayout(column);
    centre->setMaximumWidth(640);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The middle takes 100 of 102 parts of the width until it reaches its maximum of 640; the two
    // side stretches then share the rest and keep it centred.
    row->addWidget(centre, 100);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    // One part of the spare height goes above the block and two below: of 300 spare pixels, 100
    // lie above it.
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);

    connect(m_fresh, &QPushButton::clicked, this, [this] { startFresh(); });
    connect(m_freshImport, &QPushButton::clicked, this, &StartErrorPage::startFreshThenBringIn);
    connect(m_quit, &QPushButton::clicked, this, [this] { window()->close(); });
    // The failure and the start run again; the first run, which a fresh start may show before
    // the backup is asked for; the texts' language.
    connect(&m_sources.start, &StartSequence::startChanged, this, &StartErrorPage::follow);
    connect(&m_sources.packs, &Packs::firstRunChanged, this, &StartErrorPage::follow);
    connect(&m_sources.packs, &Packs::packsChanged, this, &StartErrorPage::follow);
    connect(&m_sources.reading, &Reading::languagesChanged, this, &StartErrorPage::follow);
    // Only a refused fresh start shows this line; follow can hide it but does not bring it up.
    m_refused->hide();
    follow();
}

void StartErrorPage::follow()
{
    const StateServices& texts = m_sources.texts;
    // Read once, so that all parts of the page describe the same failure.
    const std::optional<StartFailure> failure = m_sources.failure();
    m_title->setText(texts.t(u"app.start_failed"_s));
    m_fresh->setText(texts.t(u"app.start_fresh"_s));
    m_freshImport->setText(texts.t(u"app.start_fresh_import"_s));
    m_quit->setText(texts.t(u"app.quit"_s));
    m_technicalTitle->setText(texts.t(u"app.start_technical"_s));
    // Without a failure the kind falls back to Other, which hides both fresh-start buttons below.
    const StartFailure::Kind kind = failure ? failure->kind : StartFailure::Kind::Other;
    m_what->setText(texts.t(whatKey(kind)));
    const QString path = failure ? failure->path : QString();
    m_where->setText(path.isEmpty() ? QString() : texts.t(u"app.start_failed_where"_s, TextParams{{u"path"_s, path}}));
    m_where->setVisible(!path.isEmpty());
    m_fresh->setVisible(kind == StartFailure::Kind::UserStore);
    m_freshImport->setVisible(kind == StartFailure::Kind::UserStore);
    const QString technical = failure ? failure->technical : QString();
    // Setting the same text again would drop the reader's selection and scroll position, and
    // follow runs on every signal.
    if (m_technical->toPlainText() != technical)
        m_technical->setPlainText(technical);
    if (!failure)
        m_refused->hide();
    // A start that failed again asks for no backup.
    if (failure && m_sources.ready())
        m_bringInPending = false;
    // Comes after the flag may have been cleared above, so a start that failed again does not lead
    // to a request for the file.
    bringInWhenStarted();
}

// Returns whether the fresh start was accepted and shows the refusal line if not. That line stays
// until a follow finds no failure.
bool StartErrorPage::startFresh()
{
    const Status started = m_sources.start.startFresh();
    if (!started.isOk()) {
        m_refused->setText(m_sources.texts.t(u"app.start_fresh_failed"_s));
        m_refused->show();
    }
    return started.isOk();
}

void StartErrorPage::startFreshThenBringIn()
{
    // Set first: the start may run again to its end before startFresh returns.
    m_bringInPending = true;
    if (!startFresh()) {
        // Left set, the flag would make a later successful start ask for the file although this
        // request was refused.
        m_bringInPending = false;
        return;
    }
    // Covers a start that finished before the call returned. If follow has already done the work,
    // the flag is down and this does nothing.
    bringInWhenStarted();
}

void StartErrorPage::bringInWhenStarted()
{
    // The conditions may come true at different times; while one is unmet the flag stays set and
    // the next follow tries again.
    if (!m_bringInPending || !m_sources.ready() || m_sources.failure() || m_sources.packs.inFirstRun() ||
        !m_sources.storeOpen())
        return;
    // Cleared before the timer is set, so several signals in a row ask for the file only once.
    m_bringInPending = false;
    // After the current change, once the shell shows the page that follows the start.
    QTimer::singleShot(0, this, [this] {
        // The context is looked up only when the timer fires, with this page as the fallback. If
        // this page is destroyed first, the callback does not run.
        QWidget* context = m_afterStart ? m_afterStart() : nullptr;
        m_sources.bringInFile(context ? context : this);
    });
}

} // namespace qf
