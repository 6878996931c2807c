#pragma once
// The page that explains every way of searching, section by section, with examples to read and
// select: words, the closest verses first, words to leave out, how words combine, references,
// Strong's numbers, narrowing, order, did-you-mean, patterns (with a folding list of more) and what
// is searched. It runs no search.

#include <QList>
#include <QString>
#include <QWidget>

#include "ui/shell/AppScope.h"

namespace qf {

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

class SearchHelpScreen : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    explicit SearchHelpScreen(QWidget* parent = nullptr);

    void rebuild() override;

private:
    QWidget* m_body = nullptr;
};

// Pushes the page on the context's page stack, or opens it as its own window where there is none.
void openSearchHelp(QWidget* context);

} // namespace qf
