#pragma once
// What the information pages share: plain-text labels in the page's text styles, the scrolling
// column held to a width, and pushing a page where the caller stands.

#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace qf {

enum class InfoStyle
{
    Title,      // the large title of a section heading
    TitleSmall, // a release heading
    BodyLarge,
    BodyMedium,
};

// A wrapped plain-text label in the style; headings are bold and named so for screen readers.
QLabel* infoLabel(const QString& text, InfoStyle style, QWidget* parent);
// A scroll area (frameless, vertical scroll bar as needed) around `content`, which it owns.
QScrollArea* infoScroll(QWidget* content, const QString& key, QWidget* parent);
// Pushes the page on the context's page stack; with none above it (a screen shown on its own, or
// the first-run pages) the page opens as a window of its own over the context's window, closed
// by Esc. Takes ownership of `page`.
void pushInfoPage(QWidget* context, QWidget* page);

} // namespace qf
