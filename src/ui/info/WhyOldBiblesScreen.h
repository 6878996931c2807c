#pragma once
// The page of the essay on why the offered Bibles are old ones (key "why-old-bibles"): its title
// in the top bar, then the blocks in one column at most 680 wide, with a note first when the essay
// is not written in the language asked for. Works without the application state (the first run).

#include <optional>

#include <QString>
#include <QWidget>

namespace qf {

class StateServices;

class WhyOldBiblesScreen : public QWidget
{
    Q_OBJECT

public:
    // `state` may be null; it must outlive the page. `lang` is the language asked for: the page
    // then takes its texts from the first-run table in that language; without it the language is
    // the state's primary one (else "en") and the texts are the state's (else built-in English).
    WhyOldBiblesScreen(const StateServices* state, std::optional<QString> lang, QWidget* parent = nullptr);

    const QString& language() const { return m_language; }
    // The text of a key as this page shows it.
    QString text(const QString& key) const;

private:
    const StateServices* m_state;
    std::optional<QString> m_lang;
    QString m_language;
};

// One block's text with its inline marks: a single text without links; with links, a column of the
// texts between them (a text after a link without the full stop that closed it) and one address
// row per link.
QWidget* whyLine(const QString& text, const QFont& font, double lineHeight, const StateServices* state,
                 QWidget* parent);

// Pushes the essay page where `context` stands (a window of its own where no page stack is).
void showWhyOldBibles(QWidget* context, const StateServices* state, const std::optional<QString>& lang = {});

} // namespace qf
