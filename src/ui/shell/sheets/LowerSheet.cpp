/*
 * Shows content in a sheet at the bottom of the window, either as a child widget laid over the
 * registered host or as a dialog of its own. One process-wide slot holds the open frame sheet;
 * opening, closing and destroying a sheet go through setOpen(), which announces the change later.
 * A frame sheet listens to the view and the reading and closes itself through the same slot, so a
 * sheet that has lost the slot can no longer close its successor. Modal sheets never enter the
 * slot.
 */
#include "ui/shell/sheets/LowerSheet.h"

#include <algorithm>
#include <optional>

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "state/reading/Reading.h"
#include "state/reading/WordSelection.h"
#include "state/view/ViewState.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/Theme.h"
#include "ui/shell/sheets/SheetHandle.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr double kTallStart = 0.55;
constexpr double kTallLeast = 0.3;
constexpr double kTallMost = 0.92;
constexpr int kHandleHeight = SheetHandle::kHeight;

// A QPointer, so it turns null by itself when the host is destroyed, and later sheets then open
// modally.
QPointer<QWidget>& sheetHost()
{
    static QPointer<QWidget> host;
    return host;
}

QPointer<QWidget>& openSheet()
{
    static QPointer<QWidget> open;
    return open;
}

bool& shownFlag()
{
    static bool shown = false;
    return shown;
}

// The slot changes at once but the flag and signal wait for the event loop. When one sheet
// replaces another in a single call, both queued tasks find the slot filled and nothing is
// announced, so listeners see no flicker.
void setOpen(QWidget* sheet)
{
    openSheet() = sheet;
    QTimer::singleShot(0, &LowerSheetSignals::instance(), [] {
        const bool shown = !openSheet().isNull();
        if (shown != shownFlag()) {
            shownFlag() = shown;
            Q_EMIT LowerSheetSignals::instance().shownChanged(shown);
        }
    });
}

// A frame sheet: lies over the bottom of the host and follows its size.
class FrameSheet : public QWidget
{
public:
    FrameSheet(QWidget* host, const ViewState& view, const Reading& reading, const SheetContent& content, bool follow,
               bool tall)
        : QWidget(host), m_view(view), m_reading(reading), m_tall(tall), m_tab(view.tab())
    {
        setObjectName(u"lower-sheet"_s);
        // Remembers the word selected at opening, which check() compares with the current one.
        if (follow)
            m_followed = reading.selectedWord();
        m_follows = follow;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* handle = new SheetHandle(u"sheet-handle"_s, this);
        handle->dragged = [this](double dy) { dragBy(dy); };
        layout->addWidget(handle);
        QPointer<FrameSheet> self(this);
        // The content may keep this close function longer than the sheet lives, hence the guarded
        // pointer. The slot is filled after the constructor returns, so calling it while the
        // content is being built does nothing.
        QWidget* body = content(this, [self] {
            if (self && openSheet() == self)
                closeLowerSheet();
        });
        if (body)
            layout->addWidget(body, 1);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, [self] {
            if (self && openSheet() == self)
                closeLowerSheet();
        });
        connect(&view, &ViewState::tabChanged, this, [this] { check(); });
        // An arrival leaves no state here to compare with, unlike the tab or the word, so it is
        // recorded before the check.
        connect(&reading, &Reading::arrived, this, [this] {
            m_jumped = true;
            check();
        });
        connect(&reading, &Reading::wordChanged, this, [this] { check(); });
        host->installEventFilter(this);
        m_fraction = tall ? kTallStart : 0;
        place();
        show();
        raise();
    }

    ~FrameSheet() override
    {
        // Covers a sheet destroyed along with its host. After closeLowerSheet() the slot is
        // already empty or holds a newer sheet, which must stay.
        if (openSheet() == this)
            setOpen(nullptr);
    }

    double fraction() const { return m_fraction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        // Content that grows or shrinks (a list losing a row) resizes the sheet with it.
        if (event->type() == QEvent::LayoutRequest && !m_tall && parentWidget())
            place();
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& colors = colorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The shape reaches one radius below the widget, so the bottom corners are cut off and
        // only the top ones look round.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius::sheet), radius::sheet, radius::sheet);
        painter.fillPath(path, colors.surfaceContainer);
        painter.setPen(colors.outlineVariant);
        painter.drawPath(path);
    }

private:
    // A tab change, a jump of the reader or another selected word closes the sheet.
    void check()
    {
        // A closed sheet stays connected until its deferred deletion, and must not close the one
        // that took its place.
        if (openSheet() != this)
            return;
        const bool moved = m_view.tab() != m_tab || m_jumped;
        const bool lost = m_follows && m_reading.selectedWord() != m_followed;
        if (moved || lost)
            closeLowerSheet();
    }

    void dragBy(double dy)
    {
        if (!m_tall || !parentWidget() || parentWidget()->height() <= 0)
            return;
        // Moving down is positive and lowers the sheet. In a host 1000 high, dragging up 100 from
        // 0.55 gives 0.65; dragging up 500 stops at 0.92.
        m_fraction = std::clamp(m_fraction - dy / parentWidget()->height(), kTallLeast, kTallMost);
        place();
    }

    // Fits the sheet to the host's width and bottom edge. A tall sheet takes its fraction of the
    // height; another takes its content's height within limits. In a host 800 high, content
    // wanting 900 gets 736, and content wanting 30 gets 48, twice the handle's height.
    void place()
    {
        QWidget* host = parentWidget();
        const int most = int(host->height() * kTallMost);
        int height = 0;
        if (m_tall) {
            height = int(host->height() * m_fraction);
        } else {
            const int wanted =
                layout()->hasHeightForWidth() ? layout()->heightForWidth(host->width()) : layout()->sizeHint().height();
            height = std::min(wanted, most);
        }
        height = std::max(height, std::min(kHandleHeight * 2, host->height()));
        setGeometry(0, host->height() - height, host->width(), height);
    }

    const ViewState& m_view;
    const Reading& m_reading;
    bool m_tall;
    bool m_follows = false;
    std::optional<WordSelection> m_followed;
    Tab m_tab;
    bool m_jumped = false; // the reader arrived somewhere since the sheet opened
    double m_fraction = 0;
};

// Finds the nearest dialog from the context upwards, the context included; null when there is
// none.
QDialog* dialogOf(QWidget* context)
{
    for (QWidget* w = context; w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<QDialog*>(w))
            return dialog;
    return nullptr;
}

void showModalSheet(QWidget* context, const SheetContent& content, bool tall)
{
    // Over the dialog it was opened from, else under the application scope.
    QWidget* over = dialogOf(context) ? context->window() : overlayHost(context);
    auto* dialog = new QDialog(over);
    dialog->setObjectName(u"lower-sheet-modal"_s);
    dialog->setAttribute(Qt::WA_WindowPropagation);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SheetHandle(u"sheet-handle"_s, dialog));
    QPointer<QDialog> self(dialog);
    if (QWidget* body = content(dialog, [self] {
            if (self)
                self->close();
        }))
        layout->addWidget(body, 1);
    if (over) {
        const int height = tall ? int(over->height() * kTallStart) : dialog->sizeHint().height();
        dialog->resize(over->width(), std::min(height, int(over->height() * kTallMost)));
        // The dialog is a window of its own, so the bottom left corner has to be converted to
        // screen coordinates.
        dialog->move(over->mapToGlobal(QPoint(0, over->height() - dialog->height())));
    }
    dialog->open();
}

} // namespace

LowerSheetSignals& LowerSheetSignals::instance()
{
    static LowerSheetSignals signalsObject;
    return signalsObject;
}

void setLowerSheetHost(QWidget* host)
{
    sheetHost() = host;
}

QWidget* lowerSheetHost()
{
    return sheetHost();
}

void showLowerSheet(QWidget* context, const ViewState& view, const Reading& reading, SheetContent content, bool follow,
                    bool tall)
{
    QWidget* host = sheetHost();
    if (dialogOf(context) || !host) {
        showModalSheet(context, content, tall);
        return;
    }
    // The old sheet must go first: filling the slot over it would leave it visible with no way to
    // close it.
    closeLowerSheet();
    setOpen(new FrameSheet(host, view, reading, content, follow, tall));
}

bool closeLowerSheet()
{
    QPointer<QWidget> sheet = openSheet();
    if (!sheet)
        return false;
    // The slot is emptied before hiding, so a nested call finds nothing to close. Deletion is
    // deferred because the request may come from the sheet's own content or shortcut.
    setOpen(nullptr);
    sheet->hide();
    sheet->deleteLater();
    return true;
}

bool lowerSheetShown()
{
    // Reads the announced flag rather than the slot, so the answer agrees with the last
    // shownChanged.
    return shownFlag();
}

} // namespace qf
