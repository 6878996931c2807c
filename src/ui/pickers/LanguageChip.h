#pragma once
// A chip of the reading-language sheet: a rounded box with a language's label, filled when
// selected; a selected parallel chip shows its column number in a circle at its start.

#include <optional>

#include <QAbstractButton>

namespace qf {

class LanguageChip : public QAbstractButton
{
    Q_OBJECT

public:
    LanguageChip(const QString& label, bool selected, std::optional<int> column, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    const std::optional<int>& column() const { return m_column; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    std::optional<int> m_column;
};

} // namespace qf
