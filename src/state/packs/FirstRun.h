#pragma once
// The first-run model the first-run pages show and drive: the offered languages in the reader's own
// order (the device's languages first), the chosen reading language and the extra ones ticked, the
// website list once it comes (which may re-order the offer), and the one answer. Also the record
// forms of the settings "first_run" and "first_run_tries", and which failures count as connection
// failures. All on the interface thread.
//
// Packs::showFirstRunPages makes one with hasBase from BaseBundle::load and deviceCodes of the
// system's languages, hands the website list to listCame()/listFailedNow(), and waits for
// answered(); wanted() decides whether the pages are owed at all.

#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/packs/DatasetInfo.h"
#include "platform/Result.h"

namespace qf {

struct FirstRunChoice
{
    QString chosen;
    QStringList extras; // in the order of FirstRun::others()
    bool operator==(const FirstRunChoice&) const = default;
};

class FirstRun : public QObject
{
    Q_OBJECT

public:
    // `deviceLanguages` as QLocale::uiLanguages() gives them ("pt-BR", "en"); see deviceCodes().
    FirstRun(bool hasBase, const QStringList& deviceLanguages, QObject* parent = nullptr);

    // Lower-cased language parts, "iw" -> "he", "in" -> "id", "ji" -> "yi", without repeats.
    static QStringList deviceCodes(const QStringList& uiLanguages);
    // QLocale::system().uiLanguages().
    static QStringList systemLanguages();

    int page() const { return m_page; }
    const QStringList& deviceLangs() const { return m_deviceLangs; }
    bool hasBase() const { return m_hasBase; }
    const QString& chosen() const { return m_chosen; }
    bool choseByHand() const { return m_choseByHand; }
    const QSet<QString>& extras() const { return m_extras; }
    const std::optional<QString>& notOffered() const { return m_notOffered; }
    const std::optional<QList<DatasetInfo>>& websiteList() const { return m_websiteList; }
    bool listFailed() const { return m_listFailed; }
    // The offered codes in display order.
    const QStringList& order() const { return m_order; }
    // Set once start() answered.
    const std::optional<FirstRunChoice>& answer() const { return m_answer; }

    // The first-run text in the chosen language; "{name}" placeholders filled from args in order.
    QString text(const QString& key, const QList<QPair<QString, QString>>& args = {}) const;
    QString nameOf(const QString& code) const;
    // Download size (packed when at least 1, else plain) of the code's website entry.
    std::optional<qint64> sizeOf(const QString& code) const;
    // Codes offered on page 2: the order without chosen (and without "en" when hasBase).
    QStringList others() const;
    bool waitsForConnection() const;

    // Page actions; each but start() emits changed().
    void choose(const QString& code);
    void next();
    void back();
    void toggle(const QString& code);
    // Answers once (emits answered()); later calls are ignored.
    void start();

    void listCame(const QList<DatasetInfo>& list);
    void listFailedNow();

    // Whether the pages are owed: no primary setting, no language file or record, no history, no
    // last place.
    static bool wanted(const QStringList& datasetFiles, const QStringList& installedRecordNames,
                       qint64 highestHistoryId, const std::optional<QString>& lastLoc,
                       const std::optional<QString>& primary);
    // The languages to download for an answer: the chosen one (not English when the build carries
    // it), then the extras.
    static QStringList pendingFor(const FirstRunChoice& choice, bool hasBase);
    // "pending:" + codes joined with ",", or "done" when empty.
    static QString recordOf(const QStringList& codes);
    // The valid codes (2 or 3 lower-case letters) of a "pending:" record; empty for anything else.
    static QStringList pendingOf(const QString& record);
    // "de:2,fr:1" both ways; bad items are skipped; the list keeps insertion order.
    static QList<QPair<QString, int>> triesOf(const QString& text);
    static QString triesRecord(const QList<QPair<QString, int>>& tries);
    // True for failures worth trying again at a later start: server errors, time-outs, refused
    // connections, 408 and 429; false for data faults and other 4xx statuses.
    static bool connectionFailure(const Error& error);

Q_SIGNALS:
    void changed();
    void answered(const qf::FirstRunChoice& choice);

private:
    QStringList ordered(const QStringList& list) const;

    int m_page = 1;
    QStringList m_deviceLangs;
    bool m_hasBase = false;
    QString m_chosen;
    bool m_choseByHand = false;
    QSet<QString> m_extras;
    std::optional<QString> m_notOffered;
    std::optional<QList<DatasetInfo>> m_websiteList;
    bool m_listFailed = false;
    QStringList m_order;
    std::optional<FirstRunChoice> m_answer;
};

} // namespace qf
