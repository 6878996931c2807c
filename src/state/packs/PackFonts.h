#pragma once
// The fonts that language packs carry: each family registered with Qt once per run and tied to
// the language of the pack that first brought it, the fallback list of families for a language,
// and a one-time check of each open edition's names for characters no font draws.

#include <functional>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qf {

class LangDb;

class PackFonts
{
public:
    // Registers font bytes with the toolkit; false (or a throw) when they are refused.
    using Registrar = std::function<bool(const QByteArray& font)>;
    // Records a failure: the message and the place ("font " + code).
    using Problem = std::function<void(const QString& message, const QString& place)>;

    // The default registrar uses QFontDatabase (and refuses without a QGuiApplication).
    explicit PackFonts(Registrar registrar = {}, Problem problem = {});

    // Loads the not yet loaded families of the editions (in the given order), feeds their code
    // points to the glyph guard, then checks the book names, label and version of each edition
    // not checked before. A font that fails is recorded and tried again next time.
    void load(const QList<LangDb*>& editions);

    // The families tied to the language in loading order, then every other loaded family.
    QStringList fontsFor(const QString& code) const;
    const QSet<QString>& loaded() const { return m_loaded; }
    // Every loaded family with the language of the pack that brought it, in loading order.
    const QList<std::pair<QString, QString>>& fontLangs() const { return m_fontLangs; }

    // QFontDatabase::addApplicationFontFromData; false without a QGuiApplication.
    static bool registerWithQt(const QByteArray& font);

private:
    Registrar m_registrar;
    Problem m_problem;
    QSet<QString> m_loaded;
    QList<std::pair<QString, QString>> m_fontLangs; // family -> language, in loading order
    QSet<QString> m_checked;
};

} // namespace qf
