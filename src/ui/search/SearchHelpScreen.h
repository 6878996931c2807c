#pragma once
// The page that explains every way of searching, section by section, with examples to read and
// select: words, the closest verses first, words to leave out, how words combine, references,
// Strong's numbers, narrowing, order, did-you-mean, patterns (with a folding list of more) and what
// is searched. It runs no search.

#include <QList>
#include <QString>
#include <QWidget>

namespace qf {

class Reading;
class StateServices;

struct HelpExample
{
    QString text;    // key of the example
    QString explain; // key of its explanation
};

struct HelpSection
{
    QString id;
    QString heading;
    QStringList paragraphs;
    QList<HelpExample> examples;
};

// The sections in the order the page shows them.
const QList<HelpSection>& searchHelpSections();
// The twelve examples of the folding "More patterns" tile.
const QList<HelpExample>& morePatternExamples();

class SearchHelpScreen : public QWidget
{
    Q_OBJECT

public:
    // Follows the interface language; both must outlive the page.
    SearchHelpScreen(const Reading& reading, const StateServices& texts, QWidget* parent = nullptr);

    void rebuild();

private:
    const StateServices& m_texts;
    QWidget* m_body = nullptr;
};

// Pushes the page on the context's page stack, or opens it as its own window where there is none.
void openSearchHelp(const Reading& reading, const StateServices& texts, QWidget* context);

} // namespace qf
