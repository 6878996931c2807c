#pragma once
// The toolkit's own labels (its button tooltips, text menus, dialog buttons, date pickers) in
// Traditional Chinese, for the interface locale "zh_Hant" exactly: a region, another script or
// another language is left to the standard labels.

#include <QLocale>
#include <QString>

class QTranslator;

namespace qf {

class ZhLabels
{
public:
    // Date patterns as skeletons, in the locale of `dateLocale`.
    struct Labels
    {
        QString localeName = QStringLiteral("zh_Hant");
        QLocale dateLocale;
        QLocale numberLocale;
        QString fullYear = QStringLiteral("y");
        QString compactDate = QStringLiteral("yMd");
        QString shortDate = QStringLiteral("yMMMd");
        QString mediumDate = QStringLiteral("MMMEd");
        QString longDate = QStringLiteral("yMMMMEEEEd");
        QString yearMonth = QStringLiteral("yMMMM");
        QString shortMonthDay = QStringLiteral("MMMd");
        // The toolkit's translations for the locale; empty when this machine carries none.
        QTranslator* translator = nullptr;
    };

    // "zh" (after replacing outdated language codes) with the script "Hant" and no region.
    static bool isSupported(const QString& localeName);
    // The labels of the locale, made on the first request and kept for the run (the same object
    // every time). Only for supported locales.
    static const Labels& load(const QString& localeName);
    // "zh-hant" and "zh_Hant" give "zh_Hant"; outdated codes are replaced ("iw" by "he").
    static QString canonical(const QString& localeName);
};

} // namespace qf
