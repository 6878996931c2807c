#include "state/search/SearchWidth.h"

#include <array>

namespace qf {

using namespace Qt::StringLiterals;

namespace {

constexpr std::array kWidths = {Width::all, Width::ot, Width::nt, Width::book, Width::picked, Width::chapter};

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
    switch (width) {
    case Width::all:
        return u"all"_s;
    case Width::ot:
        return u"ot"_s;
    case Width::nt:
        return u"nt"_s;
    case Width::book:
        return u"book"_s;
    case Width::picked:
        return u"picked"_s;
    case Width::chapter:
        return u"chapter"_s;
    }
    return u"all"_s;
}

std::optional<Width> widthFromName(const QString& name)
{
    for (const Width width : kWidths) {
        if (widthName(width) == name)
            return width;
    }
    return std::nullopt;
}

QMap<QString, QString> bibleChipLabels(const QStringList& codes)
{
    QStringList bare;
    bare.reserve(codes.size());
    for (const QString& code : codes)
        bare.append(bareForm(code));
    QMap<QString, QString> labels;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString label = bare[i].isEmpty() ? codes[i].toUpper() : bare[i];
        qsizetype length = std::min<qsizetype>(2, label.size());
        auto shared = [&](qsizetype n) {
            for (qsizetype j = 0; j < codes.size(); ++j) {
                if (codes[j] != codes[i] && bare[j].size() >= n && bare[j].left(n) == label.left(n))
                    return true;
            }
            return false;
        };
        while (length < label.size() && shared(length))
            ++length;
        labels.insert(codes[i], label.left(length));
    }
    return labels;
}

} // namespace qf
