#pragma once
// The button that makes a Strong's number or a topic a favourite of the star tag, or no longer
// one; a gold filled star while it is one. Key "fav-" + kind + "-" + key.

#include <QSet>
#include <QString>
#include <QToolButton>

namespace qf {

class Packs;
class Reading;
class Settings;
class StateServices;
class Tags;

class FavoriteStar : public QToolButton
{
    Q_OBJECT

public:
    // `kind`: "strongs" or "topic"; `lang` and `label` are stored with the favourite. Follows the
    // tags, the editions' texts and the theme from then on; rebuild() makes it first.
    FavoriteStar(Tags& tags, const Reading& reading, const Packs& packs, const Settings& settings,
                 const StateServices& texts, QString kind, QString itemKey, QString lang, QString label,
                 QWidget* parent = nullptr);

    // Reads whether it is a favourite now.
    void rebuild();
    bool isOn() const { return m_on; }

private:
    void press();

    Tags& m_tags;
    const StateServices& m_texts;
    QString m_kind;
    QString m_itemKey;
    QString m_lang;
    QString m_label;
    bool m_on = false;
};

// The favourite Strong's numbers (the star tag's "strongs" keys); empty without a store.
QSet<QString> favoriteStrongs(const Tags& tags);

} // namespace qf
