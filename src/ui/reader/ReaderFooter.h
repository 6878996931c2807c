#pragma once
// The end of the reading list: the place notes button and the previous and next chapter buttons.
// ReaderFooterRow carries it as the list's last row, so it exists only while near the viewport.

#include <functional>

#include <QPointer>
#include <QWidget>

#include "ui/reader/ListRow.h"

class QPushButton;

namespace qf {

class ReaderFooter : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        QString notesText;
        QString previousText;
        QString nextText;
        bool canPrevious = false;
        bool canNext = false;
        // Run after the click has been handled, so that they may replace the list.
        std::function<void()> onNotes;
        std::function<void(int step)> onStep;
    };

    explicit ReaderFooter(Setup setup, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

private:
    Setup m_setup;
};

class ReaderFooterRow : public ListRow
{
public:
    explicit ReaderFooterRow(ReaderFooter::Setup setup);
    ~ReaderFooterRow() override;

    int heightForWidth(int width) override;
    void paint(QPainter& /*painter*/, const QRect& /*rect*/) override {}
    QWidget* widget() override { return m_footer; }

private:
    QPointer<ReaderFooter> m_footer;
};

} // namespace qf
