#pragma once
// The credits page: where the original-language texts and study sources, the core's topical
// indexes, every installed language's edition and credit lines, the recordings and the fonts come
// from, and the way to the software licences. The packs are read once when the page opens and
// again only when the installed packs or the primary language change; until the first reading
// ends the page says it is reading them. Pack texts are shown as plain, selectable text.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/SoftwareLicences.h"
#include "ui/credits/PackCredits.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class PageBar;
class Packs;
class Reading;
class SqlPlatform;
class StateServices;

// What the page reads and shows.
struct CreditsScreenSources
{
    const Reading& reading;
    const Packs& packs;
    const DatabaseKeeper& databases;
    const EditionLabels& labels;
    SqlPlatform& platform;
    const StateServices& texts;
    QString assetsDir;
    // Makes the button that plays the King James recording's publisher message.
    std::function<QWidget*(QWidget* parent)> kjvMessage;
};

class CreditsScreen : public QWidget
{
    Q_OBJECT

public:
    // What `sources` names outlives the page; `licences` are what the software licences page lists.
    CreditsScreen(CreditsScreenSources sources, QList<LicenceNotice> licences, QWidget* parent = nullptr);

    // Reads the packs again when what they depend on changed since the last reading; otherwise
    // leaves the page as it stands.
    void refresh();
    // Whether the first reading has ended.
    bool gathered() const { return m_gathered; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a reading depends on: the open packs' generation, the installed languages, the primary.
    struct Basis
    {
        int generation = -1;
        QStringList readable;
        QString primary;

        friend bool operator==(const Basis&, const Basis&) = default;
    };

    Basis basis() const;
    void gather();
    void fill(const QList<PackCredits>& packs);
    void recolour();
    void openLicences();
    QString t(const QString& key) const;

    CreditsScreenSources m_sources;
    QList<LicenceNotice> m_licences;
    Basis m_basis;
    std::optional<QString> m_notices;
    bool m_gathered = false;
    bool m_pending = false;
    PageBar* m_bar;
    QWidget* m_waiting;
    QScrollArea* m_scroll;
    QList<QLabel*> m_headings;         // of the list shown
    QPushButton* m_software = nullptr; // of the list shown
    bool m_recolouring = false;
};

} // namespace qf
