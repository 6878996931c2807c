#pragma once
// The about-this-copy section of the settings' about group: the website this copy talks to (and
// whether it is the test website), the build, where languages and comments come from, each open
// pack's build time against the catalogue, and the last contact with the website. The lines copy
// in one go ("about-copy"); "about-whats-new" opens what's new. Its owner calls refresh() after
// changes (the settings page does on each of its own).

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qf {

class Chores;
class DatabaseKeeper;
class LeadingIconLink;
class Notes;
class StateServices;
struct MirrorFields;

// What the section reads.
struct AboutThisCopySources
{
    const Chores& chores;
    const Notes& notes;
    const DatabaseKeeper& databases;
    const StateServices& texts;
    const MirrorFields& fields;
    // The pack library's base; empty before the library exists.
    std::function<QString()> dataBase;
};

// One pack line: its label, its own build time and the catalogue's (none without one).
struct AboutPack
{
    QString label;
    QString builtAt;
    std::optional<QString> catalogue;
};

// The host of an address; empty when it does not parse or has none.
QString copySiteHost(const QString& address);
// A test website's host begins "test." (the test badge follows the same rule).
bool isTestHost(const QString& host);
// This build's stamp as "2026-12-02 21:13 UTC"; a stamp of another form unchanged.
QString stampLabel(const QString& stamp);
// The section's lines, in order.
QStringList aboutLines(const QString& communitySite, const std::optional<QString>& contactLine,
                       const QString& dataAddress, const QList<AboutPack>& packs, const QString& dataHost,
                       const std::function<QString(const QString& key, const QString& name, const QString& value)>& t);

class AboutThisCopy : public QWidget
{
    Q_OBJECT

public:
    // `openWhatsNew` opens the what's-new page; what `sources` names outlives the section.
    AboutThisCopy(AboutThisCopySources sources, std::function<void(QWidget* context)> openWhatsNew,
                  QWidget* parent = nullptr);

    void refresh();
    QStringList lines() const;

private:
    AboutThisCopySources m_sources;
    QLabel* m_title;
    QPushButton* m_copy;
    QLabel* m_lines;
    LeadingIconLink* m_whatsNew;
};

} // namespace qf
