#pragma once
// The topics tab: every topic of the topical indexes, narrowed by a filter box and by index
// chips, each row opening the topic's page (and recording it in the history). Made while the core
// is open; reads its topic list once.

#include <QString>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;

namespace qf {

class DatabaseKeeper;
class FindBox;
class History;
class HistoryArrows;
class Openers;
class Packs;
class Reading;
class StateServices;
class TopicsModel;
struct MirrorFields;

// The shown name of an index: "xref.src_thompson", "xref.src_torrey", else "xref.src_nave", without
// colons (also full-width ones), trimmed.
QString topicSourceName(const StateServices& texts, const QString& source);

// What the topics tab reads, records and opens.
struct TopicsScreenSources
{
    Reading& reading; // the list is the primary language's
    Packs& packs;
    History& history; // records the topics opened; the arrows step through it
    const DatabaseKeeper& databases;
    const StateServices& texts;
    const MirrorFields& fields;
    Openers& openers;
};

class TopicsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TopicsScreen(const TopicsScreenSources& sources, QWidget* parent = nullptr);

    void rebuild();
    QListView* list() const { return m_list; }
    TopicsModel* model() const { return m_model; }
    // The key of each row as the list shows it.
    QStringList rowKeys() const;
    // Opens the row: records the topic and pushes its page.
    void openRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(const QString& source);
    void refilter();
    void readSource();

    Reading& m_reading;
    History& m_history;
    const DatabaseKeeper& m_databases;
    const StateServices& m_texts;
    const MirrorFields& m_fields;
    Openers& m_openers;
    HistoryArrows* m_arrows;
    FindBox* m_filter;
    QWidget* m_chips;
    QList<QPushButton*> m_chipButtons;
    QLabel* m_count;
    QListView* m_list;
    TopicsModel* m_model;
    QString m_query;
    QString m_source;
    QString m_readLang; // the primary language the list was read for
};

} // namespace qf
