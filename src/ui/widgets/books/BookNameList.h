#pragma once
// The book names of one edition in two columns: Old Testament books (1 to 39) on the left and
// New Testament books (40 to 66) on the right, each under its heading, in a scroll view with the
// key "book-list". Each row carries "book-name-" + book; an empty list shows "book-list-none".

#include <functional>

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QString>

namespace qf {

class BookNameList : public QScrollArea
{
    Q_OBJECT
public:
    struct Options
    {
        QHash<int, QString> names; // the edition's book names; a book without one shows its number
        QList<int> books;          // the books to show, in order
        int current = 0;           // the book to mark
        QString otHeading;
        QString ntHeading;
        QString emptyText;
        std::function<void(int book)> onPick;
    };

    explicit BookNameList(Options options, QWidget* parent = nullptr);

    // The row of a book, or null when it is not listed.
    QWidget* rowOf(int book) const;

private:
    QWidget* column(const QString& heading, const QList<int>& books, QWidget* parent);

    Options m_options;
    QHash<int, QWidget*> m_rows;
};

} // namespace qf
