#pragma once
// The button that makes a Strong's number or a topic a favourite of the star tag, or no longer
// one; a gold filled star while it is one. Key "fav-" + kind + "-" + key.

#include <QSet>
#include <QString>
#include <QToolButton>

#include "ui/shell/AppScope.h"

namespace qf {

class AppState;

class FavoriteStar : public QToolButton, public Rebuildable
{
    Q_OBJECT

public:
    // `kind`: "strongs" or "topic"; `lang` and `label` are stored with the favourite.
    FavoriteStar(QString kind, QString itemKey, QString lang, QString label, QWidget* parent = nullptr);

    // Reads whether it is a favourite now. Must be under an AppScope.
    void rebuild() override;
    bool isOn() const { return m_on; }

private:
    void press();

    QString m_kind;
    QString m_itemKey;
    QString m_lang;
    QString m_label;
    bool m_on = false;
};

// The favourite Strong's numbers (the star tag's "strongs" keys); empty without a store.
QSet<QString> favoriteStrongs(AppState& state);

} // namespace qf
