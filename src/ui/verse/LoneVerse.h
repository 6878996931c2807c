#pragma once
// One verse drawn large on its own, as the reader draws it; a click on a word hands the word on.
// Neither its number nor the verse as a whole answers a click.

#include <functional>
#include <memory>

#include <QWidget>

#include "ui/reader/ReaderLook.h"

namespace qf {

class VerseText;

class LoneVerse : public QWidget
{
    Q_OBJECT

public:
    using WordTap = std::function<void(int index, const Word& word, bool tagged)>;

    LoneVerse(const ReaderLook& look, VerseSetup setup, WordTap onWord, QWidget* parent = nullptr);
    ~LoneVerse() override;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;
    const VerseText& text() const { return *m_text; }
    // Lights the piece being heard (no light: token -1 and not whole); repaints only on a change.
    void setLight(const KjvLight& light);
    const KjvLight& light() const { return m_setup.light; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ReaderLook m_look;
    VerseSetup m_setup;
    std::unique_ptr<VerseText> m_text;
    WordTap m_onWord;
};

} // namespace qf
