#pragma once
// The bar above the reader's text: the history arrows, the place trail, the bookmark button, the
// search button (wide), the tools that fit and an overflow menu with the rest. It keeps no state
// of its own: refresh() remakes it from the facets whenever what it shows has changed.

#include <functional>
#include <optional>

#include <QFrame>
#include <QString>

#include "ui/reader/bookmarks/BookmarkActions.h"
#include "ui/reader/toolbar/ToolbarPlan.h"

class QHBoxLayout;
class QTimer;

namespace qf {

class Bookmarks;
class History;
class Openers;
class ViewState;
struct ArrowOptions;

// What the bar shows and what its tools reach: the place, the history, the bookmarks, the view,
// the editions, the settings it reads and the texts; the sheets and pages it opens go through
// `openers`, and `historyArrows` builds the history arrows at its start.
struct ReaderToolbarSources
{
    Reading& reading;
    History& history;
    Bookmarks& bookmarks;
    ViewState& view;
    const DatabaseKeeper& databases;
    const MirrorFields& fields;
    const StateServices& texts;
    Openers& openers;
    std::function<QWidget*(QWidget* parent, const ArrowOptions& options)> historyArrows;

    BookmarkSources forBookmarks() const { return {bookmarks, history, reading, databases, fields, texts}; }
};

class ReaderToolbar : public QFrame
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void(const QString& text, int seconds)> say;
        std::function<void()> anchorTap;     // a tap on the bookmark button
        std::function<void()> anchorSet;     // a press and hold on it
        std::function<bool()> listenOffered; // whether the King James reading can be heard
        std::function<void()> listen;        // the listen tool
    };

    // The reader refreshes it; a resize fits the bar it made to the new width.
    ReaderToolbar(ReaderToolbarSources sources, Hooks hooks, QWidget* parent = nullptr);

    // `restVerse`: the verse the reader rests on in the current chapter, if known.
    void refresh(std::optional<int> restVerse);
    const ToolbarFit& fit() const { return m_fit; }
    const QStringList& tools() const { return m_tools; }
    // Runs the action of the tool with that id (the bar's buttons and the menu's entries do).
    void runTool(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void remake(double trailWidth, std::optional<int> verse);
    QString toolLabel(const QString& id);
    QString toolTip(const QString& id);

    ReaderToolbarSources m_sources;
    Hooks m_hooks;
    QHBoxLayout* m_row;
    QTimer* m_hold;
    bool m_held = false;
    QString m_key;
    QStringList m_tools;
    ToolbarFit m_fit;
    std::optional<int> m_restVerse;
};

} // namespace qf
