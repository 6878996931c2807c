#pragma once
// Labels of places in one edition's book names and numbers ("John 3:16", "3:15-17"), and the
// edition's translations of topic names, topic headings and cross-reference keywords. A book the
// edition does not name is written "?". Owned by its LangDb and living as long as it.

#include <functional>
#include <optional>

#include <QHash>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class LangDb;

// A translated text; `machine` marks a machine translation.
struct TranslatedLabel
{
    QString text;
    bool machine = false;

    friend bool operator==(const TranslatedLabel&, const TranslatedLabel&) = default;
};

class RefLabels
{
public:
    using Join = std::function<QString(const QString& from, const QString& to)>;
    using BookName = std::function<QString(int book)>;

    explicit RefLabels(LangDb& edition);

    // The edition's name of the book, or "?".
    QString bookName(int book) const;
    // Name, space, chapter ":" verse of the place as given (no mapping).
    QString refLabel(const Ref& place) const;
    // The printed chapter-and-verse label of a King James range (ve 0 means vs); nothing without
    // table ref_label or a row for it.
    std::optional<QString> refNumbers(int book, int chapter, int vs, int ve);
    // The King James range from `kjv` to verse `endVerse` of its chapter (0 or the start verse: one
    // verse) in the edition's names and numbers.
    QString kjvRangeLabel(const Ref& kjv, int endVerse);
    // The span between two King James places; `join` labels a span across books; `name`, when
    // given, names the books (and the printed range labels are not used).
    QString spanLabel(const Ref& from, const Ref& to, const Join& join, const BookName& name = {});

    // Translations; nothing when the edition has none. topicLabel, topicLabels and keywordLabel
    // throw SqlError when their table is missing; headingLabel is nothing without ref_label.
    std::optional<TranslatedLabel> topicLabel(const QString& topic);
    const QHash<QString, QString>& topicLabels();
    std::optional<TranslatedLabel> headingLabel(const QString& topic, const QString& heading);
    std::optional<TranslatedLabel> keywordLabel(const Ref& kjv, const QString& keyword);

private:
    Ref nativeOf(const Ref& kjv);

    LangDb& m_edition;
    std::optional<QHash<QString, QString>> m_topicLabels;
};

} // namespace qf
