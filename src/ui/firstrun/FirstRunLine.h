#pragma once
// How a first-run page text runs: in the page's direction, unless the chosen language has no own
// text for the key and the page shows the English one, which then runs left to right (set against
// the right edge on a right-to-left page).

#include <QLocale>
#include <QString>
#include <Qt>

class QLabel;

namespace qf {

class FirstRun;

// The languages whose first-run pages run right to left.
bool firstRunRightToLeft(const QString& code);

struct FirstRunLineLook
{
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Alignment alignment = Qt::AlignLeading;
    bool operator==(const FirstRunLineLook&) const = default;
};

// `shown` is the text in the chosen language, `english` the same key's English first-run text.
FirstRunLineLook firstRunLineLook(const QString& chosen, const QString& shown, const QString& english);

// Sets the label to the key's text in the model's language with its direction and alignment.
void setFirstRunLine(QLabel* label, const FirstRun& model, const QString& key,
                     const QList<QPair<QString, QString>>& args = {});

// The locale text in a language is spoken in ("zh" in the traditional script).
QLocale firstRunLocaleOf(const QString& code);

// Names a row for screen readers. The toolkit cannot tag a string with the language it is spoken
// in, so the widget carries the locale and the name is given as is.
void setSpoken(QWidget* widget, const QString& text, const QString& code);

} // namespace qf
