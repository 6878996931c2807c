#pragma once
// A page listing many verses of one edition under a title with their count, the words of one
// Strong's number in bold; it opens at a chosen book, and a row opens the preview of its verse.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "data/records/Records.h"

class QListView;

namespace qf {

class DatabaseKeeper;
class Openers;
class PageBar;
class Packs;
class Reading;
class StateServices;

// What the list reads: its edition, the texts of its bar, and the preview a row opens.
struct VerseListSources
{
    const StateServices& texts;
    const DatabaseKeeper& databases;
    // Also for its languagesChanged: the rows come from the open editions.
    const Reading& reading;
    // Only its packsChanged.
    const Packs& packs;
    Openers& openers;
};

class VerseListScreen : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QList<Unit>()>;

    // `load` is called on every rebuild; `strongs` marks its words; `anchorBook` is where it opens.
    // Shows nothing before the first rebuild(); loads again when the open packs change.
    VerseListScreen(const VerseListSources& sources, QString title, QString lang, Loader load,
                    std::optional<QString> strongs = std::nullopt, std::optional<int> anchorBook = std::nullopt,
                    QWidget* parent = nullptr);

    void rebuild();

    // The first row whose book is at least `anchorBook` (the last row when none is, 0 without an
    // anchor or rows).
    static int anchorIndex(const QList<Unit>& units, std::optional<int> anchorBook);
    // The words of the tagged text one space apart, with the (start, length) of those whose tags
    // hold `strongs`.
    static std::pair<QString, QList<std::pair<int, int>>> highlightTagged(const QString& tagged,
                                                                          const std::optional<QString>& strongs);

    QListView* list() const { return m_list; }
    const QList<Unit>& units() const { return m_units; }

private:
    void scrollToAnchor(int row);

    const DatabaseKeeper& m_databases;
    const Reading& m_reading;
    Openers& m_openers;
    QString m_title;
    QString m_lang;
    Loader m_load;
    std::optional<QString> m_strongs;
    std::optional<int> m_anchorBook;
    QList<Unit> m_units;
    PageBar* m_bar;
    QListView* m_list;
    bool m_anchored = false;
    bool m_built = false;
};

} // namespace qf
