#pragma once
// The reading list as a screen reader sees it: every laid-out verse or paragraph is one labelled
// text container with its whole text, in list order, though the list paints them without widgets.

#include <QAccessibleWidget>
#include <QHash>
#include <QString>

namespace qf {

class PositionedList;

class VerseListAccessible : public QAccessibleWidget
{
public:
    explicit VerseListAccessible(PositionedList* list);
    ~VerseListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Makes every PositionedList answer with this interface; once per process.
    static void install();

private:
    QStringList shownKeys() const;

    mutable QHash<QString, QAccessible::Id> m_children;
};

} // namespace qf
