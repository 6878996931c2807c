#pragma once
// A settings row that does one thing when tapped, or when Return or Space is pressed on it: a title,
// an optional subtitle under it and, for rows that open a page, a chevron at the end. It takes the
// keyboard focus, so Tab walks through the rows.

#include <functional>

#include <QIcon>

#include "ui/widgets/controls/TapRow.h"

class QLabel;

namespace qf {

class SettingsLinkRow : public TapRow
{
    Q_OBJECT

public:
    SettingsLinkRow(const QString& key, bool chevron, std::function<void()> onTap, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle = {});
    // The subtitle's own key (none by default).
    void setSubtitleKey(const QString& key);
    // Another mark at the end in place of the chevron.
    void setEndMark(const QIcon& mark);
    // An icon before the title, drawn by `icon` in the theme's muted colour, again on a change of
    // theme.
    void setLeadingIcon(std::function<QIcon(const QColor&)> icon);
    QString title() const;
    QString subtitle() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void drawChevron();
    void drawLeading();

    std::function<void()> m_tap;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_mark;
    QLabel* m_leading;
    std::function<QIcon(const QColor&)> m_leadingIcon;
    bool m_chevron = false;
};

} // namespace qf
