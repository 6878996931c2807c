#pragma once
// One on/off row of the settings: the switch (keyed) with the row's title, an optional subtitle
// under it and an optional mark in front. Space toggles it; the owner hears the reader's changes
// only, and shows its own value again with setOn without hearing it back.

#include <functional>

#include <QIcon>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace qf {

class SettingsSwitch : public QWidget
{
    Q_OBJECT

public:
    SettingsSwitch(const QString& key, std::function<void(bool on)> toggled, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    // Shown without telling the owner.
    void setOn(bool on);
    void setMark(const QIcon& mark);
    // The subtitle's own key (none by default).
    void setSubtitleKey(const QString& key);
    bool isOn() const;
    QCheckBox* box() const { return m_box; }
    QString title() const;

protected:
    // A click on the title or subtitle toggles the switch too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_mark;
    QCheckBox* m_box;
    QLabel* m_title;
    QLabel* m_subtitle;
};

} // namespace qf
