/*
 * Lets bookmark and walk code ask where the reader is and send them elsewhere without a real
 * reader behind it. A test sets the current place directly, runs the code, then looks at the
 * recorded arrivals and codes. Slugs exist for books 19 and 43 only, so other books have none to
 * put in a location code.
 */
#pragma once
// A place source over the fixture's English edition (followed when a test replaces it): the place
// is a field, arrivals and codes are recorded.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "data/scripture/LangDb.h"
#include "state/reading/LocationCode.h"
#include "state/reading/PlaceSource.h"

namespace qf::test {

struct OpenedKjv
{
    QString lang;
    Ref kjv;
    std::optional<Ref> aim;
};

class FakePlaces : public PlaceSource
{
public:
    explicit FakePlaces(const std::unique_ptr<LangDb>& english) : en(english) {}

    QString primaryLang() const override { return QStringLiteral("en"); }
    LangDb* lang() const override { return en.get(); }
    LangDb* edition(const QString& code) const override { return code == QStringLiteral("en") ? en.get() : nullptr; }
    NativePlace place() const override { return at; }
    // With book 43, chapter 3, verse 16 this gives qf:en/john/3/16.
    QString locationCodeAt(const Ref& ref) const override
    {
        return LocationCode::format(PlaceCode{QStringLiteral("en"), ref.book, ref.chapter, ref.verse, {}, std::nullopt},
                                    [this](int book) { return slugOf(book); });
    }
    std::optional<QString> slugOf(int book) const override
    {
        if (book == 19)
            return QStringLiteral("psalms");
        if (book == 43)
            return QStringLiteral("john");
        return std::nullopt;
    }
    void openKjv(const Ref& kjv, const std::optional<Ref>& aimKjv, const std::optional<QString>& inLang) override
    {
        // The language is stored already resolved: the primary one when the caller names none.
        opened.push_back({inLang.value_or(primaryLang()), kjv, aimKjv});
    }
    bool goToCode(const QString& code) override
    {
        // Recorded before the answer, so a refused code shows up in the list too.
        applied << code;
        return !code.contains(QStringLiteral("refused"));
    }

    // A reference to the caller's pointer, not a copy, so its owner must outlive this object.
    const std::unique_ptr<LangDb>& en;
    NativePlace at{43, 3, std::nullopt};
    std::vector<OpenedKjv> opened;
    QStringList applied;
};

} // namespace qf::test
