#pragma once
// Stands in for the Library page until its screen is built: the first run's waiting line, a plain
// line that the rest of the Library is not built yet, and the sections other parts place in it
// (the space on this device, recorded readings), one under the other in a scrolling column.

#include <QWidget>

class QVBoxLayout;

namespace qf {

class AppState;
class StorageSection;

class LibraryStandIn : public QWidget
{
    Q_OBJECT

public:
    // `state` must outlive the page.
    explicit LibraryStandIn(AppState& state, QWidget* parent = nullptr);

    // Places a section under the ones already there; the page takes ownership.
    void addSection(QWidget* section);
    StorageSection* storage() const { return m_storage; }

private:
    QVBoxLayout* m_sections;
    StorageSection* m_storage;
};

} // namespace qf
