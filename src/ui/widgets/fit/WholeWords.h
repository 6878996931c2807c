#pragma once
// A label that never breaks inside a word: when every piece fits its width it wraps as usual,
// otherwise it stands on one line, scaled down as a whole until it fits.

#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

namespace qf {

class WholeWords : public QWidget
{
    Q_OBJECT
public:
    // `color` empty: the palette's text colour. The text is always shown as plain text.
    explicit WholeWords(const QString& text, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // True when the text at `width` is shown on one scaled line rather than wrapped.
    bool shrinksAt(double width) const;
    // Text scale used at `width`: 1 when wrapping, below 1 when the line is scaled down.
    double scaleAt(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    std::optional<QColor> m_color;
};

} // namespace qf
