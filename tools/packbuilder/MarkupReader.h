#pragma once
// A forgiving reader of the small XML dialects SWORD modules store (OSIS verses, TEI entries):
// it splits a raw entry into text runs and tags, decodes entities and never throws on bad markup.
#include <QHash>
#include <QString>

namespace qf {

class MarkupReader
{
public:
    enum class Kind
    {
        Text,
        Start,
        End,
        Empty,
        Done
    };

    explicit MarkupReader(const QString& raw);

    // Moves to the next piece; Done at the end of the entry.
    Kind next();

    Kind kind() const { return m_kind; }
    // Element name of a tag piece.
    const QString& name() const { return m_name; }
    // Decoded text of a text piece.
    const QString& text() const { return m_text; }
    // Attribute value, empty when the tag lacks it.
    QString attr(const QString& key) const { return m_attrs.value(key); }
    bool hasAttr(const QString& key) const { return m_attrs.contains(key); }

    // Text with the entities &amp; &lt; &gt; &quot; &apos; and &#N; / &#xN; decoded; unknown
    // entities stay as written.
    static QString decode(QStringView raw);

private:
    void readTag(qsizetype close);

    QString m_raw;
    qsizetype m_pos = 0;
    Kind m_kind = Kind::Done;
    QString m_name;
    QString m_text;
    QHash<QString, QString> m_attrs;
};

} // namespace qf
