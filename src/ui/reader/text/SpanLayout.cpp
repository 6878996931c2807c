#include "ui/reader/text/SpanLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// A dot of the underline and the gap after it, as a dotted pen of width 1.6 draws them.
constexpr double kDotSize = 1.6;

// The tile of dots, drawn at twice the size so it stays sharp on high-density screens.
constexpr int kTileWidth = 10;
constexpr int kTileHeight = 4;
constexpr int kTileScale = 2;

const QBrush& dotBrush(const QColor& colour)
{
    static QHash<QRgb, QBrush> brushes;
    const auto found = brushes.constFind(colour.rgba());
    if (found != brushes.cend())
        return *found;
    QImage tile(kTileWidth, kTileHeight, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(kTileScale);
    tile.fill(Qt::transparent);
    QPainter dots(&tile);
    dots.setRenderHint(QPainter::Antialiasing);
    dots.fillRect(QRectF(0, 0, kDotSize, kDotSize), colour);
    dots.end();
    return *brushes.insert(colour.rgba(), QBrush(tile));
}

// The tile cell a device pixel takes from a tile brush with its origin at `origin` (device
// coordinates), along one axis: the raster engine's nearest-pixel fetch through the brush's
// scale, in its 16.16 fixed point and with its rounding down at exact cell edges.
int tileCell(int pixel, double origin, int cells)
{
    const double at = kTileScale * (pixel + 0.5) + (-origin * kTileScale);
    const int fixed = int(at * 65536.0) - 1;
    const int period = cells << 16;
    int cell = fixed % period;
    if (cell < 0)
        cell += period;
    return cell >> 16;
}

// Underlines copied from ready-made strips of dots: what filling a rectangle with the tiled brush
// leaves on its pixels depends only on the tile cell of its first pixel, and copying a strip costs
// far less than filling through a scaled brush, word by word.
class DotStrips
{
public:
    static inline bool enabled = true;

    static constexpr int kWidth = 512;

    // The whole-pixel offset of the painter on its device, or none when its state (a scale,
    // smoothing, antialiasing, opacity, a blend mode) would make a copied strip look different.
    static std::optional<QPoint> offsetOf(const QPainter& painter)
    {
        const QTransform& device = painter.deviceTransform();
        if (device.type() > QTransform::TxTranslate || painter.opacity() != 1 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            (painter.renderHints() & (QPainter::Antialiasing | QPainter::SmoothPixmapTransform)))
            return std::nullopt;
        if (device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy()))
            return std::nullopt;
        return QPoint(int(device.dx()), int(device.dy()));
    }

    // Draws one underline as fillRect(rect, dotBrush(colour)) with the brush origin at the rect's
    // top left would; false when the strips are too short for it.
    static bool draw(QPainter& painter, QPoint offset, const QRectF& rect, const QColor& colour)
    {
        // The pixels an unsmoothed fill covers, and the tile cell it starts with, on the device.
        const QRectF on = rect.translated(offset.x(), offset.y());
        const int left = qRound(on.x());
        const int top = qRound(on.y());
        const int width = qRound(on.right()) - left;
        const int rows = qRound(on.bottom()) - top;
        if (width <= 0 || rows <= 0)
            return true;
        if (width > kWidth || rows > kTileHeight)
            return false;
        const int column = tileCell(left, offset.x() + rect.x(), kTileWidth);
        const int row = tileCell(top, offset.y() + rect.y(), kTileHeight);
        painter.drawImage(QPoint(left - offset.x(), top - offset.y()), strip(colour, column, row, rows),
                          QRect(0, 0, width, rows));
        return true;
    }

private:
    static const QImage& strip(const QColor& colour, int column, int row, int rows)
    {
        static QHash<quint64, QImage> strips;
        const quint64 key = quint64(colour.rgba()) << 8 | quint64(column << 4 | row << 2 | (rows - 1));
        if (const auto found = strips.constFind(key); found != strips.cend())
            return *found;
        const QImage tile = dotBrush(colour).textureImage();
        // A strip takes every other cell of the tile: the brush is drawn at half its pixels.
        QImage made(kWidth, rows, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < rows; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(tile.constScanLine((row + kTileScale * y) % kTileHeight));
            auto* to = reinterpret_cast<QRgb*>(made.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                to[x] = from[(column + kTileScale * x) % kTileWidth];
        }
        if (strips.size() >= 1024)
            strips.clear();
        return *strips.insert(key, made);
    }
};

} // namespace

SpanLayout::SpanLayout(const ReaderLook& look, bool rtl) : m_look(look), m_rtl(rtl) {}

QTextCharFormat SpanLayout::formatOf(const VerseTextSpan& span, bool lights) const
{
    QTextCharFormat format;
    if (span.size != 1) {
        QFont font = m_look.bible;
        font.setPixelSize(std::max(1, int(std::lround(m_look.fontSize * span.size))));
        format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    }
    if (span.bold)
        format.setFontWeight(QFont::Bold);
    if (span.italic)
        format.setFontItalic(true);
    switch (span.role) {
    case SpanRole::Number:
        format.setForeground(span.color.value_or(m_look.accent));
        if (span.background)
            format.setBackground(*span.background);
        break;
    case SpanRole::Leading:
        format.setForeground(m_look.outline);
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(0.4);
        break;
    case SpanRole::Mark:
        format.setForeground(span.color.value_or(m_look.accent));
        break;
    case SpanRole::Comments:
        format.setForeground(m_look.accent);
        break;
    case SpanRole::EditionMarks:
        format.setForeground(m_look.editionMark);
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case SpanRole::Absent:
        format.setForeground(m_look.muted);
        break;
    default:
        if (span.red)
            format.setForeground(m_look.red);
        else if (span.muted)
            format.setForeground(m_look.muted);
        break;
    }
    if (span.lit)
        format.setBackground(m_look.litFill);
    else if (lights) {
        switch (span.highlight) {
        case WordHighlight::Picked:
        case WordHighlight::Chosen:
            format.setBackground(m_look.chosenFill);
            break;
        case WordHighlight::Strongs:
            format.setBackground(m_look.strongsFill);
            break;
        case WordHighlight::Family:
            format.setBackground(withAlpha(m_look.familyFill, 0.55));
            break;
        case WordHighlight::None:
            break;
        }
    }
    return format;
}

namespace {

// Two spans that formatOf() gives the same format (with the words' lights or without them).
bool sameLook(const VerseTextSpan& a, const VerseTextSpan& b, bool lights)
{
    return a.role == b.role && a.size == b.size && a.italic == b.italic && a.bold == b.bold && a.red == b.red &&
           a.muted == b.muted && a.lit == b.lit && (!lights || a.highlight == b.highlight) && a.color == b.color &&
           a.background == b.background;
}

// Whether a plain joiner after a span of that look is lit as that span is: always for an unlit
// span, and for a lit word only when the joiner carries the same highlight.
bool sharesLight(const VerseTextSpan& before, const VerseTextSpan& joiner, bool lights)
{
    if (before.lit || before.background)
        return false;
    return !lights || before.highlight == WordHighlight::None || before.highlight == joiner.highlight;
}

// Whether formatOf() gives a span a word's light as its background.
bool hasLight(const VerseTextSpan& span)
{
    return !span.lit && !span.background && span.highlight != WordHighlight::None;
}

// A position as the text layout takes it, in its fixed point of 1/64 pixel.
double fixedPoint(double value)
{
    return qRound(value * 64) / 64.0;
}

// A character a line may end with, unseen.
bool trailingSpace(QChar c)
{
    return c.isSpace() && c != QChar(0x00A0) && c != QChar(0x202F);
}

bool lightsInLayout = false;

} // namespace

void SpanLayout::append(QList<VerseTextSpan> spans, int verse)
{
    m_pieces.reserve(m_pieces.size() + spans.size());
    for (VerseTextSpan& span : spans) {
        if (span.text.isEmpty())
            continue;
        const int start = int(m_text.size());
        m_text += span.text;
        if (span.role == SpanRole::Number && span.text.size() >= 2) {
            // The number never ends a line apart from the first word.
            m_text[m_text.size() - 2] = QChar(0x202F);
            m_text[m_text.size() - 1] = QChar(0x00A0);
        }
        m_pieces.append({start, int(span.text.size()), verse, std::move(span)});
        addFormat(m_looks, int(m_pieces.size()) - 1, true);
        addFormat(m_shapes, int(m_pieces.size()) - 1, false);
    }
    m_dirty = true;
}

void SpanLayout::addFormat(Formats& formats, int index, bool lights) const
{
    const Piece& piece = m_pieces.at(index);
    const VerseTextSpan& look = piece.span;
    QList<QTextLayout::FormatRange>& ranges = formats.ranges;
    formats.backgrounds = formats.backgrounds || look.lit || look.background;
    // A plain joiner takes the look of the word before it, so that runs of one look stay one
    // range: every range is shaped on its own, which is what laying out costs. Only a light it
    // shares goes with it (inside a picked range or a lit run); a word's own ends with it.
    const bool plainJoiner = look.role == SpanRole::Joiner && !look.lit;
    const bool adjoins = !ranges.isEmpty() && ranges.last().start + ranges.last().length == piece.start;
    if (plainJoiner && formats.styled >= 0 && !sharesLight(m_pieces.at(formats.styled).span, look, lights)) {
        QTextCharFormat unlit = ranges.last().format;
        unlit.clearBackground();
        ranges.append({piece.start, piece.length, unlit});
        formats.lights.append(false);
        // The next word is made afresh: the last format is no longer its look.
        formats.styled = -1;
        return;
    }
    // Most words look like the one before them: their format is the last one, made once.
    const bool asLast =
        !ranges.isEmpty() &&
        (plainJoiner || (formats.styled >= 0 && sameLook(m_pieces.at(formats.styled).span, look, lights)));
    if (asLast && adjoins) {
        ranges.last().length += piece.length;
        return;
    }
    const QTextCharFormat format = asLast ? ranges.last().format : formatOf(look, lights);
    if (adjoins && ranges.last().format == format) {
        ranges.last().length += piece.length;
    } else {
        ranges.append({piece.start, piece.length, format});
        formats.lights.append(asLast ? formats.lights.last() : lights && hasLight(look));
    }
    if (!asLast)
        formats.styled = index;
}

bool SpanLayout::relight(int verse, const QList<VerseTextSpan>& spans)
{
    QList<int> pieces;
    for (int i = 0; i < m_pieces.size(); ++i)
        if (m_pieces.at(i).styled && m_pieces.at(i).verse == verse)
            pieces.append(i);
    qsizetype next = 0;
    for (const VerseTextSpan& span : spans) {
        if (span.text.isEmpty())
            continue;
        if (next == pieces.size() || m_pieces.at(pieces.at(next)).span.text != span.text)
            return false;
        ++next;
    }
    if (next != pieces.size())
        return false;
    next = 0;
    bool reshaped = false;
    for (const VerseTextSpan& span : spans) {
        if (span.text.isEmpty())
            continue;
        VerseTextSpan& was = m_pieces[pieces.at(next++)].span;
        reshaped = reshaped || !sameLook(was, span, false) || was.underline != span.underline ||
                   was.favourite != span.favourite;
        was = span;
    }
    m_looks = {};
    if (reshaped)
        m_shapes = {};
    for (int i = 0; i < m_pieces.size(); ++i) {
        if (!m_pieces.at(i).styled)
            continue;
        addFormat(m_looks, i, true);
        if (reshaped)
            addFormat(m_shapes, i, false);
    }
    // Laid out with the lights, or with another look, the text is laid out again; else the
    // layout stays, which is the same as one made for these lights.
    if (reshaped || lightsLaidOut())
        m_dirty = true;
    return true;
}

void SpanLayout::appendText(const QString& text, int verse)
{
    if (text.isEmpty())
        return;
    VerseTextSpan span;
    span.role = SpanRole::Joiner;
    span.text = text;
    m_pieces.append({int(m_text.size()), int(text.size()), verse, span, false});
    m_text += QString(text).replace(u'\n', QChar(0x2028));
    m_dirty = true;
}

void SpanLayout::fill(int start, int end, const QColor& colour)
{
    if (end <= start)
        return;
    QTextCharFormat format;
    format.setBackground(colour);
    m_fills.append({start, end - start, format});
    m_dirty = true;
}

namespace {

// Laid-out texts by spans, look and width; emptied whole when full, so it cannot grow without end.
constexpr int kCacheLimit = 1500;

QHash<QByteArray, std::shared_ptr<const void>>& laidCache()
{
    static QHash<QByteArray, std::shared_ptr<const void>> cache;
    return cache;
}

void addColour(QString& key, const QColor& colour)
{
    key += QString::number(colour.rgba(), 36);
    key += u',';
}

// Writes raw values into a key sized beforehand (appending piece by piece costs more than the rest).
class KeyWriter
{
public:
    KeyWriter(QByteArray& key, qsizetype size)
    {
        key.resize(size);
        m_at = key.data();
    }
    template <typename Value> void put(const Value& value)
    {
        std::memcpy(m_at, &value, sizeof value);
        m_at += sizeof value;
    }
    void put(const QString& text)
    {
        put(int(text.size()));
        const size_t bytes = size_t(text.size()) * sizeof(char16_t);
        std::memcpy(m_at, text.utf16(), bytes);
        m_at += bytes;
    }
    void putColour(const std::optional<QColor>& colour)
    {
        put(colour ? colour->rgba() : QRgb(0));
        put(char(colour ? 1 : 0));
    }
    static qsizetype sizeOf(const QString& text) { return qsizetype(sizeof(int)) + text.size() * 2; }

private:
    char* m_at = nullptr;
};

// Bytes a piece takes in the key: start, role, size, flags, highlight and two colours.
constexpr qsizetype kPieceKeySize = sizeof(int) + 1 + sizeof(double) + 1 + 1 + 2 * (sizeof(QRgb) + 1);

} // namespace

QString ReaderLook::lookKey() const
{
    QString key = bible.key() + u'|' + QString::number(fontSize) + u'|';
    for (const QColor& colour :
         {text, muted, outline, accent, chosenFill, strongsFill, familyFill, red, litFill, editionMark, gold})
        addColour(key, colour);
    return key;
}

void SpanLayout::clearCache()
{
    laidCache().clear();
}

void SpanLayout::setCopiedUnderlines(bool on)
{
    DotStrips::enabled = on;
}

void SpanLayout::setLightsInLayout(bool on)
{
    lightsInLayout = on;
}

bool SpanLayout::lightsLaidOut() const
{
    // Drawn over the text, a light would go under a background laid out with it where the two
    // meet (the word read aloud, a bookmark's number), and a right-to-left line mixing
    // directions runs in pieces the lights would have to follow.
    return lightsInLayout || m_rtl || !m_fills.isEmpty() || m_shapes.backgrounds;
}

QByteArray SpanLayout::cacheKey() const
{
    // Everything the formats and the underlines are made of: the look, then each piece; written as
    // raw values, as this runs for every verse that is laid out.
    const QString& look = m_look.shapeKey.isEmpty() ? m_look.lookKey() : m_look.shapeKey;
    QByteArray key;
    KeyWriter out(key, KeyWriter::sizeOf(look) + 2 + KeyWriter::sizeOf(m_text) + qsizetype(sizeof(int)) +
                           m_pieces.size() * kPieceKeySize);
    out.put(look);
    out.put(char(m_rtl ? 'r' : 'l'));
    out.put(m_text);
    out.put(int(m_pieces.size()));
    // A piece's look decides its format (a plain joiner takes the one before it, which is keyed).
    out.put(char(m_withLights ? 1 : 0));
    for (const Piece& piece : m_pieces) {
        const VerseTextSpan& span = piece.span;
        out.put(piece.start);
        out.put(char(span.role));
        out.put(span.size);
        out.put(char((span.italic ? 1 : 0) | (span.bold ? 2 : 0) | (span.red ? 4 : 0) | (span.muted ? 8 : 0) |
                     (span.lit ? 16 : 0) | (span.underline ? 32 : 0) | (span.favourite ? 64 : 0)));
        out.put(char(span.highlight));
        out.putColour(span.color);
        out.putColour(span.background);
    }
    return key;
}

std::shared_ptr<const SpanLayout::Laid> SpanLayout::layOut(int width) const
{
    auto laid = std::make_shared<Laid>();
    QTextLayout& layout = laid->layout;
    // Line breaks inside spans become line separators, which the layout honours.
    QString text = m_text;
    text.replace(u'\n', QChar(0x2028));
    layout.setText(text);
    layout.setFont(m_look.bible);
    QTextOption option;
    option.setTextDirection(m_rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Start aligned: a right-to-left text begins at the right edge.
    option.setAlignment(Qt::AlignAbsolute | (m_rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(m_withLights ? m_looks.ranges : m_shapes.ranges);
    // Keep the shaped glyphs: a shared layout is drawn many times, and dropping them at endLayout
    // would shape the text again at every paint.
    layout.setCacheEnabled(true);
    const double lineHeight = m_look.lineHeight();
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
        ++lines;
    }
    layout.endLayout();
    laid->height = int(std::ceil(lines * lineHeight));
    // Dotted underlines are drawn apart from the text, so they do not split its ranges.
    laid->underlines.reserve(
        std::count_if(m_pieces.cbegin(), m_pieces.cend(), [](const Piece& piece) { return piece.span.underline; }));
    for (const Piece& piece : m_pieces) {
        if (!piece.span.underline)
            continue;
        // The line marks the word only, not the punctuation glued to it ("God." or "(and").
        int start = piece.start;
        int end = piece.start + piece.length;
        auto glued = [this](int at) {
            const QChar c = m_text.at(at);
            return c.isPunct() || c.isSpace();
        };
        while (end > start && glued(end - 1))
            --end;
        while (start < end && glued(start))
            ++start;
        if (start == end) {
            start = piece.start;
            end = piece.start + piece.length;
        }
        const QTextLine line = layout.lineForTextPosition(start);
        if (!line.isValid())
            continue;
        const double a = line.cursorToX(start);
        const double b = line.cursorToX(std::min(end, line.textStart() + line.textLength()));
        const double y = line.y() + line.ascent() + 2.5;
        laid->underlines.append({QLineF(std::min(a, b), y, std::max(a, b), y), piece.span.favourite});
    }
    return laid;
}

int SpanLayout::layout(int width)
{
    if (width == m_width && !m_dirty && m_laid)
        return m_laid->height;
    if (m_dirty) {
        m_withLights = lightsLaidOut();
        m_key = cacheKey();
        m_dirty = false;
    }
    m_width = width;
    QByteArray key = m_key;
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    auto& cache = laidCache();
    if (const auto found = cache.constFind(key); found != cache.cend()) {
        m_laid = std::static_pointer_cast<const Laid>(*found);
        return m_laid->height;
    }
    m_laid = layOut(width);
    if (cache.size() >= kCacheLimit)
        cache.clear();
    cache.insert(key, m_laid);
    return m_laid->height;
}

const QList<std::pair<QLineF, bool>>& SpanLayout::underlines() const
{
    static const QList<std::pair<QLineF, bool>> none;
    return m_laid ? m_laid->underlines : none;
}

void SpanLayout::paint(QPainter& painter, const QPointF& topLeft) const
{
    painter.setPen(m_look.text);
    if (!m_laid)
        return;
    if (m_fills.isEmpty()) {
        if (!m_withLights)
            paintLights(painter, topLeft);
        m_laid->layout.draw(&painter, topLeft);
    } else {
        // The verse's fill is drawn as a selection, over the words' own backgrounds: the words'
        // highlights go on top again, or a word chosen in the current verse would not show.
        QList<QTextLayout::FormatRange> layers = m_fills;
        for (const QTextLayout::FormatRange& range : m_looks.ranges)
            if (range.format.hasProperty(QTextFormat::BackgroundBrush))
                layers.append(range);
        m_laid->layout.draw(&painter, topLeft, layers);
    }
    if (m_laid->underlines.isEmpty())
        return;
    // Dots from a tiled brush: stroking a dotted pen costs more than the text itself.
    const QColor plain = withAlpha(m_look.accent, 0.6);
    const QPointF origin = painter.brushOrigin();
    const std::optional<QPoint> offset = DotStrips::enabled ? DotStrips::offsetOf(painter) : std::nullopt;
    for (const auto& [line, favourite] : m_laid->underlines) {
        const QLineF at = line.translated(topLeft);
        const QRectF rect(at.x1(), at.y1() - kDotSize / 2, at.length(), kDotSize);
        const QColor& colour = favourite ? m_look.gold : plain;
        if (offset && DotStrips::draw(painter, *offset, rect, colour))
            continue;
        painter.setBrushOrigin(rect.topLeft());
        painter.fillRect(rect, dotBrush(colour));
    }
    painter.setBrushOrigin(origin);
}

void SpanLayout::paintLights(QPainter& painter, const QPointF& topLeft) const
{
    const QTextLayout& layout = m_laid->layout;
    const QPointF origin(fixedPoint(topLeft.x()), fixedPoint(topLeft.y()));
    // Line by line, each range as the layout fills the background of a run of text: from the
    // run's first pixel to its last, the line's height.
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const int lineStart = line.textStart();
        int lineEnd = lineStart + line.textLength();
        // The spaces a line breaks after are not filled.
        while (lineEnd > lineStart && trailingSpace(m_text.at(lineEnd - 1)))
            --lineEnd;
        const double top = origin.y() + line.y();
        const double height = line.ascent() + line.descent();
        for (int r = 0; r < m_looks.ranges.size(); ++r) {
            if (!m_looks.lights.at(r))
                continue;
            const QTextLayout::FormatRange& range = m_looks.ranges.at(r);
            const int from = std::max(range.start, lineStart);
            const int to = std::min(range.start + range.length, lineEnd);
            if (from >= to)
                continue;
            const double a = line.cursorToX(from);
            const double b = line.cursorToX(to);
            const QRect box = QRectF(origin.x() + std::min(a, b), top, std::abs(b - a), height).toAlignedRect();
            painter.fillRect(box, range.format.background());
        }
    }
}

int SpanLayout::offsetAt(const QPointF& point) const
{
    const double lineHeight = m_look.lineHeight();
    const int index = lineHeight > 0 ? int(std::floor(point.y() / lineHeight)) : -1;
    if (!m_laid || index < 0 || index >= m_laid->layout.lineCount())
        return -1;
    const QTextLine line = m_laid->layout.lineAt(index);
    const QRectF box = line.naturalTextRect();
    if (point.x() < box.left() || point.x() > box.right())
        return -1;
    return line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
}

const SpanLayout::Piece* SpanLayout::pieceAt(const QPointF& point) const
{
    const int offset = offsetAt(point);
    if (offset < 0)
        return nullptr;
    // Pieces are in text order: the last one starting at or before the offset.
    auto found = std::upper_bound(m_pieces.begin(), m_pieces.end(), offset,
                                  [](int at, const Piece& piece) { return at < piece.start; });
    if (found == m_pieces.begin())
        return nullptr;
    --found;
    return offset < found->start + found->length ? &*found : nullptr;
}

const SpanLayout::Piece* SpanLayout::pieceKeyed(const QString& key) const
{
    for (const Piece& piece : m_pieces)
        if (piece.span.key == key)
            return &piece;
    return nullptr;
}

QRectF SpanLayout::rectOf(const Piece& piece) const
{
    if (!m_laid)
        return {};
    const QTextLine line = m_laid->layout.lineForTextPosition(piece.start);
    if (!line.isValid())
        return {};
    const double a = line.cursorToX(piece.start);
    const double b = line.cursorToX(std::min(piece.start + piece.length, line.textStart() + line.textLength()));
    const double lineHeight = m_look.lineHeight();
    return QRectF(std::min(a, b), line.lineNumber() * lineHeight, std::abs(b - a), lineHeight);
}

} // namespace qf
