/*
 * Turns widths into their stored names and back, and cuts edition codes down to short labels that
 * tell them apart.
 */
#include "state/search/SearchWidth.h"

#include "platform/EnumTexts.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// One table serves both directions. Changing a text here makes widths saved under the old one
// unreadable.
constexpr EnumText<Width> kWidthNames[] = {{Width::All, u"all"},       {Width::Ot, u"ot"},
                                           {Width::Nt, u"nt"},         {Width::Book, u"book"},
                                           {Width::Picked, u"picked"}, {Width::Chapter, u"chapter"}};

// Keeps ASCII letters and digits only: "en-kjv" becomes "ENKJV".
QString bareForm(const QString& code)
{
    QString bare;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            bare += c;
    }
    return bare.toUpper();
}

} // namespace

QString widthName(Width width)
{
    return enumText(kWidthNames, width);
}

std::optional<Width> widthFromName(const QString& name)
{
    return enumFromText(kWidthNames, name);
}

QMap<QString, QString> bibleChipLabels(const QStringList& codes)
{
    QStringList bare;
    bare.reserve(codes.size());
    for (const QString& code : codes)
        bare.append(bareForm(code));
    QMap<QString, QString> labels;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // A code without any such character is labelled with the code itself.
        const QString label = bare[i].isEmpty() ? codes[i].toUpper() : bare[i];
        qsizetype length = std::min<qsizetype>(2, label.size());
        auto shared = [&](qsizetype n) {
            for (qsizetype j = 0; j < codes.size(); ++j) {
                if (codes[j] != codes[i] && bare[j].size() >= n && bare[j].left(n) == label.left(n))
                    return true;
            }
            return false;
        };
        // "kja" and "kjv" share "KJ" and grow to "KJA" and "KJV". "en" beside "eng" stays "EN",
        // having no more letters to add.
        while (length < label.size() && shared(length))
            ++length;
        labels.insert(codes[i], label.left(length));
    }
    return labels;
}

} // namespace qf
