#include "ui/history/jump/HistoryNav.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include "main/pages/StateOpeners.h"
#include "main/pages/original/OlOpeners.h"
#include "platform/Guarded.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/history/OriginalPlaces.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "ui/history/jump/HistorySheet.h"
#include "ui/original/reading/OriginalReadingScreen.h"
#include "ui/reader/NeighbourScreens.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"
#include "ui/shell/WindowRules.h"
#include "ui/shell/openers/Openers.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/widgets/controls/HoldButton.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kArrowsOnlyBelow = 600;
constexpr int kStandardButton = 40;
constexpr int kCompactButton = 32;

// Recording off for the synchronous part of a replay; back on however the replay ends.
class RecordingOff
{
public:
    explicit RecordingOff(History& history) : m_history(history) { m_history.setRecording(false); }
    ~RecordingOff() { m_history.setRecording(true); }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;

private:
    History& m_history;
};

void openOriginal(QWidget* context, AppState& state, const HistoryEntry& entry)
{
    const std::optional<OlHistoryPlace> place = olHistoryPlace(entry.extra);
    if (!place || (!state.databases().core() && !state.databases().coreDeferred()))
        return;
    // Reopened from the history: the page writes no line of its own.
    openOriginalPage(context, state, OlPage{place->book, place->chapter, place->verse, entry.lang, false}, false);
}

void openStrongs(QWidget* context, AppState& state, const HistoryEntry& entry, const QString& lang)
{
    const StrongsLine line = strongsLineOf(entry.extra);
    if (!entry.native || !line.index) {
        showStrongsSheet(context, state, line.ids, lang, QString(), entry.native.value_or(Ref{}), false);
        return;
    }
    state.reading().openWord(lang, *entry.native, *line.index, line.ids, line.word);
    state.view().setTab(Tab::Reader);
    // Wide windows show the study of the selected word beside the reader.
    if (!isWide(context))
        showStrongsSheet(context, state, line.ids, lang, line.word, *entry.native, false, true);
}

} // namespace

StrongsLine strongsLineOf(const QString& extra)
{
    const QStringList parts = extra.split(u'|');
    StrongsLine line;
    line.ids = parts.first().split(u';', Qt::SkipEmptyParts);
    if (parts.size() >= 3) {
        bool ok = false;
        const int index = parts[1].trimmed().toInt(&ok);
        if (ok) {
            line.index = index;
            line.word = parts.mid(2).join(u'|');
        }
    }
    return line;
}

QString topicNameOf(const QString& extra)
{
    const qsizetype bar = extra.lastIndexOf(u'|');
    return bar < 0 ? extra : extra.mid(bar + 1);
}

bool historyLangWaiting(const DatabaseKeeper& keeper, const HistoryEntry& entry)
{
    return !keeper.lang(entry.lang) && keeper.closedLangs().contains(entry.lang);
}

QString historyEntryLang(AppState& state, const HistoryEntry& entry)
{
    if (historyLangWaiting(state.databases(), entry))
        state.packs().ensureOpen(entry.lang);
    return state.databases().lang(entry.lang) ? entry.lang : state.primary();
}

bool historyStep(QWidget* context, AppState& state, int step)
{
    History& history = state.history();
    if (step < 0 && state.view().tab() == Tab::Search && !history.historyPos())
        history.recordShownSearch();
    const std::optional<HistoryEntry> target = history.histTarget(step);
    if (!target)
        return false;
    PageStack* stack = PageStack::of(context);
    if (!stack)
        stack = qobject_cast<PageStack*>(context);
    if (stack)
        stack->popToFirst();
    closeLowerSheet();
    // The given context may have been one of the popped pages.
    QWidget* own = stack ? static_cast<QWidget*>(stack) : context;
    guarded(u"history step"_s, [&] { openHistoryEntry(own, state, *target); });
    history.histMoved(*target);
    return true;
}

void openHistoryEntry(QWidget* context, AppState& state, const HistoryEntry& entry)
{
    if (entry.kind == HistoryKind::Trail)
        return;
    QPointer<QWidget> alive(context);
    const QString lang = historyEntryLang(state, entry);
    if (context && !alive)
        return;
    RecordingOff off(state.history());
    switch (entry.kind) {
    case HistoryKind::Read:
        state.history().replayRead(entry, lang);
        state.view().setTab(Tab::Reader);
        break;
    case HistoryKind::Strongs:
        openStrongs(context, state, entry, lang);
        break;
    case HistoryKind::Topic:
        StateOpeners::of(state).openTopicPage(context, topicNameOf(entry.extra), lang, true);
        break;
    case HistoryKind::Search:
        state.view().replaySearch(entry, lang);
        break;
    case HistoryKind::Original:
        openOriginal(context, state, entry);
        break;
    case HistoryKind::Trail:
        break;
    }
}

void previewHistoryEntry(AppState& state, const HistoryEntry& entry)
{
    const QString lang = historyEntryLang(state, entry);
    {
        RecordingOff off(state.history());
        if (entry.kind == HistoryKind::Read && entry.kjv) {
            state.history().replayRead(entry, lang);
            state.view().setTab(Tab::Reader);
        } else if (entry.kind == HistoryKind::Strongs && historyHasPlace(entry)) {
            const StrongsLine line = strongsLineOf(entry.extra);
            state.reading().openWord(lang, *entry.native, *line.index, line.ids, line.word);
            state.view().setTab(Tab::Reader);
        }
    }
    state.history().histMoved(entry);
}

bool historyHasPlace(const HistoryEntry& entry)
{
    if (entry.kind == HistoryKind::Read)
        return entry.kjv.has_value();
    if (entry.kind == HistoryKind::Strongs)
        return entry.native && strongsLineOf(entry.extra).index.has_value();
    return false;
}

void openTrailEntry(AppState& state, const HistoryEntry& entry)
{
    const QString lang = historyEntryLang(state, entry);
    if (!entry.kjv)
        return;
    state.reading().openKjv(*entry.kjv, std::nullopt, lang);
    state.view().setTab(Tab::Reader);
}

void openHistoryJumpList(QWidget* context, AppState& state)
{
    showHistorySheet(context, state);
}

HistoryArrows::HistoryArrows(AppState& state, ArrowOptions options, QWidget* parent)
    : HistoryArrows(state.history(), state, StateOpeners::of(state), options, parent)
{
}

HistoryArrows::HistoryArrows(History& history, const StateServices& texts, Openers& openers, ArrowOptions options,
                             QWidget* parent)
    : QWidget(parent), m_history(history), m_texts(texts), m_openers(openers), m_options(options)
{
    setObjectName(u"history-arrows"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    remake();
}

HistoryArrows* historyArrows(QWidget* parent, AppState& state, ArrowOptions options)
{
    return new HistoryArrows(state, options, parent);
}

bool HistoryArrows::arrowsOnlyNow() const
{
    if (m_options.arrowsOnly)
        return *m_options.arrowsOnly;
    return windowSizeOf(this).width() < kArrowsOnlyBelow;
}

QList<QToolButton*> HistoryArrows::buttons() const
{
    QList<QToolButton*> out{m_back};
    if (m_list)
        out << m_list;
    out << m_forward;
    return out;
}

void HistoryArrows::remake()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // New buttons join the end of Tab's round: they go back where the old ones stood.
    const QList<QToolButton*> olds = buttons();
    QWidget* before = nullptr;
    if (m_back)
        for (QWidget* w = m_back->previousInFocusChain(); w && w != m_back; w = w->previousInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus && !olds.contains(w)) {
                before = w;
                break;
            }
    for (QToolButton* old : olds) {
        if (!old)
            continue;
        row->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_back = nullptr;
    m_list = nullptr;
    m_forward = nullptr;
    const bool narrow = arrowsOnlyNow();
    m_builtNarrow = narrow;
    const int side = m_options.compact ? kCompactButton : kStandardButton;
    const QSize size = m_options.buttonSize.value_or(QSize(side, side));
    auto style = [&](QToolButton* button, const QString& key, const QString& tipKey) {
        button->setObjectName(key);
        button->setAutoRaise(true);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(size);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(m_texts.t(tipKey));
        button->setAccessibleName(button->toolTip());
        row->addWidget(button);
    };
    m_back = new HoldButton(this);
    style(m_back, u"history-back"_s, u"app.back"_s);
    connect(m_back, &QToolButton::clicked, this,
            [this] { guarded(u"history back"_s, [this] { m_openers.historyStep(this, -1); }); });
    connect(m_back, &HoldButton::held, this, [this] { m_openers.showHistorySheet(this); });
    if (!narrow) {
        m_list = new QToolButton(this);
        style(m_list, u"history-button"_s, u"app.history"_s);
        connect(m_list, &QToolButton::clicked, this, [this] { m_openers.showHistorySheet(this); });
    }
    m_forward = new QToolButton(this);
    style(m_forward, u"history-forward"_s, u"app.forward"_s);
    connect(m_forward, &QToolButton::clicked, this,
            [this] { guarded(u"history forward"_s, [this] { m_openers.historyStep(this, 1); }); });
    if (before) {
        QWidget* previous = before;
        for (QToolButton* button : buttons()) {
            setTabOrder(previous, button);
            previous = button;
        }
    }
    refresh();
}

void HistoryArrows::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWindow();
    if (m_builtNarrow != arrowsOnlyNow())
        remake();
}

bool HistoryArrows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_builtNarrow != arrowsOnlyNow())
        remake();
    return QWidget::eventFilter(watched, event);
}

void HistoryArrows::followWindow()
{
    // A page made before it was placed in the window has another window now.
    if (m_options.arrowsOnly || m_window == window())
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window();
    m_window->installEventFilter(this);
}

void HistoryArrows::refresh()
{
    if (m_builtNarrow != arrowsOnlyNow()) {
        remake();
        return;
    }
    bool back = false;
    bool forward = false;
    guarded(u"history arrows"_s, [&] {
        back = m_history.histTarget(-1).has_value();
        forward = m_history.histTarget(1).has_value();
    });
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    QColor dim = colours.onSurface;
    dim.setAlphaF(0.38f);
    const QColor on = colours.onSurfaceVariant;
    m_back->setIcon(readerIcon(ReaderIcon::Back, back ? on : dim));
    m_back->setProperty("hasTarget", back);
    if (m_list)
        m_list->setIcon(shellIcon(ShellIcon::History, on));
    m_forward->setIcon(readerIcon(ReaderIcon::Forward, forward ? on : dim));
    m_forward->setEnabled(forward);
}

} // namespace qf
