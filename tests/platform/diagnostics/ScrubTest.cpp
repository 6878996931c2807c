/*
 * Checks the rules that take personal data out of texts before they are kept. scrubCommon cuts a
 * line and applies the shared replacements; scrubMessage, scrubWhere and scrubStack add their own
 * limits, and firstFrame gets the text of the top stack frame. The tables pair an input with its
 * expected output, and rows that must stay unchanged stand next to those that must not.
 */
#include "platform/diagnostics/Scrub.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char* name;
    QString input;
    QString expected;
};

} // namespace

TEST(Scrub, CommonRulesRemoveWhatIdentifiesTheUser)
{
    // Several rows guard against rules that reach too far: the port 443 stays after the address,
    // and 10:42:07 with its two colons must not pass for IPv6, while 2001:db8:0:0:1 with four
    // does.
    const Case cases[] = {
        {"query and fragment cut, text after the blank stays",
         u"GET https://data.example.org/packs/lang_en.sqlite?token=abc#frag done"_s,
         u"GET https://data.example.org/packs/lang_en.sqlite done"_s},
        {"query stops at a closing parenthesis", u"(see http://x.org/a?b=c) ok"_s, u"(see http://x.org/a) ok"_s},
        {"address without query untouched", u"https://x.org/a/b.json"_s, u"https://x.org/a/b.json"_s},
        {"browser identification", u"agent Mozilla/5.0 (X11; Linux) Gecko\" rest"_s, u"agent #browser\" rest"_s},
        {"macOS home", u"open /Users/anna/Library/x.sqlite failed"_s, u"open ~/Library/x.sqlite failed"_s},
        {"Linux home", u"/home/bob/.local/share/quillfold/user.sqlite"_s, u"~/.local/share/quillfold/user.sqlite"_s},
        {"Windows home any case", u"C:\\Users\\Anna\\AppData\\q.db and d:/USERS/x/y"_s, u"~\\AppData\\q.db and ~/y"_s},
        {"identifier", u"note 123e4567-e89b-12d3-a456-426614174000 gone"_s, u"note #id gone"_s},
        {"e-mail", u"from anna.b+q@mail.example.com:"_s, u"from #email:"_s},
        {"IPv4", u"connect 192.168.1.20:443 refused"_s, u"connect #.#.#.#:443 refused"_s},
        {"IPv6 with ::", u"host fe80::1 down"_s, u"host #:# down"_s},
        {"IPv6 with four colons", u"at 2001:db8:0:0:1 now"_s, u"at #:# now"_s},
        {"clock time survives", u"at 10:42:07 it broke"_s, u"at 10:42:07 it broke"_s},
        {"ratio survives", u"ratio 3:4"_s, u"ratio 3:4"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrubCommon(c.input), c.expected);
    }
}

TEST(Scrub, LinesAreCutTo1000BeforeAnyRule)
{
    EXPECT_EQ(cutLine(QString(1000, u'a')).size(), 1000);
    EXPECT_EQ(cutLine(QString(1001, u'a')).size(), 1000);
    // The address starts beyond the cut, so the rule never sees it.
    const QString longText = QString(995, u'x') + u" https://h.org/?q=secret"_s;
    // 995 letters, a blank and http fill the 1000, so the part left has no :// and nothing is
    // replaced.
    EXPECT_EQ(scrubCommon(longText), longText.left(1000));
}

TEST(Scrub, MessagesLoseStatementsBodiesAndQueries)
{
    // Statements, note bodies and search terms take the rest of the line with them; a quoted run
    // loses just its inside. Three quoted characters stay and eight are replaced.
    const Case cases[] = {
        {"database error keeps what precedes the statement",
         u"SqliteException(11): database disk image is malformed, Causing statement: SELECT * FROM t"_s,
         u"SqliteException(11): database disk image is malformed, \u2026"_s},
        {"only the first line", u"  first line\nsecond /home/bob"_s, u"first line"_s},
        {"note body", u"publish failed {\"text\": \"my private note\"}"_s, u"publish failed {\u2026"_s},
        {"search query", u"GET /search?x q=holy words"_s, u"GET /search?x \u2026"_s},
        {"long quoted run", u"cannot parse \"In the beginning God\" at 3"_s, u"cannot parse \"\u2026\" at 3"_s},
        {"short quoted run stays", u"bad value \"abc\" and 'abcdefgh'"_s, u"bad value \"abc\" and '\u2026'"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrubMessage(c.input), c.expected);
    }
}

TEST(Scrub, MessageAndWhereLimits)
{
    const QString exactly300(300, u'm');
    EXPECT_EQ(scrubMessage(exactly300), exactly300);
    const QString long400(400, u'm');
    // The ellipsis counts towards the limit, 299 + 1 = 300, while scrubWhere cuts at 120 without
    // one.
    EXPECT_EQ(scrubMessage(long400), QString(299, u'm') + u"\u2026"_s);
    EXPECT_EQ(scrubWhere(long400), QString(120, u'm'));
    EXPECT_EQ(scrubWhere(u"reader at /Users/anna/x"_s), u"reader at ~/x"_s);
}

TEST(Scrub, StackKeepsFirstThreeFramesThenOwnOnes)
{
    EXPECT_EQ(scrubStack(std::nullopt), QString());
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("#%1   0x1234 in QWidget::event%1() (libQt6Widgets.so.6)").arg(i);
    EXPECT_EQ(scrubStack(lines.join(u'\n')).split(u'\n').size(), 3);

    // Replaced before the insertion, while the index still equals the frame number. The inserted
    // line is no frame and must not use up one of the first three, so the result is #0, #1, #2, #5
    // and #9.
    lines[5] = u"#5 0x1 in qf::LangDb::chapter() /home/bob/src/LangDb.cpp:42"_s;
    lines[9] = u"#9 0x2 in qf::ReaderView::load() libquillfold-app.so"_s;
    lines.insert(1, u"not a frame at all"_s);
    const QStringList frames = scrubStack(lines.join(u'\n')).split(u'\n');
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(frames[3], u"#5 0x1 in qf::LangDb::chapter() ~/src/LangDb.cpp:42"_s);
    EXPECT_TRUE(frames[4].startsWith(u"#9"_s));

    QStringList own;
    for (int i = 0; i < 20; ++i)
        own << QStringLiteral("#%1 qf::Frame%1 ").arg(i) + QString(150, u'x');
    const QString joined = scrubStack(own.join(u'\n'));
    // Frames are dropped whole: one is 14 + 150 = 164 characters, four with their line breaks make
    // 659, and a fifth would make 824.
    EXPECT_LE(joined.size(), 800);
    EXPECT_EQ(joined.split(u'\n').size(), 4);

    const QString huge = u"#0 "_s + QString(900, u'y');
    // A single frame over the limit can't be dropped whole, so it is cut.
    EXPECT_EQ(scrubStack(huge).size(), 800);
}

TEST(Scrub, FirstFrame)
{
    EXPECT_EQ(firstFrame(u"#0      qf::Foo::bar (Foo.cpp:3)\n#1 other"_s), u"qf::Foo::bar (Foo.cpp:3)"_s);
    EXPECT_EQ(firstFrame(u"\n   \n\t\n"_s), QString());
}
