#pragma once
// How much of the Bible a search covers, and the short chip labels of the editions searched. The
// setting "search_width" and history scope keys store a width by its name.

#include <optional>

#include <QMap>
#include <QString>
#include <QStringList>

namespace qf {

enum class Width
{
    All,
    Ot,
    Nt,
    Book,
    Picked,
    Chapter,
};

QString widthName(Width width);
// Nothing for a text that names no width.
std::optional<Width> widthFromName(const QString& name);

// Code -> its shortest label of two or more letters (upper case, letters and digits only) that no
// other code of the list shares a start with, as far as the label reaches.
QMap<QString, QString> bibleChipLabels(const QStringList& codes);

} // namespace qf
