#pragma once
// The copy-format sheet: the seven copy switches over a live preview of the current selection's
// quotation, with Copy and Share. Every switch is saved at once in "copy_format".

#include <functional>

#include <QList>
#include <QWidget>

#include "data/quote/Quote.h"
#include "data/quote/QuoteOptions.h"

class QPushButton;
class QTextEdit;

namespace qf {

class CopyFormatSwitches;
class Settings;
class StateServices;

using QuoteInputs = std::function<QList<QuoteLang>()>;

class QuoteFormatSheet : public QWidget
{
    Q_OBJECT

public:
    // `inputs` is asked anew at every redraw; `close` closes the sheet that holds this content.
    QuoteFormatSheet(Settings& settings, const StateServices& texts, QuoteInputs inputs, std::function<void()> close,
                     QWidget* parent = nullptr);

    // Formats the current input with the sheet's switches and shows it.
    void redraw();

private:
    void changed(const QuoteOptions& options);
    void showPreview(const QString& plain, const std::optional<QString>& html);

    Settings& m_settings;
    const StateServices& m_texts;
    QuoteInputs m_inputs;
    std::function<void()> m_close;
    QuoteOptions m_options;
    CopyFormatSwitches* m_switches = nullptr;
    QWidget* m_switchesHolder = nullptr;
    QTextEdit* m_preview;
    QPushButton* m_copy;
    QPushButton* m_share;
    bool m_together = false;
};

} // namespace qf
