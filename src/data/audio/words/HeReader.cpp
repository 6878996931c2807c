#include "data/audio/words/HeReader.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// These tables follow the recordings on the audio site. Until the ones made from the recordings
// are carried, this build holds the entries whose figures are known: both tables must agree (every
// number a range covers has exactly one count). A count is forms * 2, plus 1 when the dictionary
// form is recorded.
constexpr std::array<std::pair<int, int>, 2> kReaderRanges{{{1, 3}, {8, 8}}};
constexpr std::array<std::pair<int, int>, 4> kFormCounts{{{1, 189}, {2, 10}, {3, 2}, {8, 1}}};

bool isNameOfGod(const QString& number)
{
    return number == u"H3068"_s || number == u"H3069"_s;
}

// The entry's number when it is "H" and digits only.
std::optional<int> plainHebrewNumber(const QString& number)
{
    static const QRegularExpression pattern(u"^H[0-9]+$"_s);
    if (!pattern.match(number).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = number.mid(1).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool heHasReader(const QString& number)
{
    if (isNameOfGod(number))
        return false;
    const std::optional<int> n = plainHebrewNumber(number);
    if (!n)
        return false;
    // The first range whose end is not below n.
    const auto it = std::lower_bound(kReaderRanges.begin(), kReaderRanges.end(), *n,
                                     [](const std::pair<int, int>& range, int value) { return range.second < value; });
    return it != kReaderRanges.end() && it->first <= *n;
}

std::optional<HeReaderForms> heReaderFormsOf(const QString& number)
{
    if (isNameOfGod(number))
        return std::nullopt;
    const std::optional<int> n = plainHebrewNumber(number);
    if (!n)
        return std::nullopt;
    const auto it = std::lower_bound(kFormCounts.begin(), kFormCounts.end(), *n,
                                     [](const std::pair<int, int>& pair, int value) { return pair.first < value; });
    if (it == kFormCounts.end() || it->first != *n)
        return std::nullopt;
    return HeReaderForms{(it->second & 1) == 1, it->second / 2};
}

int heShardName(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits.toInt() / 100;
}

QString heShardUrl(const QString& audioSite, const QString& number)
{
    return audioSite + u"/assets/audio/lemma/reader_he/forms/"_s + QString::number(heShardName(number)) + u".json"_s;
}

} // namespace qf
