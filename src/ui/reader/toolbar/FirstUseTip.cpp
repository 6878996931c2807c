/*
 * Builds a banner of icon, text and button once, then fills and shows it on refresh(). The
 * constructor sets no texts, colours or visibility, so refresh() has to run before the banner is
 * of use, and again when the theme, the language or a condition of wanted() changes. The button
 * stores the setting that wanted() reads back.
 */
#include "ui/reader/toolbar/FirstUseTip.h"

#include <exception>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "data/user/SettingsTable.h"
#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/reader/toolbar/ReaderIcons.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

} // namespace

FirstUseTip::FirstUseTip(Settings& settings, const ViewState& view, std::function<bool()> storeOpen,
                         const StateServices& texts, QWidget* parent)
    : QFrame(parent), m_settings(settings), m_view(view), m_storeOpen(std::move(storeOpen)), m_texts(texts),
      m_icon(new QLabel(this)), m_text(new QLabel(this)), m_gotIt(new QPushButton(this))
{
    setObjectName(u"reader-tip"_s);
    setAutoFillBackground(true);
    m_text->setObjectName(u"reader-tip-text"_s);
    // Plain text keeps Qt from reading markup into a translated string.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_gotIt->setObjectName(u"reader-tip-got-it"_s);
    m_gotIt->setFlat(true);
    m_gotIt->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spacing::medium, spacing::small, spacing::small, spacing::small);
    row->setSpacing(spacing::medium);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    row->addWidget(m_gotIt, 0, Qt::AlignVCenter);
    connect(m_gotIt, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failed write is reported here. The
        // banner still hides, but with nothing stored the next refresh() can show it again.
        try {
            m_settings.setSetting(Setting::TipSeen, u"1"_s);
        } catch (const std::exception& error) {
            reportException(error, u"reader tip"_s);
        }
        // Nothing else shows that the tip was seen.
        hide();
    });
}

bool FirstUseTip::wanted() const
{
    if (m_view.immersive())
        return false;
    // Asked before the setting is read; a missing callback counts as a closed store.
    if (!m_storeOpen || !m_storeOpen())
        return false;
    try {
        // A setting that was never stored differs from "1", so the tip is wanted.
        return m_settings.setting(Setting::TipSeen).value_or(QString()) != u"1"_s;
    } catch (const std::exception& error) {
        reportException(error, u"reader tip"_s);
        // When the setting can't be read the tip stays away.
        return false;
    }
}

void FirstUseTip::refresh()
{
    const ThemeColors& colours = colorsOf(parentWidget() ? parentWidget() : this);
    QPalette look = palette();
    // The Window colour shows because the constructor turned on autoFillBackground.
    look.setColor(QPalette::Window, colours.secondaryContainer);
    look.setColor(QPalette::WindowText, colours.onSecondaryContainer);
    setPalette(look);
    m_icon->setPixmap(readerIcon(ReaderIcon::Touch, colours.onSecondaryContainer).pixmap(24, 24));
    m_text->setText(m_texts.t(u"app.first_tip"_s));
    m_gotIt->setText(m_texts.t(u"app.got_it"_s));
    setVisible(wanted());
}

} // namespace qf
