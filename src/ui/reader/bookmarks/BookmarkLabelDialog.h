#pragma once
// The dialog that asks for a bookmark's label, for saving a spot and for renaming a bookmark.

#include <functional>

#include <QString>

class QWidget;

namespace qf {

class StateServices;

struct BookmarkLabelAsk
{
    QString title;     // shown above the field
    QString label;     // the field's text, selected, at the start
    QString name;      // the dialog's object name; its buttons add "-cancel" and "-save"
    QString fieldName; // the field's object name
    bool saveOnReturn = false;
};

// Opens the dialog over `parent`; Save hands the field's trimmed text to `saved`. Cancelling does
// nothing.
void askBookmarkLabel(QWidget* parent, const StateServices& texts, const BookmarkLabelAsk& ask,
                      std::function<void(const QString&)> saved);

} // namespace qf
