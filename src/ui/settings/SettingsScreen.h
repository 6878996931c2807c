#pragma once
// The settings page, the third page of the More tab: every user-facing setting as one long list of
// rows in nine sections, with a search box on top that narrows the list to the rows whose words
// match. The rows are made once; every change of a setting or of the program's state refreshes
// their values and words in place, so the focus, the caret in the box and the scroll position stay.

#include <functional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/settings/BackupActions.h"
#include "ui/settings/CharFormsSample.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qf {

class Chores;
class DatabaseKeeper;
class EditionLabels;
class FilePicker;
class FindBox;
class History;
class Library;
class Notes;
class Openers;
class PackFonts;
class Packs;
class Reading;
class Settings;
class SettingsLinkRow;
class StateServices;
class UserData;
class ViewState;
struct MirrorFields;

// What the settings page shows, changes and opens.
struct SettingsScreenSources
{
    Settings& settings;
    Reading& reading;
    Notes& notes;
    Chores& chores;
    History& history;
    ViewState& view;
    UserData& userData;
    const Packs& packs;
    const DatabaseKeeper& databases;
    const EditionLabels& labels;
    const PackFonts& fonts;
    const StateServices& texts;
    const MirrorFields& fields;
    Openers& openers;
    // The host's file picker for the backup and tag set files.
    FilePicker& picker;
    std::function<QDateTime()> now;
    // The pack library; null before the start made it.
    std::function<const Library*()> library;
    // Runs `changed` after each step of the start, while `receiver` lives; empty for a page made
    // without the start.
    std::function<void(QObject* receiver, std::function<void()> changed)> followStart;
};

class SettingsScreen : public QWidget
{
    Q_OBJECT

public:
    // The blocks of the screen section that the history screens give (the visit-count actions, the
    // choice of shown times, history keeping). A block without a builder is left out.
    struct Slots
    {
        std::function<QWidget*(QWidget* parent)> heatCountActions;
        std::function<QWidget*(QWidget* parent)> timeShownChoice;
        std::function<QWidget*(QWidget* parent)> historyKeepChoice;
    };

    // What `sources` names outlives the page. The page refreshes itself on every change.
    SettingsScreen(SettingsScreenSources sources, Slots slots = {}, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    // Reads every row's value and words again, then narrows the list.
    void refresh();
    const QString& searchText() const { return m_search; }
    FindBox* searchBox() const { return m_box; }
    // The section ids in page order.
    static const QStringList& sectionIds();
    const CharFormsSamples& samples() const { return m_samples; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item
    {
        QString section;
        QWidget* widget = nullptr;
        std::function<QStringList()> words;
        // Whether the row is there at all; given whether the search text is not empty.
        std::function<bool(bool searching)> shown;
        std::function<void()> update;
        QString haystack; // the folded words with the section's title
        bool kept = false;
    };

    Item& add(const QString& section, QWidget* widget, std::function<QStringList()> words,
              std::function<void()> update = {}, std::function<bool(bool searching)> shown = {});
    void buildRows();
    void buildLanguageRows();
    void buildTextRows();
    void buildScreenRows();
    void buildCopyRows();
    void buildNotesRows();
    void buildConnectionRows();
    void buildBackupRows();
    void buildAboutRows();
    void buildInternalRows();
    void filter();
    void setSearch(const QString& text);
    bool internalOpen() const;
    void toggleInternal();
    void focusFirstRow();
    void say(const QString& text);
    void askReset();
    void editDataSource();
    void editCommunitySite();
    void showRedLetters();
    QString t(const QString& key) const;
    BackupSources backupSources() const;

    SettingsScreenSources m_sources;
    Slots m_slots;
    CharFormsSamples m_samples;
    QString m_search;
    bool m_advancedStored = false; // "settings_advanced" is "open"
    std::vector<Item> m_items;
    QStringList m_sectionTitles;
    QString m_advancedHaystack;
    QString m_checkHaystack;

    QScrollArea* m_scroll;
    QWidget* m_column;
    QVBoxLayout* m_list;
    FindBox* m_box;
    QWidget* m_buttons;
    QPushButton* m_help;
    QPushButton* m_feedback;
    QLabel* m_none;
    QList<QLabel*> m_headings; // one per section but the internal one
    SettingsLinkRow* m_internalHeader = nullptr;
    QPushButton* m_checkUpdate;
    bool m_stackWatched = false;
    bool m_recolouring = false;
};

} // namespace qf
