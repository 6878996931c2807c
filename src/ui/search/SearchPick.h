#pragma once
// The picking of verse rows in the search results: the rows of the answer on screen register in
// their shown order, a long press starts picking with an anchor, a tap picks a run from the anchor
// or toggles one row. A new search (another signature) ends picking.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "ui/widgets/lists/ListSelection.h"

namespace qf {

class SearchPick : public QObject
{
    Q_OBJECT

public:
    struct Picked
    {
        QString lang;
        Unit unit;
    };

    explicit SearchPick(QObject* parent = nullptr);

    // Before the rows of an answer register: empties the order; another signature also forgets
    // the rows and leaves picking. Does not notify.
    void beginBuild(const QString& signature);
    // Registers a row; gives its id (code ":" sequence number).
    QString add(const QString& lang, const Unit& unit);

    void start();
    void longPress(const QString& id);
    void tap(const QString& id);
    void leave();
    void clear();
    void addAll();

    // The selection itself, for a select bar; changes through it are announced with notify().
    ListSelection<QString>* selection() { return &m_selection; }
    const QList<QString>& order() const { return m_order; }
    void notify() { Q_EMIT changed(); }

    bool active() const { return m_selection.active(); }
    bool hasAnchor() const { return m_selection.anchor().has_value(); }
    qsizetype count() const { return m_selection.count(); }
    QSet<QString> pickedIds() const;
    // The chosen rows: those on screen in their order, then chosen ones no longer shown.
    QList<Picked> chosen() const;

Q_SIGNALS:
    void changed();

private:
    ListSelection<QString> m_selection;
    QString m_signature;
    QList<QString> m_order;
    QSet<QString> m_registered;
    QHash<QString, Picked> m_rows;
};

// The King James verses of the picks as sorted spans, neighbouring verses of a chapter joined.
QList<Span> pickedSpans(const QList<SearchPick::Picked>& picks);

} // namespace qf
