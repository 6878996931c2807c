/*
 * Derives a text's direction and alignment from the chosen language and from whether the text
 * equals the English one, applies them to labels, and gives widgets a spoken name with its locale.
 */
#include "ui/firstrun/FirstRunLine.h"

#include <QLabel>

#include "state/packs/FirstRun.h"
#include "state/texts/FirstRunTexts.h"
#include "ui/shell/text/LangFonts.h"

using namespace Qt::StringLiterals;

namespace qf {

bool firstRunRightToLeft(const QString& code)
{
    return code == u"ar"_s || code == u"he"_s;
}

FirstRunLineLook firstRunLineLook(const QString& chosen, const QString& shown, const QString& english)
{
    const bool rtl = firstRunRightToLeft(chosen);
    // Equal text counts as the English fallback: with "ar" chosen it runs left to right against
    // the right edge, while an Arabic text runs right to left and its leading edge is the right
    // one.
    if (shown == english && chosen != u"en"_s)
        return {Qt::LeftToRight, rtl ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeading};
    return {rtl ? Qt::RightToLeft : Qt::LeftToRight, Qt::AlignLeading};
}

void setFirstRunLine(QLabel* label, const FirstRun& model, const QString& key,
                     const QList<QPair<QString, QString>>& args)
{
    const QString shown = model.text(key, args);
    // The English text takes the same arguments, or a filled-in name alone would make the two
    // differ.
    const FirstRunLineLook look = firstRunLineLook(model.chosen(), shown, firstRunText(u"en"_s, key, args));
    label->setText(shown);
    label->setLayoutDirection(look.direction);
    label->setAlignment(look.alignment | Qt::AlignTop);
}

QLocale firstRunLocaleOf(const QString& code)
{
    return localeOfLanguage(code);
}

void setSpoken(QWidget* widget, const QString& text, const QString& code)
{
    widget->setLocale(firstRunLocaleOf(code));
    widget->setAccessibleName(text);
}

} // namespace qf
