#pragma once
// Watches the texts that are shown and notes, once per run and character, every character that
// neither the built-in drawable ranges (what the carried fonts draw) nor a font loaded at run time
// covers, so that missing glyphs show up in the session log. Decided characters are remembered, so
// checking text already seen is cheap. One instance per process: GlyphGuard::instance().

#include <functional>
#include <unordered_set>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "platform/diagnostics/CodePointSet.h"

namespace qf {

class GlyphGuard
{
public:
    using Log = std::function<void(const QString& text)>;
    using PlaceAsker = std::function<QString()>;

    // Defaults: reports go to sessionLog().note(text, nav), the place is the session log's place.
    explicit GlyphGuard(Log log = {}, PlaceAsker place = {});

    // The process-wide guard, made on first use.
    static GlyphGuard& instance();
    // Tests only: a fresh process-wide guard.
    static void resetInstance(Log log = {}, PlaceAsker place = {});

    // Adds the code points of one loaded font; an empty set is ignored. Fonts are never removed.
    void addFont(CodePointSet codePoints);
    // Notes each character of the text that nothing draws and that was not noted before:
    // "missing glyph U+XXXX at " + the session log's place, or the given place when that is empty.
    void check(const QString& text, const QString& place);

    // The built-in drawable ranges, sorted and not overlapping.
    static const std::vector<CodePointSet::Range>& builtinRanges();
    static bool isBuiltinDrawable(char32_t codePoint);
    // Characters that never need a glyph (controls, joiners, variation selectors, noncharacters).
    static bool isIgnorable(char32_t codePoint);

private:
    bool inFonts(char32_t codePoint) const;
    bool isKnown(char32_t codePoint) const;
    void markKnown(char32_t codePoint);

    Log m_log;
    PlaceAsker m_place;
    std::vector<CodePointSet> m_fonts;
    std::vector<quint64> m_known; // one bit per code point: a lookup without hashing

    std::unordered_set<char32_t> m_missing;
};

} // namespace qf
