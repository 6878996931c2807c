/*
 * Derives everything from the records' own fields on each call; nothing is cached or modified.
 */
#include "data/records/Records.h"

#include <QHashFunctions>

namespace qf {

int Ref::compareTo(const Ref& other) const
{
    if (book != other.book)
        return book < other.book ? -1 : 1;
    if (chapter != other.chapter)
        return chapter < other.chapter ? -1 : 1;
    if (verse != other.verse)
        return verse < other.verse ? -1 : 1;
    return 0;
}

Ref Ref::fromPacked(qint64 packed)
{
    // Splits by place value: 43003016 gives book 43, chapter 3, verse 16. This reverses packed()
    // only while chapter and verse each stay within 0..999.
    return Ref{int(packed / 1000000), int((packed / 1000) % 1000), int(packed % 1000)};
}

QString Ref::toString() const
{
    return QStringLiteral("%1.%2.%3").arg(book).arg(chapter).arg(verse);
}

size_t qHash(const Ref& ref, size_t seed) noexcept
{
    return qHashMulti(seed, ref.book, ref.chapter, ref.verse);
}

bool Unit::absent() const
{
    return marks.contains(QStringLiteral("absent")) && text.trimmed().isEmpty();
}

bool Unit::renumbered() const
{
    // Two or more covered verses count even if one has the same number. The book is never
    // compared.
    if (kjv.size() >= 2)
        return true;
    if (kjv.size() == 1)
        return kjv.first().chapter != ref.chapter || kjv.first().verse != ref.verse;
    return false;
}

QString Word::core() const
{
    const qsizetype length = text.size() - before.size() - after.size();
    if (length <= 0)
        return {};
    return text.mid(before.size(), length);
}

} // namespace qf
