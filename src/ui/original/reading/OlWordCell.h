#pragma once
// One original word of the original-language reading screen: the word, its transliteration and its
// meaning one under the other, centred, painted. A click (or Enter) acts on the word, a right click
// or the menu key is the long press; it takes the focus by Tab.

#include <functional>

#include <QFont>
#include <QString>
#include <QWidget>

#include "ui/original/reading/OlReadingRules.h"

namespace qf {

// What a word cell shows and how.
struct OlWordLook
{
    QString text;     // as shown
    QString translit; // empty: no line
    OlMeaning meaning;
    bool hebrew = false;     // the word runs right to left
    bool editionRtl = false; // the meaning in the edition's direction
    QFont word;
    QFont small;
    int maxWidth = 150;
    bool lit = false;
    bool inStretch = false;
    bool stretchEnd = false;
    QString meaningKey; // the key of the meaning line's box
    QString stretchKey; // the key of the cell's box while it lies in a stretch or ends one
};

class OlWordCell : public QWidget
{
    Q_OBJECT

public:
    explicit OlWordCell(OlWordLook look, QWidget* parent = nullptr);

    // The size at its text (the meaning wraps onto at most three lines).
    QSize sizeHint() const override { return m_size; }
    const OlWordLook& look() const { return m_look; }
    // Lit or not, painted again in place (the size stays).
    void setLit(bool on);
    // The meaning as drawn (cut with an ellipsis after three lines).
    const QString& meaning() const { return m_look.meaning.line; }

    std::function<void()> onTap;
    std::function<void()> onLongPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void measure();

    OlWordLook m_look;
    QSize m_size;
    QStringList m_meaningLines;
    int m_meaningTop = 0;
};

} // namespace qf
