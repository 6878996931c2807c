/*
 * Gathers where this copy gets its data, which build it is and how old its packs are into plain
 * text lines, shows them in a selectable label and copies them as one text. lines() collects the
 * current values from the sources and hands them to aboutLines(), which decides the wording and
 * order and reaches the texts only through the function it is given. The copy button calls lines()
 * afresh, so the clipboard has the values at the click even when the label is older. Nothing here
 * listens for changes: label, icons and colours stay as they are until refresh() is called.
 */
#include "ui/update/AboutThisCopy.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "community/Community.h"
#include "data/packs/Library.h"
#include "data/scripture/LangDb.h"
#include "data/user/MirrorFields.h"
#include "state/StateServices.h"
#include "state/chores/Chores.h"
#include "state/notes/Notes.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/settings/SettingsIcons.h"
#include "ui/shell/CopyLinks.h"
#include "ui/shell/LocalTime.h"
#include "ui/shell/Theme.h"
#include "ui/update/UpdateCheck.h"
#include "ui/widgets/controls/LeadingIconLink.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

QString copySiteHost(const QString& address)
{
    // Strict parsing rejects a malformed address instead of repairing it. A folder such as
    // "/srv/packs" parses but has no host, so it gives an empty result too, which aboutLines()
    // shows as "?".
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() ? url.host() : QString();
}

bool isTestHost(const QString& host)
{
    return host.startsWith(u"test."_s);
}

QString stampLabel(const QString& stamp)
{
    // A stamp handed back unchanged is how stampDay() tells that it found no day in it; the time
    // must not be cut out of such a stamp.
    const QString day = stampDay(stamp);
    if (day == stamp)
        return stamp;
    // The hour is at positions 8 and 9 and the minute at 10 and 11, counted from 0: "2113" there
    // becomes "21:13 UTC".
    return day + u' ' + stamp.mid(8, 2) + u':' + stamp.mid(10, 2) + u" UTC"_s;
}

// `t` takes a text key with one parameter name and its value; an empty name means a text without
// parameters.
QStringList aboutLines(const QString& communitySite, const std::optional<QString>& contactLine,
                       const QString& dataAddress, const QList<AboutPack>& packs, const QString& dataHost,
                       const std::function<QString(const QString&, const QString&, const QString&)>& t)
{
    QStringList lines;
    QString site = t(u"app.about_site"_s, u"site"_s, dataHost.isEmpty() ? u"?"_s : dataHost);
    if (isTestHost(dataHost))
        site += u' ' + t(u"app.about_test_site"_s, {}, {});
    lines << site;
    lines << t(u"app.about_build"_s, u"build"_s, stampLabel(versionLine()));
    lines << t(u"app.about_data_from"_s, u"url"_s, dataAddress);
    lines << t(u"app.about_comments"_s, u"url"_s, communitySite);
    for (const AboutPack& pack : packs) {
        QString line = pack.label + u": "_s + Library::builtLabel(pack.builtAt);
        // Three cases: no catalogue time, or an empty one, ends the line after the pack's own
        // build time; an equal time adds the "newest" text; a different one adds the "newer" text
        // with the catalogue's time. The raw stamps are compared, not their labels.
        if (pack.catalogue && !pack.catalogue->isEmpty())
            line += u" · "_s + (*pack.catalogue == pack.builtAt
                                    ? t(u"app.about_newest"_s, {}, {})
                                    : t(u"app.data_newer"_s, u"date"_s, Library::builtLabel(*pack.catalogue)));
        lines << line;
    }
    if (contactLine)
        lines << *contactLine;
    return lines;
}

AboutThisCopy::AboutThisCopy(AboutThisCopySources sources, std::function<void(QWidget*)> openWhatsNew, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources)), m_title(new QLabel(this)), m_copy(new QPushButton(this)),
      m_lines(new QLabel(this)), m_whatsNew(new LeadingIconLink({}, this))
{
    setObjectName(u"about-this-copy"_s);
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    followParentFont(m_title, 1.0);
    m_copy->setObjectName(u"about-copy"_s);
    m_copy->setFlat(true);
    m_lines->setObjectName(u"about-lines"_s);
    m_lines->setTextFormat(Qt::PlainText);
    m_lines->setWordWrap(true);
    m_lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    followParentFont(m_lines, 0.9);
    m_whatsNew->setObjectName(u"about-whats-new"_s);
    auto* header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(m_copy);
    auto* whatsNewRow = new QHBoxLayout;
    whatsNewRow->addWidget(m_whatsNew);
    whatsNewRow->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, spacing::tiny, 0, spacing::tiny);
    column->addLayout(header);
    column->addWidget(m_lines);
    column->addLayout(whatsNewRow);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { copyAndSay(this, m_sources.texts, lines().join(u'\n'), m_sources.texts.t(u"app.copied"_s)); });
    // The function is moved into the connection, which keeps it as long as the section lives. An
    // empty one makes the click do nothing.
    connect(m_whatsNew, &QPushButton::clicked, this, [this, open = std::move(openWhatsNew)] {
        if (open)
            open(this);
    });
    refresh();
}

QStringList AboutThisCopy::lines() const
{
    // Without a function, or before there is a base, the data address stays empty and the site
    // line shows "?".
    const QString base = m_sources.dataBase ? m_sources.dataBase() : QString();
    // A local folder shows as a file address.
    QString dataAddress = base;
    if (base.startsWith(u'/'))
        dataAddress = QUrl::fromLocalFile(base).toString();
    QHash<QString, QString> catalogue;
    const bool fetched = m_sources.chores.siteDatasets().has_value();
    if (fetched)
        for (const DatasetInfo& info : *m_sources.chores.siteDatasets())
            catalogue.insert(info.name, info.builtAt);
    QList<AboutPack> packs;
    const DatabaseKeeper& keeper = m_sources.databases;
    // Gives nothing both before the site's datasets are fetched and for a pack they do not list,
    // so that the pack's line makes no claim about being newest.
    const auto withCatalogue = [&](const QString& name) -> std::optional<QString> {
        if (!fetched || !catalogue.contains(name))
            return std::nullopt;
        return catalogue.value(name);
    };
    if (CoreData* core = keeper.core())
        packs.append({m_sources.texts.t(u"app.about_core"_s), core->builtAt(), withCatalogue(u"core.sqlite"_s)});
    QStringList codes = keeper.openLangs();
    // Sorted so that the pack lines keep one order, whatever order the languages were opened in.
    codes.sort();
    // A code without a database is passed over. The catalogue is looked up by file name: "de" is
    // labelled "DE" but looked up as "lang_de.sqlite".
    for (const QString& code : codes)
        if (LangDb* db = keeper.lang(code))
            packs.append({code.toUpper() + u" · "_s + db->editionName(), db->meta().value(u"built_at"_s),
                          withCatalogue(u"lang_"_s + code + u".sqlite"_s)});
    std::optional<QString> contact;
    // Without a contact time there is no line at all. With one, contactOk() picks only the
    // wording; the time follows in brackets either way, in UTC or local time by the setting.
    if (const std::optional<QDateTime>& at = m_sources.chores.contactAt())
        contact = m_sources.texts.t(m_sources.chores.contactOk() ? u"app.pub_checked"_s : u"app.pub_check_failed"_s) +
                  u" ("_s + shownTime(*at, m_sources.fields.timesInUtc).toString(u"yyyy-MM-dd HH:mm"_s) + u')';
    const StateServices& state = m_sources.texts;
    return aboutLines(m_sources.notes.site(), contact, dataAddress, packs, copySiteHost(base),
                      [&state](const QString& key, const QString& name, const QString& value) {
                          return name.isEmpty() ? state.t(key) : state.t(key, TextParams{{name, value}});
                      });
}

void AboutThisCopy::refresh()
{
    m_title->setText(m_sources.texts.t(u"app.about_copy"_s));
    m_copy->setText(m_sources.texts.t(u"app.copy"_s));
    m_whatsNew->setText(m_sources.texts.t(u"app.whats_new"_s));
    // The colour is drawn into the icons, so a change of theme reaches them only through another
    // refresh().
    const QColor ink = colorsOf(this).onSurfaceVariant;
    m_copy->setIcon(settingsIcon(SettingsIcon::Copy, ink, 18));
    m_whatsNew->setIcon(settingsIcon(SettingsIcon::New, ink, 18));
    const QString text = lines().join(u'\n');
    // The label's text can be selected; leaving an equal text alone keeps a selection through
    // repeated refreshes.
    if (m_lines->text() != text)
        m_lines->setText(text);
}

} // namespace qf
