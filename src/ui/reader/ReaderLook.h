#pragma once
// What every row of the reading list shares for one layout pass: the fonts and colours, whether the
// languages stand side by side, which editions show and the selected verse. The reading screen owns
// one and makes the rows anew whenever it changes.

#include <functional>
#include <optional>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

struct ReaderLook
{
    double fontSize = 18; // the Bible text size in pixels
    QFont bible;          // at fontSize
    QFont label;          // the small label style of headings and the language line
    bool sideBySide = false;
    int languages = 1;     // the primary and every parallel code, open or not
    QString primary;       // language code
    QStringList parallels; // the open parallel codes in display order
    QHash<QString, bool> rtl;
    QHash<QString, QString> wordJoin; // text between words; empty for editions without spaces
    std::optional<Ref> current;       // the selected verse of the primary edition

    QColor text;
    QColor muted;   // section lines
    QColor outline; // headings, rules and version labels
    QColor accent;  // verse numbers
    QColor currentFill;

    // The primary edition's name of a book; an edition's version label for a book.
    std::function<QString(int book)> bookName;
    std::function<QString(const QString& lang, int book)> versionOf;
    // An edition's paragraph marks of a chapter by verse (empty when it has none).
    std::function<QMap<int, QList<ParaMark>>(const QString& lang, int book, int chapter)> parasOf;

    // The Bible text's line height: 1.55 × the font size.
    double lineHeight() const { return fontSize * 1.55; }
};

} // namespace qf
