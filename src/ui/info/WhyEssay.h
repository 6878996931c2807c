#pragma once
// The essay on why the offered Bibles are old ones: the store of its texts by language, and the
// small line format it is written in, read into blocks and inline pieces.
//
// Format, line by line (trailing blanks dropped first): a blank line ends the paragraph; "# " the
// title; "## " a section heading; "- " a bullet; "12. text" a numbered source; any other line
// joins the paragraph with one blank. Markers count only at the very start of a line. Inline: a
// link is [label](address) (no "]" in the label, no ")" or blank in the address), *word* is
// italic; a citation mark such as [3] without an address stays plain text.

#include <optional>

#include <QList>
#include <QString>

namespace qf {

struct WhyBlock
{
    QString kind; // "title", "heading", "para", "bullet" or "source"
    QString text;
    QString number; // a source's number; empty for the other kinds
    bool operator==(const WhyBlock&) const = default;
};

struct WhyPiece
{
    QString text; // a link's label
    bool italic = false;
    std::optional<QString> address; // set only for a link
    bool operator==(const WhyPiece&) const = default;
};

struct WhyEssayText
{
    bool exists = false; // the essay is written in the language asked for
    QString text;        // that essay, else the English one
};

// The essay in `lang`, else the English essay (exists false unless lang is "en").
WhyEssayText whyOldBiblesFor(const QString& lang);
QList<WhyBlock> whyBlocks(const QString& text);
QList<WhyPiece> whyPieces(const QString& text);

} // namespace qf
