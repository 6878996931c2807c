/*
 * Registers the fonts found in language editions and then tests the editions' names against the
 * characters those fonts cover. load() may be called again with the same editions: the sets of
 * loaded families and checked languages make it skip finished work. fontsFor() reads the family
 * list that load() fills.
 */
#include "state/packs/PackFonts.h"

#include <exception>
#include <typeinfo>

#include <QFontDatabase>
#include <QGuiApplication>

#include "data/fonts/FontCodePoints.h"
#include "data/scripture/LangDb.h"
#include "platform/diagnostics/GlyphGuard.h"

using namespace Qt::StringLiterals;

namespace qf {

// An empty registrar is replaced, so m_registrar can be called untested. m_problem may stay empty
// and is tested before each call.
PackFonts::PackFonts(Registrar registrar, Problem problem)
    : m_registrar(registrar ? std::move(registrar) : Registrar(&PackFonts::registerWithQt)),
      m_problem(std::move(problem))
{
}

bool PackFonts::registerWithQt(const QByteArray& font)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::addApplicationFontFromData(font) >= 0;
}

void PackFonts::load(const QList<LangDb*>& editions)
{
    for (LangDb* edition : editions) {
        QList<EditionFont> fonts;
        try {
            fonts = edition->fonts();
        } catch (const std::exception& error) {
            if (m_problem)
                m_problem(u"font failed: "_s + QString::fromUtf8(typeid(error).name()), u"font "_s + edition->lang());
            // Only the fonts of this edition are skipped; its names are still checked below.
            continue;
        }
        for (const EditionFont& font : fonts) {
            if (m_loaded.contains(font.family))
                continue;
            try {
                if (!m_registrar(font.data)) {
                    if (m_problem)
                        m_problem(u"font failed: refused"_s, u"font "_s + edition->lang());
                    continue;
                }
            } catch (const std::exception& error) {
                if (m_problem)
                    m_problem(u"font failed: "_s + QString::fromUtf8(typeid(error).name()),
                              u"font "_s + edition->lang());
                continue;
            }
            // Recorded only after the registrar accepted the font, so a refused family is offered
            // again at the next load(). When two editions carry one family, the first to succeed
            // keeps it.
            m_loaded.insert(font.family);
            m_fontLangs.append({font.family, edition->lang()});
            CodePointSet points = fontCodePoints(font.data);
            if (!points.isEmpty())
                GlyphGuard::instance().addFont(std::move(points));
        }
    }
    // A second pass, because a name in the first edition may need a font that a later edition
    // brings.
    for (LangDb* edition : editions) {
        if (m_checked.contains(edition->lang()))
            continue;
        m_checked.insert(edition->lang());
        GlyphGuard& guard = GlyphGuard::instance();
        const QString booksPlace = u"book names "_s + edition->lang();
        for (const QString& name : edition->names())
            guard.check(name, booksPlace);
        guard.check(edition->meta().value(u"label"_s, edition->lang()), u"language names"_s);
        guard.check(edition->meta().value(u"version"_s, edition->lang().toUpper()), u"language names"_s);
    }
}

QStringList PackFonts::fontsFor(const QString& code) const
{
    QStringList own;
    QStringList others;
    // With A tied to "he", B to "en" and C to "he", the code "he" gives A, C, B.
    for (const auto& [family, lang] : m_fontLangs)
        (lang == code ? own : others).append(family);
    return own + others;
}

} // namespace qf
