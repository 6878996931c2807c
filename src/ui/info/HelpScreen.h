#pragma once
// The help page: every help topic in one scrolling column held to the reading width, the asked
// topic first and the rest in table order. Under the searching topic a button opens the search
// help page.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qf {

class StateServices;

struct HelpEntry
{
    QString topic;
    QString title;          // text key of the heading
    QStringList paragraphs; // text keys, in order
    bool operator==(const HelpEntry&) const = default;
};

// The fixed topics in their order: reader, search, words, topics, tags, history, library,
// settings, feedback.
const QList<HelpEntry>& helpEntries();
// The entries whose topic is `topic` first, then all the others, both in table order; a topic
// that matches none leaves the table order.
QList<HelpEntry> helpOrder(const QString& topic);

class HelpScreen : public QWidget
{
    Q_OBJECT

public:
    // `texts` must outlive the page; `openSearchGuide` opens the search guide over it.
    HelpScreen(const StateServices& texts, QString topic, std::function<void(QWidget*)> openSearchGuide = {},
               QWidget* parent = nullptr);

    const QString& topic() const { return m_topic; }

private:
    QString m_topic;
};

} // namespace qf
