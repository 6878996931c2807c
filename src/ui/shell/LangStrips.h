#pragma once
// The two short strips about the primary language: "Opening {name}…" with a running line while a
// language is being opened for reading, and the undo strip that offers the former primary
// language back for a while after a switch.

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace qf {

class AppState;

// Key "opening-lang"; shown only while AppState::openingLang is set.
class OpeningStrip : public QWidget
{
    Q_OBJECT

public:
    explicit OpeningStrip(QWidget* parent = nullptr);
    void follow(const AppState& state);

private:
    QLabel* m_line;
    QProgressBar* m_progress;
};

// Key "lang-undo-strip"; shown while an undo language is offered and still open.
class LangUndoStrip : public QWidget
{
    Q_OBJECT

public:
    explicit LangUndoStrip(QWidget* parent = nullptr);
    // Whether the strip applies now (it is filled in when it does).
    bool follow(AppState& state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    AppState* m_state = nullptr;
    QString m_undoLang;
    QString m_current;
    QLabel* m_sign;
    QLabel* m_label;
    QToolButton* m_undo;
    QToolButton* m_close;
};

// The edition's meta "label", else its language code.
QString editionLabelOf(const AppState& state, const QString& code);

} // namespace qf
