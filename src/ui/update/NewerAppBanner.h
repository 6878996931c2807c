#pragma once
// The page body with the newer-build banner above it (key "newer-app-banner") while the daily check
// knows a build newer than this one that the reader has not dismissed ("update_banner_hidden");
// otherwise the body alone. It follows the state's changes by itself.

#include <QWidget>

class QLabel;

namespace qf {

class Chores;
class Reading;
class Settings;
class StateServices;

class NewerAppBanner : public QWidget
{
    Q_OBJECT

public:
    // Takes `child` as the body; the facets and texts outlive the banner.
    NewerAppBanner(const Chores& chores, Settings& settings, const Reading& reading, const StateServices& texts,
                   QWidget* child, QWidget* parent = nullptr);

    // Whether the banner applies now (a newer build, not dismissed).
    static bool shows(const Chores& chores, const Settings& settings);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    // The strip in the theme's colours, also its flat buttons' text.
    void recolour();
    void dismiss(bool forGood);

    const Chores& m_chores;
    Settings& m_settings;
    const StateServices& m_texts;
    QWidget* m_strip;
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace qf
