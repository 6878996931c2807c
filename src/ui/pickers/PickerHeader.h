#pragma once
// The row of fixed height at the top of the place picker: back, read the whole chapter, the trail
// of what has been chosen (ending in a dimmed word for the level still to choose), the search
// buttons that hand the book or chapter to the search screen, and close; at the book level the
// switch to the list of names and the find field. The widths are planned on every layout, so that
// on a narrow window the search buttons lose their texts, then the dimmed word and the back button
// go, and the book's name is fitted into the room left.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "state/search/SearchWidth.h"
#include "ui/pickers/PlaceTrail.h"
#include "ui/widgets/controls/TextLookup.h"

class QLineEdit;

namespace qf {

// What the width plan needs to know of the picker.
struct HeaderPlanInput
{
    double width = 0;  // the header row's width
    bool book = false; // a book is chosen
    QString name;      // its name; "" without one
    QString shortName; // its abbreviation; the name without one
    QStringList alternates;
    std::optional<int> chapter;
    bool wholeChapter = false; // the whole-chapter button shows
    QString chapterWord;       // the dimmed word of the chapter level
    QString verseWord;         // the dimmed word of the verse level

    friend bool operator==(const HeaderPlanInput&, const HeaderPlanInput&) = default;
};

struct HeaderPlan
{
    bool wide = false; // the search buttons carry texts
    bool here = true;  // the trail ends in the dimmed word
    bool backShown = true;
    std::optional<QString> bookLabel; // none: the name
    double bookScale = 1;

    friend bool operator==(const HeaderPlan&, const HeaderPlan&) = default;
};

// Each room test keeps at least 72 for the book piece: texts on the search buttons first, then the
// dimmed word, then the back button give way.
HeaderPlan planHeader(const TrailMeasure& measure, const QFont& font, const HeaderPlanInput& input);

class PickerHeader : public QWidget
{
    Q_OBJECT

public:
    struct Model
    {
        HeaderPlanInput plan; // width is set by the header itself
        bool findOpen = false;
        bool listMode = false;
        bool findShown() const { return !plan.book && (findOpen || listMode); }

        friend bool operator==(const Model&, const Model&) = default;
    };

    struct Actions
    {
        std::function<void()> back;
        std::function<void()> wholeChapter;
        std::function<void()> toBooks;
        std::function<void()> toChapters;
        std::function<void(Width scope)> search;
        std::function<void()> close;
        std::function<void()> openFind;
        std::function<void()> closeFind;
        std::function<void()> toggleList;
    };

    // The find field is the picker's; the header places it in its row while it shows.
    // `textFactor` scales the title style (the interface's text factor).
    PickerHeader(QLineEdit* find, Actions actions, TextLookup texts, double textFactor, QWidget* parent = nullptr);

    // Shows the model; the row is built again only when it or the plan changed.
    void setModel(const Model& model);
    // The title style of the trail and the search buttons.
    QFont titleFont() const;
    const HeaderPlan& plan() const { return m_plan; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildFindRow();
    void buildPlaceRow();
    QWidget* iconButton(const QIcon& icon, const QString& tooltip, const QString& key, std::function<void()> onPress);
    QString t(const QString& key, const TextArgs& args = {}) const { return m_texts(key, args); }

    QLineEdit* m_find;
    Actions m_actions;
    TextLookup m_texts;
    double m_textFactor;
    Model m_model;
    HeaderPlan m_plan;
    bool m_built = false;
    QWidget* m_row = nullptr;
};

} // namespace qf
