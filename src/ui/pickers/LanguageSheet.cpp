/*
 * Shows the choice of reading languages and layout in a panel over the window, and hands each
 * choice straight to Reading or Settings. The sheet keeps no copy of the choices: rebuild() reads
 * them from the sources and makes all its widgets anew. The overlay around it listens for changes,
 * gathers them in zero-length timers, then rebuilds the sheet and places the panel by the sheet's
 * height. Closing the overlay destroys it, and that destruction is what reports the sheet as
 * closed.
 */
#include "ui/pickers/LanguageSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "data/user/MirrorFields.h"
#include "platform/Guarded.h"
#include "state/StateServices.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/view/ViewState.h"
#include "ui/pickers/ChipWrap.h"
#include "ui/pickers/LanguageChip.h"
#include "ui/pickers/PickerIcons.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/controls/SheetFocus.h"
#include "ui/widgets/fit/FitSegments.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Used both as the handle's fixed height and in the height sum of place(), so the two agree.
constexpr int kHandle = 24;

// The sheet over the window: a scrim that closes it when pressed, and the sheet at the bottom,
// as tall as its content up to the whole window, with a handle to drag it down and away.
class SheetOverlay : public QWidget
{
public:
    SheetOverlay(QWidget* host, const LanguageSheetSources& sources) : QWidget(host)
    {
        setObjectName(u"language-sheet-overlay"_s);
        // close() leads to destruction, and showLanguageSheet() hangs its closing work on the
        // destroyed signal. Without this attribute that work would wait until the host itself
        // went.
        setAttribute(Qt::WA_DeleteOnClose);
        m_panel = new QWidget(this);
        m_panel->setObjectName(u"language-sheet-panel"_s);
        m_panel->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(m_panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_handle = new QWidget(m_panel);
        m_handle->setObjectName(u"sheet-handle"_s);
        m_handle->setFixedHeight(kHandle);
        m_handle->setCursor(Qt::SizeVerCursor);
        m_handle->installEventFilter(this);
        column->addWidget(m_handle);
        m_scroll = new QScrollArea(m_panel);
        // Tab goes to the choices; the area scrolls to the one that has the focus.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        // The sheet keeps this callback as a plain function, so it holds a guarded pointer that
        // turns null when the overlay is destroyed.
        QPointer<SheetOverlay> self(this);
        m_sheet = new LanguageSheet(sources, [self] {
            if (self)
                self->close();
        });
        m_scroll->setWidget(m_sheet);
        // The fitted choices settle their form after a layout pass: the sheet follows their height.
        m_sheet->installEventFilter(this);
        column->addWidget(m_scroll, 1);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &QWidget::close);
        // What the sheet shows: the editions there are, the ones chosen, their names, the layout and
        // the theme.
        const auto shownChanged = [this] { m_rebuild.start(); };
        connect(&sources.reading, &Reading::languagesChanged, this, shownChanged);
        connect(&sources.packs, &Packs::packsChanged, this, shownChanged);
        connect(&sources.settings, &Settings::settingChanged, this, [shownChanged](Setting key) {
            if (key == Setting::Layout || key == Setting::Theme || key == Setting::LangNames)
                shownChanged();
        });
        // Both timers are single-shot with no delay: several signals in one turn of the event loop
        // end in one run. The work also starts only after the handler that caused it has returned,
        // so a chip isn't replaced in the middle of its own click.
        m_replace.setSingleShot(true);
        m_replace.setInterval(0);
        connect(&m_replace, &QTimer::timeout, this, [this] { place(); });
        m_rebuild.setSingleShot(true);
        m_rebuild.setInterval(0);
        connect(&m_rebuild, &QTimer::timeout, this, [this] {
            // The new content may need another height, so placing follows the rebuild.
            m_sheet->rebuild();
            place();
        });
        // The overlay isn't in a layout of the host, so it watches the host's resizes to keep
        // covering it.
        host->installEventFilter(this);
        place();
        show();
        raise();
        SheetFocus::enter(this, m_sheet->chosenChip());
    }

    ~SheetOverlay() override { m_focus.leave(this); }

    LanguageSheet* sheet() const { return m_sheet; }

protected:
    // Tab and Shift+Tab are handed to SheetFocus instead of Qt's own walk through the window's
    // focus chain.
    bool focusNextPrevChild(bool next) override { return SheetFocus::step(this, next); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Placing is put off to the timer, as it changes geometry itself and would otherwise run
        // inside the event that asked for it.
        if ((watched == parentWidget() && event->type() == QEvent::Resize) ||
            (watched == m_sheet && event->type() == QEvent::LayoutRequest))
            m_replace.start();
        // m_dragFrom holds the global y of the press, and -1 means no drag is going on. The panel
        // stays where it is during the drag; only the distance counts, at release. With a panel
        // 600 high, a press at y 300 and a last move to 550 give 250, which is over 200 and closes
        // it.
        if (watched == m_handle) {
            if (event->type() == QEvent::MouseButtonPress)
                m_dragFrom = static_cast<QMouseEvent*>(event)->globalPosition().y();
            else if (event->type() == QEvent::MouseMove && m_dragFrom >= 0)
                m_dragged = static_cast<QMouseEvent*>(event)->globalPosition().y() - m_dragFrom;
            else if (event->type() == QEvent::MouseButtonRelease && m_dragFrom >= 0) {
                m_dragFrom = -1;
                // Dragged down by a third of its height: away.
                if (m_dragged > m_panel->height() / 3.0)
                    close();
                // Still valid after close(), which only schedules the deletion. The reset keeps a
                // later press without a move from reusing the old distance.
                m_dragged = 0;
            } else if (event->type() == QEvent::Paint) {
                QPainter painter(m_handle);
                painter.setRenderHint(QPainter::Antialiasing);
                QPainterPath grip;
                grip.addRoundedRect(QRectF(m_handle->width() / 2.0 - 16, 10, 32, 4), 2, 2);
                painter.fillPath(grip, colorsOf(this).onSurfaceVariant);
                // The grip is painted here in place of the plain widget's own paint event. The
                // mouse events above are only observed and go on to the handle.
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A press that the panel's widgets leave unhandled travels up to the overlay too, so the
        // position is tested before closing.
        if (!m_panel->geometry().contains(event->position().toPoint()))
            close();
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& colors = colorsOf(this);
        QPainter painter(this);
        painter.fillRect(rect(), colors.scrim);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF panel = QRectF(m_panel->geometry());
        // The shape runs past the panel's bottom by one radius. The panel sits on the window's
        // bottom edge, so the lower rounded corners are clipped away and only the upper ones show.
        path.addRoundedRect(panel.adjusted(0, 0, 0, radius::sheet), radius::sheet, radius::sheet);
        painter.fillPath(path, colors.surfaceContainer);
    }

private:
    // Centres the panel at the bottom, at most 720 wide and no taller than the host. In a host of
    // 1000 by 800, content that needs 500 with the handle gives x 140, y 300 and height 500;
    // content that needs 1000 gets y 0 and height 800, and the scroll area takes up the rest.
    void place()
    {
        QWidget* host = parentWidget();
        setGeometry(host->rect());
        const int width = std::min(host->width(), 720);
        const int wanted = kHandle + m_sheet->heightForWidth(width);
        const int height = std::min(wanted, host->height());
        m_panel->setGeometry((host->width() - width) / 2, host->height() - height, width, height);
        // The panel's background is painted by the overlay, so moving the panel calls for
        // repainting the overlay.
        update();
    }

    SheetFocus m_focus;
    QWidget* m_panel;
    QWidget* m_handle;
    QScrollArea* m_scroll;
    LanguageSheet* m_sheet;
    QTimer m_rebuild;
    QTimer m_replace;
    double m_dragFrom = -1;
    double m_dragged = 0;
};

} // namespace

// Keeps languageSheetOpened() and languageSheetClosed() in pairs. The first is called before the
// overlay is built; if building throws, the catch makes the matching call and passes the exception
// on. Otherwise it is made when the overlay is destroyed, whether Esc, the scrim, the handle or
// the library button closed it, and the caller's callback follows.
void showLanguageSheet(QWidget* context, const LanguageSheetSources& sources, std::function<void()> closed)
{
    Reading& reading = sources.reading;
    reading.languageSheetOpened();
    SheetOverlay* overlay = nullptr;
    try {
        overlay = new SheetOverlay(overlayHost(context), sources);
    } catch (...) {
        reading.languageSheetClosed();
        throw;
    }
    QPointer<Reading> watched(&reading);
    QObject::connect(overlay, &QObject::destroyed, &reading, [watched, closed = std::move(closed)] {
        if (watched)
            watched->languageSheetClosed();
        if (closed)
            closed();
    });
}

LanguageSheet::LanguageSheet(const LanguageSheetSources& sources, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_sources(sources), m_close(std::move(close))
{
    setObjectName(u"language-sheet"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Looks the text up by key and enlarges the label's own font in the ratio 14 to 13, so headings
// follow the application's font size.
QWidget* LanguageSheet::heading(const QString& key, QWidget* parent) const
{
    auto* label = new QLabel(m_sources.texts.t(key), parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 14.0 / 13.0);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

void LanguageSheet::rebuild()
{
    // Built afresh into a new column; the old one (it may hold the pressed chip) goes afterwards.
    // The keyboard stays on the choice it was on.
    QWidget* focused = QApplication::focusWidget();
    // Read before the old column is hidden, because hiding a widget takes the focus away from it.
    const bool hadFocus = m_content && focused && m_content->isAncestorOf(focused);
    const QString focusedName = hadFocus ? focused->objectName() : QString();
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deletion waits for the event loop, so the old column must be out of the layout and out
        // of sight until then.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    const ThemeColors& colors = colorsOf(this);
    const QStringList readable = m_sources.databases.readableLangs();
    const EditionLabels& labels = m_sources.labels;
    const QString primary = m_sources.fields.primary;
    const QStringList parallel = m_sources.fields.parallel;

    column->addWidget(heading(u"app.reading_language"_s, m_content));
    column->addSpacing(6);
    auto* primaries = new QWidget(m_content);
    primaries->setObjectName(u"primary-chips"_s);
    auto* primaryWrap = new ChipWrap(8, primaries);
    for (const QString& code : readable) {
        const QString label = code.toUpper() + u" · "_s + labels.langLabel(code) + u" · "_s + labels.langVersion(code);
        auto* chip = new LanguageChip(label, code == primary, std::nullopt, primaries);
        chip->setObjectName(u"lang-chip-"_s + code);
        connect(chip, &QAbstractButton::clicked, this,
                [this, code] { guarded(u"language sheet"_s, [&] { m_sources.reading.choosePrimary(code); }); });
        primaryWrap->addWidget(chip);
    }
    column->addWidget(primaries);

    column->addSpacing(16);
    column->addWidget(heading(u"app.parallel_languages"_s, m_content));
    column->addSpacing(6);
    auto* parallels = new QWidget(m_content);
    parallels->setObjectName(u"parallel-chips"_s);
    auto* parallelWrap = new ChipWrap(8, parallels);
    for (const QString& code : readable) {
        // The primary edition can't be its own parallel, so it gets no chip here.
        if (code == primary)
            continue;
        const qsizetype at = parallel.indexOf(code);
        const QString label = labels.langLabel(code) + u" · "_s + labels.langVersion(code);
        // The first parallel, at index 0, shows 2, and the next shows 3, with 1 left for the
        // primary. An edition that isn't chosen has index -1 and gets no number.
        auto* chip =
            new LanguageChip(label, at >= 0, at >= 0 ? std::optional<int>(int(at) + 2) : std::nullopt, parallels);
        chip->setObjectName(u"parallel-chip-"_s + code);
        connect(chip, &QAbstractButton::clicked, this,
                [this, code] { guarded(u"language sheet"_s, [&] { m_sources.reading.chooseParallel(code); }); });
        parallelWrap->addWidget(chip);
    }
    column->addWidget(parallels);

    column->addSpacing(16);
    column->addWidget(heading(u"app.layout"_s, m_content));
    column->addSpacing(6);
    // Without a parallel edition there is nothing to lay side by side: the hint appears, the
    // callback below stays empty and the layout choice is disabled.
    if (parallel.isEmpty()) {
        auto* hint = new QLabel(m_sources.texts.t(u"app.layout_hint"_s), m_content);
        hint->setObjectName(u"layout-hint"_s);
        hint->setTextFormat(Qt::PlainText);
        hint->setWordWrap(true);
        QFont small = hint->font();
        small.setPointSizeF(small.pointSizeF() * 12.0 / 13.0);
        hint->setFont(small);
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, colors.outline);
        hint->setPalette(palette);
        column->addWidget(hint);
        column->addSpacing(6);
    }
    const QList<Choice> choices{{u"auto"_s, m_sources.texts.t(u"app.layout_auto"_s)},
                                {u"columns"_s, m_sources.texts.t(u"app.layout_columns"_s)},
                                {u"stacked"_s, m_sources.texts.t(u"app.layout_stacked"_s)}};
    std::function<void(const QVariant&)> onLayout;
    if (!parallel.isEmpty())
        onLayout = [this](const QVariant& value) {
            guarded(u"language sheet"_s, [&] { m_sources.settings.setLayout(readLayout(value.toString())); });
        };
    auto* layoutChoice = new FitSegments(choices, layoutText(m_sources.fields.layout), std::move(onLayout), m_content);
    layoutChoice->setObjectName(u"layout-choice"_s);
    layoutChoice->setEnabled(!parallel.isEmpty());
    column->addWidget(layoutChoice);

    column->addSpacing(8);
    auto* library = new QPushButton(pickerIcon(PickerIcon::Download, colors.primary),
                                    m_sources.texts.t(u"app.library"_s), m_content);
    library->setObjectName(u"language-library"_s);
    library->setFlat(true);
    library->setCursor(Qt::PointingHandCursor);
    // Closes first, so that the library doesn't open beneath the sheet. The overlay's close() only
    // schedules deletion, so this object and its sources can still be used on the next line.
    connect(library, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close();
        m_sources.view.openLibrary();
    });
    column->addWidget(library, 0, Qt::AlignLeading);
    layout()->addWidget(m_content);
    // sizeHint() answers from m_content, which has just been replaced, so the parent must ask
    // again.
    updateGeometry();
    if (hadFocus) {
        // Object names carry the language code and stay the same across rebuilds, so the new
        // widget is found by the old one's name. The search covers only the new column, as the old
        // one may still exist with the same names. When the choice is gone or disabled, for
        // example a parallel chip whose edition became the primary, the focus goes to the
        // primary's chip.
        QWidget* again = focusedName.isEmpty() ? nullptr : m_content->findChild<QWidget*>(focusedName);
        if (!again || !again->isEnabled())
            again = chosenChip();
        if (again)
            again->setFocus(Qt::OtherFocusReason);
    }
}

// Null when the primary edition isn't among the readable ones, since no chip was made for it.
QWidget* LanguageSheet::chosenChip() const
{
    return m_content ? m_content->findChild<QWidget*>(u"lang-chip-"_s + m_sources.fields.primary) : nullptr;
}

int LanguageSheet::heightForWidth(int width) const
{
    // Chips wrap, so the height depends on the width. The content's layout can be asked directly
    // because the sheet's own layout adds no margins.
    return m_content && m_content->layout() ? m_content->layout()->totalHeightForWidth(width) : 0;
}

QSize LanguageSheet::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize();
}

} // namespace qf
