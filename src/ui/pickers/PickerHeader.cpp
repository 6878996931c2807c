/*
 * Plans and builds the picker's top row. A new model or a resize goes through setModel, which has
 * planHeader decide what fits and calls build only on a difference; build replaces the whole row
 * widget and fills it with either the find field or the place trail with its search buttons. The
 * widths planHeader adds up must match what buildPlaceRow lays out, so the two change together.
 * The find field outlives the rows and moves between them and the header.
 */
#include "ui/pickers/PickerHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ui/pickers/PickerIcons.h"
#include "ui/pickers/PickerMagnifier.h"
#include "ui/shell/ShellIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Both the width planHeader reserves for an icon button and the size iconButton gives it.
constexpr double kButton = 48;
constexpr double kLeastBook = 72;
// The row's margin at both ends; setModel takes it off the width before planning.
constexpr int kEnd = 4;

double pieceWidth(const TrailMeasure& m, const QString& label, const QFont& font)
{
    // A text 20 wide gives 32 and is raised to 36; one 50 wide gives 62.
    return std::max(PlaceTrail::textWidth(m, label, font) + 12, 36.0);
}

// The width of the trail pieces after the book piece.
double others(const TrailMeasure& m, const QFont& font, const HeaderPlanInput& in, bool here)
{
    const double colon = PlaceTrail::colonWidthFor(m, font);
    // buildPlaceRow adds these pieces in the same cases: the chapter number once chosen, and the
    // word for the next level while the plan's here is true.
    QStringList labels;
    if (in.chapter)
        labels.append(QString::number(*in.chapter));
    if (here)
        labels.append(in.chapter ? in.verseWord : in.chapterWord);
    double sum = 0;
    for (const QString& label : labels)
        sum += pieceWidth(m, label, font) + colon;
    return sum;
}

} // namespace

HeaderPlan planHeader(const TrailMeasure& m, const QFont& font, const HeaderPlanInput& in)
{
    HeaderPlan plan;
    // Without a book the defaults stand, so the dimmed word and the back button stay.
    if (!in.book)
        return plan;
    const double colon = PlaceTrail::colonWidthFor(m, font);
    const QString chapterText = in.chapter ? (in.shortName + u' ' + QString::number(*in.chapter)) : QString();
    // The buttons as buildPlaceRow makes them, with a gap of 4 between book and chapter and
    // another 4 before the close button.
    const double wideSearch = PickerMagnifier::widthFor(m, in.shortName, font) +
                              (in.chapter ? PickerMagnifier::widthFor(m, chapterText, font) + 4 : 0) + 4;
    const double narrowSearch = 44 + (in.chapter ? colon + 44 : 0) + 4;
    const double fixed = in.width - kButton - (in.wholeChapter ? kButton : 0);
    // No room is kept here for the dimmed word or the back button, so the texts can stay while
    // those two go.
    plan.wide = fixed - wideSearch - others(m, font, in, false) >= kLeastBook;
    // Say the width is 300, with no chapter and a book button 80 wide: 252 is left after close and
    // 168 after the texts, so they stay. With the back button reserved o is 120; a chapter word
    // taking 68 would leave 52, under 72, so the word goes, the back button stays and the book
    // gets 120.
    double o = fixed - (plan.wide ? wideSearch : narrowSearch) - kButton;
    plan.here = o - others(m, font, in, true) >= kLeastBook;
    // When the word fits, this repeats the same test, so the back button goes only after the word.
    plan.backShown = o - others(m, font, in, plan.here) >= kLeastBook;
    // The width reserved for the back button returns to the book's name.
    if (!plan.backShown)
        o += kButton;
    const TrailFit fit =
        PlaceTrail::fitBook(m, in.name, in.alternates, in.shortName, font, o - others(m, font, in, plan.here));
    plan.bookLabel = fit.label;
    plan.bookScale = fit.scale;
    return plan;
}

PickerHeader::PickerHeader(QLineEdit* find, Actions actions, TextLookup texts, double textFactor, QWidget* parent)
    : QWidget(parent), m_find(find), m_actions(std::move(actions)), m_texts(std::move(texts)), m_textFactor(textFactor)
{
    setObjectName(u"picker-header"_s);
    setFixedHeight(48);
    // The row is planned for the width it gets: it never asks for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QFont PickerHeader::titleFont() const
{
    QFont font = this->font();
    // Qt needs a pixel size above 0; a factor of 1.25 gives 20.
    font.setPixelSize(std::max(1, int(std::lround(16 * m_textFactor))));
    font.setWeight(QFont::Medium);
    return font;
}

void PickerHeader::setModel(const Model& model)
{
    // The copy lets resizeEvent pass m_model itself, which is assigned further down.
    Model wanted = model;
    // The width takes part in the comparison below, so a new width rebuilds the row even if the
    // plan stays the same.
    wanted.plan.width = width() - 2 * kEnd;
    const HeaderPlan plan = wanted.findShown() ? HeaderPlan{} : planHeader(TrailMeasure{}, titleFont(), wanted.plan);
    // m_built lets the first call through even when the model equals the default one.
    if (m_built && wanted == m_model && plan == m_plan)
        return;
    m_model = wanted;
    m_plan = plan;
    build();
}

void PickerHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setModel(m_model);
}

QWidget* PickerHeader::iconButton(const QIcon& icon, const QString& tooltip, const QString& key,
                                  std::function<void()> onPress)
{
    auto* button = new QToolButton(m_row);
    button->setObjectName(key);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setFixedSize(int(kButton), int(kButton));
    button->setCursor(Qt::PointingHandCursor);
    // The button is also the context, so the connection ends with it; an empty function gives a
    // button that does nothing.
    connect(button, &QToolButton::clicked, button, [onPress = std::move(onPress)] {
        if (onPress)
            onPress();
    });
    return button;
}

void PickerHeader::build()
{
    m_built = true;
    // The find field is the picker's own: keep it out of the row that goes.
    if (m_find->parentWidget() != this) {
        m_find->hide();
        m_find->setParent(this);
    }
    // The row may hold the button being pressed: it goes once the press is over.
    if (m_row) {
        layout()->removeWidget(m_row);
        m_row->hide();
        m_row->deleteLater();
    }
    // Both row builders parent their widgets to m_row and cast its layout, so the row and its
    // QHBoxLayout must exist before they run.
    m_row = new QWidget(this);
    m_row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(kEnd, 0, kEnd, 0);
    row->setSpacing(0);
    layout()->addWidget(m_row);
    if (m_model.findShown())
        buildFindRow();
    else
        buildPlaceRow();
}

void PickerHeader::buildFindRow()
{
    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    const ThemeColors& colors = colorsOf(this);
    row->addSpacing(4);
    m_find->setParent(m_row);
    m_find->setPlaceholderText(t(u"app.find_book"_s));
    m_find->setFont(titleFont());
    m_find->setFixedHeight(40);
    row->addWidget(m_find, 1);
    // setParent hides a widget, so the field has to be shown again before it takes the focus.
    m_find->show();
    m_find->setFocus(Qt::OtherFocusReason);
    // In list mode the row ends with the way back to the tiles and the picker's own close button;
    // otherwise its single button runs closeFind.
    if (m_model.listMode) {
        row->addWidget(iconButton(pickerIcon(PickerIcon::Tiles, colors.onSurface), t(u"app.book_tiles"_s),
                                  u"picker-list-toggle"_s, m_actions.toggleList));
        row->addSpacing(4);
        row->addWidget(iconButton(shellIcon(ShellIcon::Close, colors.onSurface), t(u"app.close"_s), u"picker-close"_s,
                                  m_actions.close));
    } else {
        row->addWidget(iconButton(shellIcon(ShellIcon::Close, colors.onSurface), t(u"app.clear"_s),
                                  u"picker-find-clear"_s, m_actions.closeFind));
    }
}

void PickerHeader::buildPlaceRow()
{
    auto* row = static_cast<QHBoxLayout*>(m_row->layout());
    const ThemeColors& colors = colorsOf(this);
    const HeaderPlanInput& in = m_model.plan;
    const QFont font = titleFont();
    if (m_plan.backShown) {
        QWidget* back = iconButton(pickerIcon(PickerIcon::Back, colors.onSurface), t(u"app.back"_s), u"picker-back"_s,
                                   m_actions.back);
        // At the book level the button keeps its place but cannot be pressed.
        back->setEnabled(in.book);
        row->addWidget(back);
    }
    if (in.book && in.chapter && in.wholeChapter)
        row->addWidget(iconButton(shellIcon(ShellIcon::Book, colors.onSurface), t(u"app.whole_chapter"_s),
                                  u"whole-chapter"_s, m_actions.wholeChapter));

    // The trail: the chosen book and chapter, then a dimmed word for the level to choose.
    QList<TrailPiece> pieces;
    auto dimmed = [](const QString& word) {
        TrailPiece piece;
        piece.label = word;
        piece.key = u"trail-here"_s;
        piece.dimmed = true;
        return piece;
    };
    if (!in.book) {
        pieces.append(dimmed(t(u"sp.book"_s)));
    } else {
        TrailPiece book;
        book.label = m_plan.bookLabel.value_or(in.name);
        book.key = u"trail-book"_s;
        book.tooltip = t(u"app.pick_book"_s);
        book.isBook = true;
        book.fontScale = m_plan.bookScale;
        book.onTap = m_actions.toBooks;
        pieces.append(book);
        if (in.chapter) {
            TrailPiece chapter;
            chapter.label = QString::number(*in.chapter);
            chapter.key = u"trail-chapter"_s;
            chapter.tooltip = t(u"app.pick_chapter"_s);
            chapter.onTap = m_actions.toChapters;
            pieces.append(chapter);
            if (m_plan.here)
                pieces.append(dimmed(t(u"sp.verse"_s)));
        } else if (m_plan.here) {
            pieces.append(dimmed(t(u"sp.chapter"_s)));
        }
    }
    PlaceTrail::Look look;
    look.font = font;
    auto* trail = new PlaceTrail(pieces, look, m_row);
    trail->setObjectName(u"picker-trail"_s);
    // The stretch gives the trail the room that the fixed-width buttons leave.
    row->addWidget(trail, 1, Qt::AlignLeading | Qt::AlignVCenter);

    // The search buttons: the book, then its chapter.
    if (in.book) {
        // The search action is looked up when the button is pressed, and the scope is held by
        // value because this call is over by then.
        auto search = [this](Width scope) {
            return [this, scope] {
                if (m_actions.search)
                    m_actions.search(scope);
            };
        };
        const QString bookPlace = in.name;
        auto* book = new PickerMagnifier(t(u"app.search_in"_s, {{u"place"_s, bookPlace}}),
                                         m_plan.wide ? std::optional<QString>(in.shortName) : std::nullopt, font,
                                         search(Width::Book), m_row);
        book->setObjectName(u"picker-search-book"_s);
        row->addWidget(book);
        if (in.chapter) {
            const QString chapter = QString::number(*in.chapter);
            // The gap and the colon are the ones planHeader counts in wideSearch and narrowSearch.
            if (m_plan.wide) {
                auto* gap = new QWidget(m_row);
                gap->setObjectName(u"picker-search-gap"_s);
                gap->setFixedWidth(4);
                row->addWidget(gap);
            } else {
                auto* colon = new QLabel(u":"_s, m_row);
                colon->setObjectName(u"picker-search-colon"_s);
                colon->setAlignment(Qt::AlignCenter);
                colon->setFont(PlaceTrail::bold(font));
                // Rounded up to whole pixels, so the colon can take a fraction more than planned.
                colon->setFixedWidth(int(std::ceil(PlaceTrail::colonWidthFor(TrailMeasure{}, font))));
                QPalette palette = colon->palette();
                palette.setColor(QPalette::WindowText, colors.primary);
                colon->setPalette(palette);
                colon->setAccessibleName(QString());
                row->addWidget(colon);
            }
            // With an empty name the trim leaves just the chapter number.
            const QString chapterPlace = (in.name + u' ' + chapter).trimmed();
            auto* button =
                new PickerMagnifier(t(u"app.search_in"_s, {{u"place"_s, chapterPlace}}),
                                    m_plan.wide ? std::optional<QString>(in.shortName + u' ' + chapter) : std::nullopt,
                                    font, search(Width::Chapter), m_row);
            button->setObjectName(u"picker-search-chapter"_s);
            row->addWidget(button);
        }
    }
    // Here neither the list nor the find field is open, or findShown would have sent build to the
    // other row.
    if (!in.book) {
        row->addWidget(iconButton(pickerIcon(PickerIcon::List, colors.onSurface), t(u"app.book_list"_s),
                                  u"picker-list-toggle"_s, m_actions.toggleList));
        auto* find = new PickerMagnifier(t(u"app.find_book"_s), std::nullopt, font, m_actions.openFind, m_row);
        find->setObjectName(u"picker-find-open"_s);
        row->addWidget(find);
    }
    // This is the last 4 in both search widths of planHeader.
    row->addSpacing(4);
    row->addWidget(iconButton(shellIcon(ShellIcon::Close, colors.onSurface), t(u"app.close"_s), u"picker-close"_s,
                              m_actions.close));
}

} // namespace qf
