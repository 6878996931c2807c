#pragma once
// The seven copy switches as a column of rows keyed "<prefix>-<row id>". It keeps no state of its
// own: a toggled row reports the new switches through onChanged, and the owner shows them again
// with setOptions.

#include <functional>

#include <QWidget>

#include "data/quote/QuoteOptions.h"

class QCheckBox;
class QVBoxLayout;

namespace qf {

class CopyFormatSwitches : public QWidget
{
    Q_OBJECT

public:
    using TextLookup = std::function<QString(const QString& key)>;

    CopyFormatSwitches(TextLookup t, QuoteOptions options, std::function<void(const QuoteOptions&)> onChanged,
                       bool showTogether = true, const QString& keyPrefix = QStringLiteral("fmt"),
                       QWidget* parent = nullptr);

    const QuoteOptions& options() const { return m_options; }
    // Shows other switches; rows appear or go (skip-first only while numbers are on).
    void setOptions(const QuoteOptions& options);

private:
    struct Row
    {
        const char* id;
        const char* textKey;
        bool QuoteOptions::*field;
        QCheckBox* box = nullptr;
    };

    void rebuild();
    void toggled(Row& row, bool on);

    TextLookup m_t;
    QuoteOptions m_options;
    std::function<void(const QuoteOptions&)> m_onChanged;
    bool m_showTogether;
    QString m_keyPrefix;
    QList<Row> m_rows;
};

} // namespace qf
