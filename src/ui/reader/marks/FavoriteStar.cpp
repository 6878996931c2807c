/*
 * Shows whether one item is a favourite and switches that on a click. Clicks and changes of tags,
 * languages, packs or theme all end in rebuild(), which reads the state again and then sets the
 * icon, tooltip and accessible name. m_on keeps the last state read, and press() asks for its
 * opposite.
 */
#include "ui/reader/marks/FavoriteStar.h"

#include <exception>

#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

FavoriteStar::FavoriteStar(Tags& tags, const Reading& reading, const Packs& packs, const Settings& settings,
                           const StateServices& texts, QString kind, QString itemKey, QString lang, QString label,
                           QWidget* parent)
    : QToolButton(parent), m_tags(tags), m_texts(texts), m_kind(std::move(kind)), m_itemKey(std::move(itemKey)),
      m_lang(std::move(lang)), m_label(std::move(label))
{
    setObjectName(u"fav-"_s + m_kind + u'-' + m_itemKey);
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &FavoriteStar::press);
    connect(&tags, &Tags::tagsChanged, this, &FavoriteStar::rebuild);
    connect(&reading, &Reading::languagesChanged, this, &FavoriteStar::rebuild);
    connect(&packs, &Packs::packsChanged, this, &FavoriteStar::rebuild);
    // Other settings are ignored; the theme matters because the icon is drawn in its colours.
    connect(&settings, &Settings::settingChanged, this, [this](Setting key) {
        if (key == Setting::Theme)
            rebuild();
    });
}

void FavoriteStar::rebuild()
{
    // A failed read is reported and leaves the star shown as off, so the button still gets an icon
    // and a name.
    bool on = false;
    try {
        on = m_tags.isFavorite(m_kind, m_itemKey);
    } catch (const std::exception& error) {
        reportException(error, u"favourite star"_s);
    }
    m_on = on;
    const ThemeColors& colours = colorsOf(this);
    setIcon(on ? readerIcon(ReaderIcon::StarFilled, colours.gold)
               : readerIcon(ReaderIcon::Star, colours.onSurfaceVariant));
    // The text names what a click will do, not the present state: "app.unfavorite" while the star
    // is on.
    const QString tip = m_texts.t(on ? u"app.unfavorite"_s : u"app.favorite"_s);
    setToolTip(tip);
    setAccessibleName(tip);
}

void FavoriteStar::press()
{
    try {
        m_tags.setFavorite(m_kind, m_itemKey, m_lang, m_label, !m_on);
    } catch (const std::exception& error) {
        reportException(error, u"favourite star"_s);
    }
    // Runs after a failed write too, so the star shows what the tags now report rather than what
    // the click asked for.
    rebuild();
}

QSet<QString> favoriteStrongs(const Tags& tags)
{
    return tags.favoriteKeys();
}

} // namespace qf
