/*
 * Picks the label for a listen button by trying three sources in turn. listenWord() gathers them
 * from the application state, and listenWordFor() makes the choice from its arguments alone.
 */
#include "ui/audio/listen/ListenWord.h"

#include <QHash>

#include "state/StateServices.h"

using namespace Qt::StringLiterals;

namespace qf {

QString listenWord(const StateServices& state)
{
    const QString code = state.primaryLanguage();
    // Passed as a function, so the interface text is looked up only when the first two sources
    // fail.
    return listenWordFor(code, state.editionString(code, u"js.audio_listen"_s),
                         [&state] { return state.t(u"js.audio_listen"_s); });
}

QString listenWordFor(const QString& code, const std::optional<QString>& editionText,
                      const std::function<QString()>& fallback)
{
    // Trimmed only for the test; the text is returned with its spaces.
    if (editionText && !editionText->trimmed().isEmpty())
        return *editionText;
    static const QHash<QString, QString> table{
        {u"en"_s, u"Listen"_s}, {u"es"_s, u"Escuchar"_s}, {u"pt"_s, u"Ouvir"_s},   {u"he"_s, u"האזנה"_s},
        {u"ar"_s, u"استمع"_s},  {u"ru"_s, u"Слушать"_s},  {u"de"_s, u"Anhören"_s}, {u"fr"_s, u"Écouter"_s},
        {u"zh"_s, u"聆聽"_s},   {u"ta"_s, u"கேளுங்கள்"_s},  {u"uk"_s, u"Слухати"_s}, {u"pl"_s, u"Posłuchaj"_s},
    };
    // The code must match exactly: "pt" is found, "pt-BR" goes to the fallback.
    if (const auto found = table.constFind(code); found != table.cend())
        return *found;
    return fallback ? fallback() : QString();
}

} // namespace qf
