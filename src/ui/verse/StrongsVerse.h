#pragma once
// A verse as one line with the Strong's numbers written after the tagged words: as plain text to
// copy, and as a view whose numbers answer a click. Parenthesised numbers are left out.

#include <functional>
#include <memory>

#include <QSet>
#include <QStringList>
#include <QWidget>

#include "data/records/Records.h"
#include "ui/reader/ReaderLook.h"

namespace qf {

class LangDb;
class SpanLayout;

using FormsFn = std::function<QString(const QString&)>;

class StrongsVerse : public QWidget
{
    Q_OBJECT

public:
    // `look` gives the fonts and colours (its fontSize is the size of this line); key
    // "verse-strongs".
    StrongsVerse(const ReaderLook& look, const Unit& unit, LangDb& db, const FormsFn& forms, bool red,
                 std::function<void(const QString& number)> onStrongs, QWidget* parent = nullptr);
    ~StrongsVerse() override;

    // The unit as one plain line: a numbered word, a space, its numbers, then the punctuation cut
    // from its end.
    static QString plain(const Unit& unit, LangDb& db, const FormsFn& forms = {});
    // The numbers in braces of the unit's words, in order of first appearance, each once.
    static QStringList numbersOf(const Unit& unit);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    // The laid-out line; each number's piece carries the key "vs-num-" + word index + "-" + number.
    const SpanLayout& spans() const;
    // The numbers shown, in order (for checks).
    QStringList shownNumbers() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ReaderLook m_look;
    std::unique_ptr<SpanLayout> m_layout;
    std::function<void(const QString&)> m_onStrongs;
};

} // namespace qf
