/*
 * Decides for each character of a shown text whether something can draw it, and logs those that
 * nothing draws. check() asks the cheap bit table first, then the ignorable characters, the
 * built-in ranges and the added fonts; a positive answer is stored in the bit table, a negative
 * one in m_missing. The process-wide guard is created on demand and falls back to the session log
 * for output and place.
 */
#include "platform/diagnostics/GlyphGuard.h"

#include <algorithm>
#include <memory>

#include "platform/diagnostics/SessionLog.h"

namespace qf {

namespace {

const CodePointSet::Range kBuiltin[] = {
#include "GlyphRanges.inc"
};

std::unique_ptr<GlyphGuard>& processGuard()
{
    static auto* guard = new std::unique_ptr<GlyphGuard>(); // never destroyed, like the session log
    return *guard;
}

} // namespace

GlyphGuard::GlyphGuard(Log log, PlaceAsker place)
    : m_log(std::move(log)), m_place(std::move(place)), m_known((0x10FFFF + 1) / 64, 0)
{
    if (!m_log)
        m_log = [](const QString& text) { sessionLog().note(text, true); };
    if (!m_place)
        m_place = [] { return sessionLog().placeText(); };
}

GlyphGuard& GlyphGuard::instance()
{
    std::unique_ptr<GlyphGuard>& guard = processGuard();
    if (!guard)
        guard = std::make_unique<GlyphGuard>();
    return *guard;
}

void GlyphGuard::resetInstance(Log log, PlaceAsker place)
{
    // Destroys the earlier guard, so a reference taken from instance() before this call must not
    // be used afterwards.
    processGuard() = std::make_unique<GlyphGuard>(std::move(log), std::move(place));
}

const std::vector<CodePointSet::Range>& GlyphGuard::builtinRanges()
{
    static const std::vector<CodePointSet::Range> ranges(std::begin(kBuiltin), std::end(kBuiltin));
    return ranges;
}

bool GlyphGuard::isBuiltinDrawable(char32_t codePoint)
{
    const auto& ranges = builtinRanges();
    auto it = std::upper_bound(ranges.begin(), ranges.end(), codePoint,
                               [](char32_t c, const CodePointSet::Range& r) { return c < r.first; });
    return it != ranges.begin() && codePoint <= std::prev(it)->second;
}

bool GlyphGuard::isIgnorable(char32_t c)
{
    // The mask test near the end catches the last two code points of each plane, such as U+1FFFE
    // and U+1FFFF.
    return (c >= 127 && c <= 159) || c == 0x00AD || c == 0x034F || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFDD0 && c <= 0xFDEF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c & 0xFFFE) == 0xFFFE || (c >= 0xE0100 && c <= 0xE01EF);
}

void GlyphGuard::addFont(CodePointSet codePoints)
{
    if (!codePoints.isEmpty())
        m_fonts.push_back(std::move(codePoints));
}

bool GlyphGuard::inFonts(char32_t codePoint) const
{
    return std::any_of(m_fonts.begin(), m_fonts.end(),
                       [&](const CodePointSet& font) { return font.contains(codePoint); });
}

bool GlyphGuard::isKnown(char32_t c) const
{
    // U+00E9 is 233, so its bit is number 41 of word 3. The range test comes first and keeps the
    // index inside the table.
    return c <= 0x10FFFF && ((m_known[c / 64] >> (c % 64)) & 1U) != 0;
}

void GlyphGuard::markKnown(char32_t c)
{
    if (c <= 0x10FFFF)
        m_known[c / 64] |= quint64(1) << (c % 64);
}

void GlyphGuard::check(const QString& text, const QString& place)
{
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = data[i].unicode();
        if (c < 127)
            continue;
        // A surrogate pair is two units but one character, hence the extra step of i. A lone
        // surrogate is looked up under its own value.
        if (QChar::isHighSurrogate(c) && i + 1 < size && data[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(data[i].unicode(), data[i + 1].unicode());
            ++i;
        }
        if (isKnown(c))
            continue;
        if (isIgnorable(c) || isBuiltinDrawable(c) || inFonts(c)) {
            markKnown(c);
            continue;
        }
        // A missing character is not marked known, so a font added later can still settle it.
        // Inserting before logging means a failed log call is not repeated.
        if (!m_missing.insert(c).second)
            continue;
        try {
            QString where = m_place ? m_place() : QString();
            if (where.isEmpty())
                where = place;
            // Pads to at least four digits: 0xE9 gives U+00E9, while 0x1F600 keeps its five.
            m_log(QStringLiteral("missing glyph U+") +
                  QStringLiteral("%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper() + QStringLiteral(" at ") +
                  where);
        } catch (...) {
            // The check never fails the reader that called it.
        }
    }
}

} // namespace qf
