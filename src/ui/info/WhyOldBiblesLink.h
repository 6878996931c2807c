#pragma once
// The button other pages place to reach the essay: a help icon before a start-aligned label, at
// least 48 by 48, its icon in line with the text of the column it sits in. Its caller gives the
// element key and the label.

#include <optional>

#include "ui/widgets/controls/LeadingIconLink.h"

namespace qf {

class StateServices;

class WhyOldBiblesLink : public LeadingIconLink
{
    Q_OBJECT

public:
    // `lang` goes to the essay page (the first run passes the language just chosen); `texts` may
    // be null (no application state yet) and must outlive the button.
    WhyOldBiblesLink(const QString& label, std::optional<QString> lang, const StateServices* texts,
                     QWidget* parent = nullptr);

    void setLang(std::optional<QString> lang) { m_lang = std::move(lang); }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> m_lang;
    const StateServices* m_texts;
};

} // namespace qf
