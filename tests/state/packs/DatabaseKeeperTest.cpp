/*
 * Checks, with plain lists and no files, which installed languages firstLangs puts first and how
 * langCodesIn reads codes out of file names.
 */
#include "state/packs/DatabaseKeeper.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(DatabaseKeeper, FirstLanguages)
{
    struct Case
    {
        const char* name;
        QStringList codes;
        QString primary;
        QStringList parallel;
        QStringList expected;
    };
    // The primary leads and a code appears once: primary en with parallels ru, en gives en, ru.
    // Choices that are not installed drop out, and if none is left a single installed code is the
    // fallback.
    const Case cases[] = {
        {"primary and parallel", {u"de"_s, u"en"_s, u"ru"_s}, u"en"_s, {u"ru"_s, u"en"_s}, {u"en"_s, u"ru"_s}},
        {"only a parallel installed", {u"ru"_s}, u"de"_s, {u"fr"_s, u"ru"_s}, {u"ru"_s}},
        {"nothing chosen, no English", {u"es"_s, u"ja"_s}, u"de"_s, {}, {u"es"_s}},
        {"nothing chosen, English", {u"en"_s, u"es"_s}, u"de"_s, {}, {u"en"_s}},
        {"nothing installed", {}, u"en"_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DatabaseKeeper::firstLangs(c.codes, c.primary, c.parallel), c.expected);
    }
    // Only names of the form lang_<code>.sqlite count, and a code may hold a hyphen.
    EXPECT_EQ(DatabaseKeeper::langCodesIn({u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_x-y.sqlite"_s, u"other.db"_s}),
              (QStringList{u"en"_s, u"x-y"_s}));
}
