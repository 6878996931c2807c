#pragma once
// The failed start as selectable plain text, with home folders and other personal parts scrubbed
// as in the session log. It stands in until the start error page with its choices is mounted.

#include <QPlainTextEdit>

namespace qf {

// The error text scrubbed line by line (home folders to "~", identifiers and addresses masked).
QString scrubbedStartError(const QString& error);

class StartErrorText : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit StartErrorText(const QString& error, QWidget* parent = nullptr);
};

} // namespace qf
