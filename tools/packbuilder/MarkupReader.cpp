/*
 * Hands out a raw entry piece by piece as the caller asks for it. next() moves a cursor through
 * the reader's own string: anything up to the next '<' becomes a text piece, while a tag is first
 * measured to its closing '>' and then passed to readTag(), which sets the kind, name and
 * attributes. Text and attribute values both go through decode(). Each call to next() clears the
 * results of the previous one, so a caller has to use them before moving on.
 */
#include "MarkupReader.h"

namespace qf {

MarkupReader::MarkupReader(const QString& raw) : m_raw(raw) {}

MarkupReader::Kind MarkupReader::next()
{
    m_name.clear();
    m_text.clear();
    m_attrs.clear();
    if (m_pos >= m_raw.size())
        return m_kind = Kind::Done;
    if (m_raw[m_pos] == u'<') {
        // A '>' inside a quoted attribute value does not end the tag.
        QChar quote;
        for (qsizetype i = m_pos + 1; i < m_raw.size(); ++i) {
            const QChar c = m_raw[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                readTag(i);
                return m_kind;
            }
        }
        // An unclosed '<' is text.
        m_text = decode(QStringView(m_raw).mid(m_pos));
        m_pos = m_raw.size();
        return m_kind = Kind::Text;
    }
    // The cursor stands on something other than '<' here, so the run holds at least one character
    // and the call makes progress.
    qsizetype end = m_raw.indexOf(u'<', m_pos);
    if (end < 0)
        end = m_raw.size();
    m_text = decode(QStringView(m_raw).mid(m_pos, end - m_pos));
    m_pos = end;
    return m_kind = Kind::Text;
}

void MarkupReader::readTag(qsizetype close)
{
    // The body leaves out both angle brackets: for <w a='b'> at position 0, close is 8 and the
    // seven characters from 1 on are taken.
    QStringView body = QStringView(m_raw).mid(m_pos + 1, close - m_pos - 1).trimmed();
    m_pos = close + 1;
    m_kind = Kind::Start;
    if (body.startsWith(u'/')) {
        m_kind = Kind::End;
        body = body.mid(1).trimmed();
    } else if (body.endsWith(u'/')) {
        m_kind = Kind::Empty;
        // The slash goes before the attributes are split; otherwise <a b=c/> would give b the
        // value "c/".
        body.chop(1);
        body = body.trimmed();
    }
    qsizetype i = 0;
    while (i < body.size() && !body[i].isSpace())
        ++i;
    m_name = body.left(i).toString();
    // Each pass consumes a key or an '=', so the loop ends on odd input too. A key without '=' is
    // stored with an empty value, which hasAttr() still reports, and a repeated key keeps its last
    // value.
    while (i < body.size()) {
        while (i < body.size() && body[i].isSpace())
            ++i;
        const qsizetype keyStart = i;
        while (i < body.size() && body[i] != u'=' && !body[i].isSpace())
            ++i;
        const QString key = body.mid(keyStart, i - keyStart).toString();
        while (i < body.size() && body[i].isSpace())
            ++i;
        QString value;
        if (i < body.size() && body[i] == u'=') {
            ++i;
            while (i < body.size() && body[i].isSpace())
                ++i;
            if (i < body.size() && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar quote = body[i++];
                const qsizetype valueStart = i;
                while (i < body.size() && body[i] != quote)
                    ++i;
                value = decode(body.mid(valueStart, i - valueStart));
                if (i < body.size())
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < body.size() && !body[i].isSpace())
                    ++i;
                value = decode(body.mid(valueStart, i - valueStart));
            }
        }
        if (!key.isEmpty())
            m_attrs.insert(key, value);
    }
}

QString MarkupReader::decode(QStringView raw)
{
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out += raw[i];
            continue;
        }
        const qsizetype semi = raw.indexOf(u';', i);
        if (semi < 0 || semi - i > 10) {
            out += raw[i];
            continue;
        }
        const QStringView name = raw.mid(i + 1, semi - i - 1);
        QString decoded;
        if (name == u"amp")
            decoded = QStringLiteral("&");
        else if (name == u"lt")
            decoded = QStringLiteral("<");
        else if (name == u"gt")
            decoded = QStringLiteral(">");
        else if (name == u"quot")
            decoded = QStringLiteral("\"");
        else if (name == u"apos")
            decoded = QStringLiteral("'");
        else if (name.startsWith(u'#')) {
            bool ok = false;
            // The name still starts with '#', so "#x41" is cut by two and read as hexadecimal 65,
            // "#65" by one.
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t c = code;
                decoded = QString::fromUcs4(&c, 1);
            }
        }
        if (decoded.isEmpty()) {
            // Only the '&' is copied and the scan goes on right behind it, so in "a & b &lt; c"
            // the later entity is still decoded.
            out += raw[i];
            continue;
        }
        out += decoded;
        // Decoded output is not scanned again: "&amp;lt;" becomes "&lt;" and stays so.
        i = semi;
    }
    return out;
}

} // namespace qf
