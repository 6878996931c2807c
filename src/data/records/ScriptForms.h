#pragma once
// The script forms of an edition's Chinese characters: as printed, modern traditional or
// simplified, from the edition's own conversion table. The stored text never changes; a form is
// applied when text is shown or quoted. The character map of each step is built once.

#include <utility>

#include <QHash>
#include <QList>
#include <QString>

namespace qf {

class ScriptForms
{
public:
    using Pairs = QList<std::pair<QString, QString>>;

    // Rows of (step, source, target) in the order read; each step's list is kept longest source
    // first (UTF-16 length; equal lengths keep the order read).
    explicit ScriptForms(const QList<std::pair<QString, std::pair<QString, QString>>>& rows = {});

    bool isEmpty() const { return m_steps.isEmpty(); }
    // The pairs of one step, longest source first; empty for an unknown step.
    Pairs step(const QString& name) const { return m_steps.value(name); }

    // The text in form "print" (unchanged), "simp" (traditional step, then simplified) or any
    // other value (traditional step). Empty text and an empty table give the text unchanged.
    QString forms(const QString& text, const QString& form);

private:
    QString applyStep(const QString& text, const QString& step);
    const QHash<char32_t, QString>& charMap(const QString& step);

    QHash<QString, Pairs> m_steps;
    QHash<QString, QHash<char32_t, QString>> m_charMaps;
};

} // namespace qf
