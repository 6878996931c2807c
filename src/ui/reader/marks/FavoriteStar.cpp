#include "ui/reader/marks/FavoriteStar.h"

#include <exception>

#include "platform/ErrorReport.h"
#include "state/AppState.h"
#include "state/bookmarks/Tags.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

FavoriteStar::FavoriteStar(QString kind, QString itemKey, QString lang, QString label, QWidget* parent)
    : QToolButton(parent), m_kind(std::move(kind)), m_itemKey(std::move(itemKey)), m_lang(std::move(lang)),
      m_label(std::move(label))
{
    setObjectName(u"fav-"_s + m_kind + u'-' + m_itemKey);
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &FavoriteStar::press);
}

void FavoriteStar::rebuild()
{
    AppState& state = AppScope::of(this);
    bool on = false;
    try {
        on = state.tags().isFavorite(m_kind, m_itemKey);
    } catch (const std::exception& error) {
        reportException(error, u"favourite star"_s);
    }
    m_on = on;
    const ThemeColors& colours = colorsOf(this);
    setIcon(on ? readerIcon(ReaderIcon::StarFilled, colours.gold)
               : readerIcon(ReaderIcon::Star, colours.onSurfaceVariant));
    const QString tip = state.t(on ? u"app.unfavorite"_s : u"app.favorite"_s);
    setToolTip(tip);
    setAccessibleName(tip);
}

void FavoriteStar::press()
{
    AppState& state = AppScope::read(this);
    try {
        state.tags().setFavorite(m_kind, m_itemKey, m_lang, m_label, !m_on);
    } catch (const std::exception& error) {
        reportException(error, u"favourite star"_s);
    }
    rebuild();
}

QSet<QString> favoriteStrongs(AppState& state)
{
    return state.tags().favoriteKeys();
}

} // namespace qf
