/*
 * Breaks a locale name into language, script and region, and uses those parts to decide whether
 * the Traditional Chinese labels apply and to hand out the labels object. The public functions
 * share one parser, so differing spellings of a locale meet in the same form. load() does not
 * check for support itself: it fills the same Traditional Chinese labels for whatever name it is
 * given, so isSupported() has to be asked first.
 */
#include "ui/shell/text/ZhLabels.h"

#include <map>
#include <memory>

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

struct Parts
{
    QString language;
    QString script;
    QString region;
};

// "zh-hant-tw" splits into "zh", "hant" and "tw" and gives zh, Hant and TW. A piece counts as the
// script only when it has four letters and comes before the region. Once the region is set, later
// pieces are dropped.
Parts partsOf(const QString& name)
{
    static const QHash<QString, QString> languages = {
        {u"iw"_s, u"he"_s}, {u"in"_s, u"id"_s}, {u"ji"_s, u"yi"_s}, {u"jw"_s, u"jv"_s}, {u"mo"_s, u"ro"_s}};
    static const QHash<QString, QString> regions = {{u"BU"_s, u"MM"_s}, {u"DD"_s, u"DE"_s}, {u"FX"_s, u"FR"_s},
                                                    {u"TP"_s, u"TL"_s}, {u"YD"_s, u"YE"_s}, {u"ZR"_s, u"CD"_s}};
    Parts parts;
    const QStringList pieces = QString(name).replace(u'-', u'_').split(u'_', Qt::SkipEmptyParts);
    // An empty name, or one made of separators only, gives three empty parts.
    if (pieces.isEmpty())
        return parts;
    parts.language = languages.value(pieces[0].toLower(), pieces[0].toLower());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        if (piece.size() == 4 && parts.script.isEmpty() && parts.region.isEmpty())
            parts.script = piece.left(1).toUpper() + piece.mid(1).toLower();
        else if (parts.region.isEmpty())
            parts.region = regions.value(piece.toUpper(), piece.toUpper());
    }
    return parts;
}

} // namespace

QString ZhLabels::canonical(const QString& localeName)
{
    const Parts parts = partsOf(localeName);
    QStringList out{parts.language};
    if (!parts.script.isEmpty())
        out << parts.script;
    if (!parts.region.isEmpty())
        out << parts.region;
    return out.join(u'_');
}

bool ZhLabels::isSupported(const QString& localeName)
{
    const Parts parts = partsOf(localeName);
    // "zh_TW" fails too: the script has to be written out and is not derived from the region.
    return parts.language == u"zh"_s && parts.script == u"Hant"_s && parts.region.isEmpty();
}

const ZhLabels::Labels& ZhLabels::load(const QString& localeName)
{
    // Process-wide and never emptied: one labels object per locale.
    static std::map<QString, std::unique_ptr<Labels>> loaded;
    const QString name = canonical(localeName);
    // The first request for a name inserts a null pointer here, which the block below fills. The
    // labels live on the heap, so the returned reference stays valid as the map grows.
    std::unique_ptr<Labels>& labels = loaded[name];
    if (!labels) {
        labels = std::make_unique<Labels>();
        // Qt knows this locale's dates and numbers under its own name.
        const QLocale locale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::AnyTerritory);
        labels->dateLocale = locale;
        labels->numberLocale = locale;
        // Owned by the application, which outlives every label user.
        labels->translator = new QTranslator(QCoreApplication::instance());
        // Without the toolkit's translation files on this machine the labels stay English.
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The second file name is tried only when the first fails to load. If both fail, the
        // translator stays in place and its object name marks the state.
        if (!labels->translator->load(u"qtbase_zh_TW"_s, folder) && !labels->translator->load(u"qt_zh_TW"_s, folder))
            labels->translator->setObjectName(u"zh-labels-missing"_s);
    }
    return *labels;
}

} // namespace qf
