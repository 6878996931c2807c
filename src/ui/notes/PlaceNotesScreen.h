#pragma once
// The notes of the chapter on screen, pushed as a page from the reader: three tabs with the notes
// panel of the chapter, the notes panel of the book, and the chapter's verses that have comments.

#include <QString>
#include <QWidget>

class QTabWidget;

namespace qf {

struct NoteSources;

class PlaceNotesScreen : public QWidget
{
    Q_OBJECT

public:
    // `book` and `chapter` in the edition's own numbering.
    PlaceNotesScreen(const NoteSources& sources, const QString& lang, int book, int chapter, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

private:
    QTabWidget* m_tabs;
};

} // namespace qf
