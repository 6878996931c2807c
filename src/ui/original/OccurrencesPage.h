#pragma once
// The page of every verse where a Strong's number stands in one edition, opened from the word
// study; a row opens its verse in the reader. Rows are read when the page is made.

#include <QList>
#include <QString>
#include <QWidget>

#include "data/records/Records.h"

class QListWidget;

namespace qf {

class OccurrencesPage : public QWidget
{
    Q_OBJECT

public:
    // `anchorBook` 0 starts at the first row; else at the first row of that book or a later one
    // (the last row when there is none). Needs the application state above `parent`.
    OccurrencesPage(const QString& title, QString lang, QList<Unit> units, int anchorBook, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

private:
    void open(int row);

    QString m_lang;
    QList<Unit> m_units;
    QListWidget* m_list;
};

} // namespace qf
