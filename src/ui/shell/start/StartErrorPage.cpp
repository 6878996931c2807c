#include "ui/shell/start/StartErrorPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/AppState.h"
#include "state/StartSequence.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QLabel* plainLabel(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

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

StartErrorPage::StartErrorPage(QWidget* parent)
    : QWidget(parent), m_title(plainLabel(u"start-error-title"_s, this)),
      m_what(plainLabel(u"start-error-what"_s, this)), m_where(plainLabel(u"start-error-where"_s, this)),
      m_refused(plainLabel(u"start-error-refused"_s, this)), m_fresh(new QPushButton(this)),
      m_quit(new QPushButton(this)), m_technicalTitle(plainLabel(u"start-error-technical-title"_s, this)),
      m_technical(new QPlainTextEdit(this))
{
    setObjectName(u"start-error-page"_s);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_title->setFont(big);
    // The path is the reader's own; they may want to copy it.
    m_where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_fresh->setObjectName(u"start-error-fresh"_s);
    m_quit->setObjectName(u"start-error-quit"_s);
    m_technical->setObjectName(u"start-error"_s);
    m_technical->setReadOnly(true);
    m_technical->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_technical->setMinimumHeight(60);
    m_technical->setMaximumHeight(140);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_fresh);
    buttons->addWidget(m_quit);
    buttons->addStretch(1);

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
    row->addWidget(centre, 100);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);

    connect(m_fresh, &QPushButton::clicked, this, &StartErrorPage::startFresh);
    connect(m_quit, &QPushButton::clicked, this, [this] { window()->close(); });
    m_refused->hide();
}

void StartErrorPage::rebuild()
{
    const AppState& state = AppScope::of(this);
    const std::optional<StartFailure>& failure = state.startFailure();
    m_title->setText(state.t(u"app.start_failed"_s));
    m_fresh->setText(state.t(u"app.start_fresh"_s));
    m_quit->setText(state.t(u"app.quit"_s));
    m_technicalTitle->setText(state.t(u"app.start_technical"_s));
    const StartFailure::Kind kind = failure ? failure->kind : StartFailure::Kind::Other;
    m_what->setText(state.t(whatKey(kind)));
    const QString path = failure ? failure->path : QString();
    m_where->setText(path.isEmpty() ? QString() : state.t(u"app.start_failed_where"_s, TextParams{{u"path"_s, path}}));
    m_where->setVisible(!path.isEmpty());
    m_fresh->setVisible(kind == StartFailure::Kind::UserStore);
    const QString technical = failure ? failure->technical : QString();
    if (m_technical->toPlainText() != technical)
        m_technical->setPlainText(technical);
    if (!failure)
        m_refused->hide();
}

void StartErrorPage::startFresh()
{
    AppState& state = AppScope::read(this);
    const Status started = state.start().startFresh();
    if (!started.isOk()) {
        m_refused->setText(state.t(u"app.start_fresh_failed"_s));
        m_refused->show();
    }
}

} // namespace qf
