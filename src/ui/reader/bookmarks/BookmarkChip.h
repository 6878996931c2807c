#pragma once
// One bookmark in the bookmark bar: a rounded box in the bookmark's colour with its short
// reference; a tap goes there, a press and hold moves the bookmark here. The active bookmark's
// chip is checked, bold, with a strong border and a bookmark sign.

#include <QAbstractButton>

#include "ui/reader/bookmarks/BookmarkPlaces.h"

class QTimer;

namespace qf {

class BookmarkChip : public QAbstractButton
{
    Q_OBJECT

public:
    // The key is "bm-chip-" and the id.
    BookmarkChip(qint64 id, QWidget* parent = nullptr);

    qint64 id() const { return m_id; }
    // `border` is the active chip's border colour.
    void setLook(const QString& text, const BookmarkColors& colors, const QColor& border, bool active);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped(qint64 id);
    void held(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    qint64 m_id;
    BookmarkColors m_colors;
    QColor m_border;
    bool m_active = false;
    bool m_held = false;
    QTimer* m_hold;
    QObject* m_activeMark = nullptr;
};

} // namespace qf
