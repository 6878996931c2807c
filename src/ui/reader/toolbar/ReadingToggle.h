#pragma once
// The small button at the reader's top end that enters and leaves reading mode (only the text
// shows). Over the text it has no background and a half-faded icon; in the wide bar it sits on the
// highest surface colour.

#include <QToolButton>

namespace qf {

class StateServices;
class ViewState;

class ReadingToggle : public QToolButton
{
    Q_OBJECT

public:
    ReadingToggle(ViewState& view, const StateServices& texts, QWidget* parent);

    // `overText`: it floats over the reading area.
    void refresh(bool overText);

private:
    ViewState& m_view;
    const StateServices& m_texts;
    QString m_key;
};

} // namespace qf
