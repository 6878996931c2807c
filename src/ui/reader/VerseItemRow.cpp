#include "ui/reader/VerseItemRow.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "data/records/TaggedText.h"
#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kSpacedAbove = 14;
constexpr int kAbove = 2;
constexpr int kBelow = 2;
constexpr int kColumnGap = 12;
constexpr int kStackGap = 6;
constexpr int kSectionGap = 6;

QFont sectionFont(const ReaderLook& look)
{
    QFont font = look.bible;
    font.setPixelSize(std::max(1, int(std::lround(look.fontSize * 0.92))));
    font.setItalic(true);
    return font;
}

} // namespace

VerseItemRow::VerseItemRow(const ReaderLook& look, ReaderItem item, bool prose, bool spaced)
    : m_look(look), m_item(std::move(item)), m_prose(prose), m_above(spaced ? kSpacedAbove : kAbove)
{
    const LoadedChapter& chapter = *m_item.chapter;
    const AlignedRow& first = chapter.rows.at(m_item.rows.first());
    for (const ParaMark& mark : chapter.paras.value(first.unit.ref.verse))
        if (mark.word < 0 && mark.kind == u"section"_s && !mark.text.isEmpty())
            m_sections.append(mark.text);

    addPart(look.primary, m_item.primaryUnits(), true);
    if (look.languages > 1) {
        for (const QString& code : look.parallels) {
            QList<Unit> units;
            for (int index : m_item.rows)
                units += chapter.rows.at(index).parallels.value(code);
            addPart(code, units, false);
        }
    }
}

PlainVerseText::Piece VerseItemRow::pieceOf(const QString& lang, const Unit& unit, bool primary, bool withLeading) const
{
    const LoadedChapter& chapter = *m_item.chapter;
    PlainVerseText::Piece piece;
    piece.number = QString::number(unit.ref.verse);
    if (!primary) {
        // A parallel verse from another chapter shows where it is from.
        const int expected = m_look.sideBySide ? chapter.otherChapters.value(lang, unit.ref.chapter) : chapter.chapter;
        if (unit.ref.chapter != expected)
            piece.number = QString::number(unit.ref.chapter) + u':' + QString::number(unit.ref.verse);
    }
    if (withLeading && !m_look.sideBySide && m_look.languages > 1 && m_look.versionOf)
        piece.leading = m_look.versionOf(lang, chapter.book);
    piece.text = plainJoined(unit.text, m_look.wordJoin.value(lang, u" "_s));
    piece.current = primary && m_look.current && *m_look.current == unit.ref;
    return piece;
}

void VerseItemRow::addPart(const QString& lang, const QList<Unit>& units, bool primary)
{
    Part part;
    part.lang = lang;
    const bool rtl = m_look.rtl.value(lang);
    if (m_prose) {
        // Primary verses after a poetry mark, parallel ones after any paragraph mark, start a line.
        const LoadedChapter& chapter = *m_item.chapter;
        QList<PlainVerseText::Piece> pieces;
        for (int i = 0; i < units.size(); ++i) {
            const Unit& unit = units.at(i);
            PlainVerseText::Piece piece = pieceOf(lang, unit, primary, i == 0);
            if (i > 0) {
                if (primary) {
                    for (const ParaMark& mark : chapter.paras.value(unit.ref.verse))
                        piece.newLine = piece.newLine || (mark.word < 0 && mark.kind == u"poetry"_s);
                } else if (m_look.parasOf) {
                    const auto marks = m_look.parasOf(lang, chapter.book, unit.ref.chapter).value(unit.ref.verse);
                    for (const ParaMark& mark : marks)
                        piece.newLine =
                            piece.newLine || (mark.word < 0 && (startsParagraph(mark) || mark.kind == u"poetry"_s));
                }
            }
            pieces.append(piece);
        }
        if (!units.isEmpty()) {
            m_keys.append(u"p."_s + lang + u'.' + units.first().ref.toString());
            part.blocks.push_back(std::make_unique<PlainVerseText>(m_look, pieces, rtl));
        }
    } else {
        for (const Unit& unit : units) {
            m_keys.append(lang + u'.' + unit.ref.toString());
            part.blocks.push_back(std::make_unique<PlainVerseText>(
                m_look, QList<PlainVerseText::Piece>{pieceOf(lang, unit, primary, true)}, rtl));
        }
    }
    m_parts.push_back(std::move(part));
}

int VerseItemRow::heightForWidth(int width)
{
    if (width == m_width)
        return m_height;
    m_width = width;
    m_sectionHeight = 0;
    if (!m_sections.isEmpty()) {
        const QFontMetrics metrics(sectionFont(m_look));
        for (const QString& line : m_sections)
            m_sectionHeight +=
                metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, line).height() + kSectionGap;
    }
    const int parts = int(m_parts.size());
    int body = 0;
    if (m_look.sideBySide && parts > 1) {
        const int column = std::max(1, (width - kColumnGap * (parts - 1)) / parts);
        for (Part& part : m_parts) {
            part.height = 0;
            for (auto& block : part.blocks)
                part.height += block->layout(column);
            body = std::max(body, part.height);
        }
    } else {
        for (Part& part : m_parts) {
            part.height = 0;
            for (auto& block : part.blocks)
                part.height += block->layout(width);
            body += part.height;
        }
        if (parts > 1)
            body += kStackGap;
    }
    m_height = m_above + m_sectionHeight + body + kBelow;
    return m_height;
}

void VerseItemRow::paint(QPainter& painter, const QRect& rect)
{
    heightForWidth(rect.width());
    int y = rect.top() + m_above;
    if (!m_sections.isEmpty()) {
        const QFont font = sectionFont(m_look);
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(m_look.muted);
        for (const QString& line : m_sections) {
            const QRect box = metrics.boundingRect(QRect(0, 0, rect.width(), 10000), Qt::TextWordWrap, line);
            painter.drawText(QRect(rect.left(), y, rect.width(), box.height()), Qt::AlignHCenter | Qt::TextWordWrap,
                             line);
            y += box.height() + kSectionGap;
        }
    }
    const int parts = int(m_parts.size());
    if (m_look.sideBySide && parts > 1) {
        const int column = std::max(1, (rect.width() - kColumnGap * (parts - 1)) / parts);
        // Columns run from the reading direction's start edge.
        const bool mirrored = painter.layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < parts; ++i) {
            const int slot = mirrored ? parts - 1 - i : i;
            int top = y;
            const double x = rect.left() + slot * (column + kColumnGap);
            for (const auto& block : m_parts[i].blocks) {
                block->paint(painter, QPointF(x, top));
                top += block->height();
            }
        }
        return;
    }
    for (const Part& part : m_parts) {
        for (const auto& block : part.blocks) {
            block->paint(painter, QPointF(rect.left(), y));
            y += block->height();
        }
    }
}

QStringList VerseItemRow::partTexts() const
{
    QStringList texts;
    for (const Part& part : m_parts) {
        QStringList blocks;
        for (const auto& block : part.blocks)
            blocks.append(block->text());
        texts.append(blocks.join(u'\n'));
    }
    return texts;
}

} // namespace qf
