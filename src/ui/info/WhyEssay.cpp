/*
 * Keeps the essay's text and turns it into data that a page can lay out. The work has three steps:
 * whyOldBiblesFor picks the text for a language, whyBlocks cuts it line by line into titles,
 * headings, paragraphs, bullets and sources, and whyPieces cuts one block's text into plain,
 * italic and link pieces. whyBlocks leaves the inline marks in the text it returns, so a caller
 * has to run whyPieces on each block that may hold them. The functions keep no state between calls
 * beyond the essay table and the two compiled patterns.
 */
#include "ui/info/WhyEssay.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Our own words. Each source is a real, public work; its addresses are checked by the tests to be
// well-formed https addresses.
const QString kEnglish = uR"essay(# Why these old Bibles?

The Bibles in this app are old on purpose. The King James Version of 1611 and the Spanish Reina-Valera of 1909 are offered first, beside the Hebrew and Greek words they were made from [1] [3]. This page says why, in a few plain points.

## It is the text the church used

For centuries, English and Spanish readers heard, memorised and preached from these translations [1] [2]. They rest on the Hebrew Masoretic text and on the Greek text that was printed from Erasmus onward and read in the churches for a thousand years before that [4] [5] [7] [8]. Choosing them means:
- reading the words your grandparents read and that most older books quote;
- a New Testament drawn from the great mass of Greek copies, not from a handful;
- an Old Testament from the Hebrew text the synagogue kept with great care;
- Strong's numbers that fit it word for word, since the concordance was made for it;
- a text that can be checked against the printed Greek and Hebrew of its day;
- one shared wording when readers of different churches compare a verse.

## It is complete

Verses that the newer editions move to the footnotes or leave out are here in their places [9] [10]. A reader can still weigh them, but only if they are on the page.

## It is free

These translations are in the public domain in most of the world, so the app can carry them, let you copy them and let you share them without asking anyone [18]. Newer translations are owned by their publishers, and their licences limit how much may be quoted or stored.

## It stays put

The King James text has not changed in substance since the spelling was settled in 1769, and the Reina-Valera of 1909 is fixed as well. A verse you learn today reads the same tomorrow, in this app and in a printed copy.

## It shows you what was written

The translators of 1611 set the words they supplied for sense in a different type, so a reader can tell what stands in the original and what was added to make English [2]. This app keeps those words apart, in *italic*, as the printed page does.

## The newer text stands on narrow ground

Most modern translations follow a Greek text built in the nineteenth century, chiefly on two old manuscripts, Codex Vaticanus and Codex Sinaiticus [9] [12] [13]. Where these two part from the great majority of copies, the newer text usually sides with them, though they often disagree with each other [10] [11].

## The theory behind it has not held up

That choice rested on the view that the later copies descend from one revised text and add little of value [9]. Much of that view has since been questioned by textual scholars themselves, and the family tree it drew of the manuscripts is no longer held as it was [8] [16] [20].

## It is still changing

The critical Greek text is revised from edition to edition, and the newest work on it marks places where the editors cannot decide [14] [15]. A Bible built on it changes with it.

## A promise worth trusting

Scripture says that the word of God stands for ever [19]. We think a text that readers kept and used through the centuries is a fair way to take that promise seriously.

## What we do not claim

We do not say that the old translations are perfect, that their translators never erred, or that readers of newer Bibles are mistaken. English and Spanish have moved on, and some words need the word study to be understood. The Hebrew and Greek are here so you can look behind every translation, including these [17].

## Sources

1. The Holy Bible, King James Version (1611; text of 1769). [https://www.gutenberg.org/ebooks/10](https://www.gutenberg.org/ebooks/10) [https://en.wikipedia.org/wiki/King_James_Version](https://en.wikipedia.org/wiki/King_James_Version).
2. Miles Smith, "The Translators to the Reader", preface to the 1611 edition. [https://en.wikipedia.org/wiki/The_Translators_to_the_Reader](https://en.wikipedia.org/wiki/The_Translators_to_the_Reader).
3. La Santa Biblia, Reina-Valera, revision of 1909. [https://en.wikipedia.org/wiki/Reina-Valera](https://en.wikipedia.org/wiki/Reina-Valera).
4. The Textus Receptus, the printed Greek New Testament of the Reformation. [https://en.wikipedia.org/wiki/Textus_Receptus](https://en.wikipedia.org/wiki/Textus_Receptus).
5. Desiderius Erasmus, Novum Instrumentum omne (Basel, 1516). [https://en.wikipedia.org/wiki/Novum_Instrumentum_omne](https://en.wikipedia.org/wiki/Novum_Instrumentum_omne).
6. William Tyndale, the New Testament in English (1526). [https://en.wikipedia.org/wiki/Tyndale_Bible](https://en.wikipedia.org/wiki/Tyndale_Bible).
7. The Masoretic Text of the Hebrew Bible. [https://en.wikipedia.org/wiki/Masoretic_Text](https://en.wikipedia.org/wiki/Masoretic_Text).
8. The Byzantine text-type and the Majority Text editions. [https://en.wikipedia.org/wiki/Byzantine_text-type](https://en.wikipedia.org/wiki/Byzantine_text-type).
9. B. F. Westcott and F. J. A. Hort, The New Testament in the Original Greek (1881), with its Introduction. [https://en.wikipedia.org/wiki/Brooke_Foss_Westcott](https://en.wikipedia.org/wiki/Brooke_Foss_Westcott) [https://en.wikipedia.org/wiki/Fenton_John_Anthony_Hort](https://en.wikipedia.org/wiki/Fenton_John_Anthony_Hort).
10. John William Burgon, The Revision Revised (1883), on the Revised Version of 1881. [https://en.wikipedia.org/wiki/John_William_Burgon](https://en.wikipedia.org/wiki/John_William_Burgon) [https://en.wikipedia.org/wiki/Revised_Version](https://en.wikipedia.org/wiki/Revised_Version).
11. F. H. A. Scrivener, A Plain Introduction to the Criticism of the New Testament (1861). [https://en.wikipedia.org/wiki/Frederick_Henry_Ambrose_Scrivener](https://en.wikipedia.org/wiki/Frederick_Henry_Ambrose_Scrivener).
12. Codex Vaticanus (Vatican Library, Vat. gr. 1209). [https://en.wikipedia.org/wiki/Codex_Vaticanus](https://en.wikipedia.org/wiki/Codex_Vaticanus).
13. Codex Sinaiticus, and the project that put it online. [https://en.wikipedia.org/wiki/Codex_Sinaiticus](https://en.wikipedia.org/wiki/Codex_Sinaiticus) [https://codexsinaiticus.org/en/](https://codexsinaiticus.org/en/).
14. Novum Testamentum Graece (Nestle-Aland), its successive editions. [https://en.wikipedia.org/wiki/Novum_Testamentum_Graece](https://en.wikipedia.org/wiki/Novum_Testamentum_Graece).
15. The Editio Critica Maior of the Greek New Testament. [https://en.wikipedia.org/wiki/Editio_Critica_Maior](https://en.wikipedia.org/wiki/Editio_Critica_Maior).
16. Kurt and Barbara Aland, The Text of the New Testament (1981; English 1987). [https://en.wikipedia.org/wiki/Kurt_Aland](https://en.wikipedia.org/wiki/Kurt_Aland).
17. James Strong, The Exhaustive Concordance of the Bible (1890). [https://en.wikipedia.org/wiki/Strong%27s_Concordance](https://en.wikipedia.org/wiki/Strong%27s_Concordance) [https://en.wikipedia.org/wiki/James_Strong_%28theologian%29](https://en.wikipedia.org/wiki/James_Strong_%28theologian%29).
18. The public domain, and the Crown's rights in the King James Version in the United Kingdom. [https://en.wikipedia.org/wiki/Public_domain](https://en.wikipedia.org/wiki/Public_domain) [https://en.wikipedia.org/wiki/Crown_copyright](https://en.wikipedia.org/wiki/Crown_copyright).
19. Isaiah 40:8; Psalm 119:89; Matthew 24:35; 1 Peter 1:25.
20. On the manuscripts and how their copies are compared. [https://en.wikipedia.org/wiki/Biblical_manuscript](https://en.wikipedia.org/wiki/Biblical_manuscript) [https://en.wikipedia.org/wiki/Textual_criticism](https://en.wikipedia.org/wiki/Textual_criticism).
)essay"_s;

// Group 1 is the number and group 2 the text, so "12. Codex" gives "12" and "Codex". At least one
// blank must follow the dot: "1.5 times" does not match. A paragraph line that happens to begin
// with a number, a dot and a blank does match, so such a line must be wrapped differently in an
// essay.
const QRegularExpression& sourceLine()
{
    static const QRegularExpression pattern(u"^(\\d+)\\.\\s+(.*)$"_s);
    return pattern;
}

// Groups 1 and 2 are a link's label and address, group 3 the words between two stars. Because a
// ")" ends the address, an address that contains brackets has to write them as %28 and %29, as one
// of the sources does. Both star and label need at least one character inside, so "**" and "[](x)"
// stay plain.
const QRegularExpression& inlineMarks()
{
    static const QRegularExpression pattern(u"\\[([^\\]]+)\\]\\(([^)\\s]+)\\)|\\*([^*]+)\\*"_s);
    return pattern;
}

} // namespace

// The code must match a key exactly: "en" gives the essay with exists true, while "de" or "en-GB"
// gives the English text with exists false. Another language needs only its own entry in the
// table; the "en" entry has to stay, because the fallback reads it.
WhyEssayText whyOldBiblesFor(const QString& lang)
{
    static const QHash<QString, QString> essays{{u"en"_s, kEnglish}};
    const auto own = essays.constFind(lang);
    if (own != essays.constEnd())
        return {true, *own};
    return {false, essays.value(u"en"_s)};
}

// Goes through the lines once, gathering paragraph lines in pending until something ends the
// paragraph. Title, heading, bullet and source are one line each, so a plain line right after a
// bullet starts a new paragraph and does not continue the bullet. Blocks come out in the order of
// the text.
QList<WhyBlock> whyBlocks(const QString& text)
{
    QList<WhyBlock> blocks;
    QStringList pending;
    // Joins the gathered lines with one blank, so "a" and "b" become "a b". With nothing gathered
    // it adds no block, so several blank lines in a row leave no empty paragraphs. Each branch
    // below that adds a block calls this first; otherwise the paragraph would land after the block
    // that follows it.
    auto endParagraph = [&] {
        if (!pending.isEmpty())
            blocks.append({u"para"_s, pending.join(u' '), {}});
        pending.clear();
    };
    // The split keeps empty parts, which is what lets a blank line be seen as the end of a
    // paragraph.
    for (const QString& raw : text.split(u'\n')) {
        QString line = raw;
        // This also removes a carriage return, so text with Windows line ends reads the same, and
        // a line of blanks alone counts as empty. A marker with nothing after it loses its blank
        // here: "- " becomes "-" and is then paragraph text.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty()) {
            endParagraph();
            continue;
        }
        // The blank is part of the marker and tells the two levels apart: "## A" does not start
        // with "# ", and "### A" fits neither and joins the paragraph.
        if (line.startsWith(u"## "_s)) {
            endParagraph();
            blocks.append({u"heading"_s, line.mid(3).trimmed(), {}});
        } else if (line.startsWith(u"# "_s)) {
            endParagraph();
            blocks.append({u"title"_s, line.mid(2).trimmed(), {}});
        } else if (line.startsWith(u"- "_s)) {
            endParagraph();
            blocks.append({u"bullet"_s, line.mid(2).trimmed(), {}});
        } else if (const QRegularExpressionMatch source = sourceLine().match(line); source.hasMatch()) {
            endParagraph();
            // The block takes its text before its number, so the captures are passed in reverse
            // order.
            blocks.append({u"source"_s, source.captured(2).trimmed(), source.captured(1)});
        } else {
            // Only the untrimmed line was tested for markers, so an indented "- a" arrives here
            // and joins the paragraph as "- a".
            pending.append(line.trimmed());
        }
    }
    // Saves a last paragraph that has no blank line after it.
    endParagraph();
    return blocks;
}

// Walks the matches from left to right, with at marking the end of what has been handed out. For
// "see [a](b) *c*" the pieces are "see ", the link "a" to "b", a single blank, and "c" in italic.
// Empty text gives no pieces. Marks do not nest: "*[a](b)*" is one italic piece with the text
// "[a](b)", and "[*a*](b)" is a link whose label keeps its stars.
QList<WhyPiece> whyPieces(const QString& text)
{
    QList<WhyPiece> pieces;
    qsizetype at = 0;
    QRegularExpressionMatchIterator matches = inlineMarks().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Plain text before the mark, left out when two marks touch or the text begins with one,
        // so no empty piece arises.
        if (match.capturedStart() > at)
            pieces.append({text.mid(at, match.capturedStart() - at), false, std::nullopt});
        // A group that took no part in the match starts at -1, so this tells a link from italic.
        if (match.capturedStart(1) >= 0)
            pieces.append({match.captured(1), false, match.captured(2)});
        else
            pieces.append({match.captured(3), true, std::nullopt});
        at = match.capturedEnd();
    }
    // The rest after the last mark, or the whole text if there was none.
    if (at < text.size())
        pieces.append({text.mid(at), false, std::nullopt});
    return pieces;
}

} // namespace qf
