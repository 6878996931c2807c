#pragma once
// The folding panel of search options: one labelled line of toggle chips per option group, the
// Bible chips in a grid of equal cells. It only shows the lines it is given and reports which chip
// was pressed; the screen applies the change. Lines with the same chips are updated in place.

#include <QList>
#include <QScrollArea>

#include "ui/search/SearchOptions.h"

class QVBoxLayout;

namespace qf {

class SearchOptionsPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit SearchOptionsPanel(QWidget* parent = nullptr);

    void setLines(const QList<OptionLine>& lines);
    const QList<OptionLine>& lines() const { return m_lines; }

Q_SIGNALS:
    void chipPressed(const QString& key);

private:
    void build();

    QList<OptionLine> m_lines;
    QWidget* m_body;
};

} // namespace qf
