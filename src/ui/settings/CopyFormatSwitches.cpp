/*
 * Shows the copy options as checkboxes driven by one table that ties each row to a QuoteOptions
 * member. A click travels from the box through toggled() to the owner's callback as a changed
 * copy; the stored options change only when the owner calls setOptions, which redraws the rows
 * through rebuild().
 */
#include "ui/settings/CopyFormatSwitches.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qf {

CopyFormatSwitches::CopyFormatSwitches(TextLookup t, QuoteOptions options,
                                       std::function<void(const QuoteOptions&)> onChanged, bool showTogether,
                                       const QString& keyPrefix, QWidget* parent)
    : QWidget(parent), m_t(std::move(t)), m_options(options), m_onChanged(std::move(onChanged)),
      m_showTogether(showTogether), m_keyPrefix(keyPrefix)
{
    // The table must not grow or be replaced after the loop below, because each connection keeps a
    // reference to its row.
    m_rows = {
        {"numbers", "app.fmt_numbers", &QuoteOptions::numbers},
        {"skip-first", "app.fmt_skip_first", &QuoteOptions::skipFirst},
        {"ref-first", "app.fmt_ref_first", &QuoteOptions::refFirst},
        {"brackets", "app.fmt_brackets", &QuoteOptions::brackets},
        {"rich", "app.fmt_rich", &QuoteOptions::rich},
        {"quoted", "app.fmt_quoted", &QuoteOptions::quoted},
        {"together", "app.fmt_together", &QuoteOptions::together},
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (Row& row : m_rows) {
        row.box = new QCheckBox(this);
        row.box->setObjectName(m_keyPrefix + QLatin1Char('-') + QLatin1String(row.id));
        // Without a lookup the text key itself is shown.
        row.box->setText(m_t ? m_t(QLatin1String(row.textKey)) : QLatin1String(row.textKey));
        connect(row.box, &QCheckBox::toggled, this, [this, &row](bool on) { toggled(row, on); });
        column->addWidget(row.box);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    rebuild();
}

void CopyFormatSwitches::setOptions(const QuoteOptions& options)
{
    m_options = options;
    rebuild();
}

void CopyFormatSwitches::rebuild()
{
    for (Row& row : m_rows) {
        // Without the blocker setChecked would emit toggled, and showing options would be reported
        // as a click.
        const QSignalBlocker blocker(row.box);
        row.box->setChecked(m_options.*row.field);
        bool shown = true;
        // Turning numbers off only hides this row; the skipFirst value in the options stays as it
        // was.
        if (row.field == &QuoteOptions::skipFirst)
            shown = m_options.numbers;
        else if (row.field == &QuoteOptions::together)
            shown = m_showTogether;
        row.box->setVisible(shown);
    }
}

void CopyFormatSwitches::toggled(Row& row, bool on)
{
    QuoteOptions changed = m_options;
    changed.*row.field = on;
    // The row shows the owner's choice, not the click, until the owner hands the switches back.
    const QSignalBlocker blocker(row.box);
    row.box->setChecked(m_options.*row.field);
    // The owner may call setOptions from inside this call; rebuild() then shows the accepted value
    // in the box.
    if (m_onChanged)
        m_onChanged(changed);
}

} // namespace qf
