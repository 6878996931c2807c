/*
 * Builds the labels and scroll areas that the information pages are made of, and shows a finished
 * page. A page goes on the page stack above the caller if there is one, else it becomes a window
 * that deletes itself when closed.
 */
#include "ui/info/InfoPage.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>

#include "ui/shell/OverlayHost.h"
#include "ui/shell/PageStack.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

double sizeFactor(InfoStyle style)
{
    switch (style) {
    case InfoStyle::Title:
        return 1.45;
    case InfoStyle::TitleSmall:
        return 1.1;
    case InfoStyle::BodyLarge:
        return 1.1;
    case InfoStyle::BodyMedium:
        return 1.0;
    }
    return 1.0;
}

} // namespace

QLabel* infoLabel(const QString& text, InfoStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Left to itself, QLabel guesses the format and could read a text with tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    QFont font = label->font();
    const bool heading = style == InfoStyle::Title || style == InfoStyle::TitleSmall;
    font.setWeight(heading ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    followParentFont(label, sizeFactor(style));
    if (heading)
        label->setAccessibleDescription(u"heading"_s);
    return label;
}

QScrollArea* infoScroll(QWidget* content, const QString& key, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(key);
    // The content follows the viewport's width, so its labels wrap; with the horizontal bar off,
    // content that is too wide would have no bar to reach it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    return scroll;
}

void pushInfoPage(QWidget* context, QWidget* page)
{
    if (PageStack* stack = context ? PageStack::of(context) : nullptr) {
        stack->push(page);
        return;
    }
    QWidget* over = overlayHost(context);
    page->setParent(over, Qt::Window);
    // Lets the page, though a window, still take font and palette from its parent.
    page->setAttribute(Qt::WA_WindowPropagation);
    page->setAttribute(Qt::WA_DeleteOnClose);
    // Without a host window the page has no parent and keeps its own size.
    if (over)
        page->resize(over->size());
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), page);
    QObject::connect(close, &QShortcut::activated, page, &QWidget::close);
    page->show();
}

} // namespace qf
