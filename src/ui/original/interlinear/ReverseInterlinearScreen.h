#pragma once
// One chapter of the reader's own Bible, each verse a row of word columns with the original word
// and its Strong's numbers under each run of the reader's words. Chips choose among the editions
// that carry tags; the bar turns the edition's chapters and goes back to the original-language
// reading screen, which takes this page's place. Made only while the core is open.

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "data/original/ReverseInterlinear.h"
#include "data/records/Records.h"
#include "ui/original/OlPageSources.h"

class QLabel;
class QToolButton;

namespace qf {

class LangDb;
class Openers;
class PositionedList;

class ReverseInterlinearScreen : public QWidget
{
    Q_OBJECT

public:
    // Opens at the King James verse `place` in the edition `lang` (the primary one when not open).
    ReverseInterlinearScreen(const OlPageSources& sources, Openers& openers, Ref place, QString lang,
                             QWidget* parent = nullptr);

    // The edition's chapter before (-1) or after (+1); nothing past either end.
    void turn(int step);
    // Shows the edition `code` at the place now shown; nothing when it cannot be opened.
    void chooseLanguage(const QString& code);
    // Puts the original-language reading screen in this page's place.
    void openOriginal();

    const QString& lang() const { return m_lang; }
    int book() const { return m_book.value_or(0); }
    int chapter() const { return m_chapter; }
    const QList<RilVerse>& verses() const { return m_verses; }
    // The codes offered as chips, in order.
    QStringList menuLangs();
    PositionedList* list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the list out anew when the chapter, the edition, the chips or the text size changed.
    void refresh();
    LangDb* edition() const;
    const QList<RilVerse>& versesOf(LangDb& edition);
    Ref firstKjvOf(qsizetype row) const;
    void layBar();
    void refreshBar(LangDb& edition);
    void paintIcons();
    QWidget* makeRow(int index, LangDb& edition, const QStringList& langs);
    QWidget* makeChips(LangDb& edition, const QStringList& langs);
    QWidget* makeVerse(const RilVerse& verse, LangDb& edition);
    // The widest a column may be at the list's width now.
    int columnWidth() const;
    // Makes the rows again when some were made for another column width than the list's now.
    void followWidth();

    OlPageSources m_sources;
    Openers& m_openers;
    Ref m_place;
    QString m_lang;
    std::optional<int> m_book;
    int m_chapter = 0;
    int m_index = 0;
    QString m_key;
    QList<RilVerse> m_verses;
    QString m_shown;        // what the list was laid out for
    QSet<int> m_madeWidths; // the column widths the live rows were made for
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_original = nullptr;
    PositionedList* m_list = nullptr;
};

} // namespace qf
