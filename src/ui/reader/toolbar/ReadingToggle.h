#pragma once
// The small button at the reader's top end that enters and leaves reading mode (only the text
// shows). Over the text it has no background and a half-faded icon; in the wide bar it sits on the
// highest surface colour.

#include <QToolButton>

namespace qf {

class AppState;

class ReadingToggle : public QToolButton
{
    Q_OBJECT

public:
    ReadingToggle(AppState& state, QWidget* parent);

    // `overText`: it floats over the reading area.
    void refresh(const AppState& state, bool overText);

private:
    AppState& m_state;
    QString m_key;
};

} // namespace qf
