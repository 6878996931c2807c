#pragma once
// The two short strips about the primary language: "Opening {name}…" with a running line while a
// language is being opened for reading, and the undo strip that offers the former primary
// language back for a while after a switch.

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class Reading;
class StateServices;
struct MirrorFields;

// Key "opening-lang"; shown only while Reading::openingLang is set.
class OpeningStrip : public QWidget
{
    Q_OBJECT

public:
    OpeningStrip(const Reading& reading, const EditionLabels& labels, const StateServices& texts,
                 QWidget* parent = nullptr);
    void follow();

private:
    const Reading& m_reading;
    const EditionLabels& m_labels;
    const StateServices& m_texts;
    QLabel* m_line;
    QProgressBar* m_progress;
};

// Key "lang-undo-strip"; shown while an undo language is offered and still open.
class LangUndoStrip : public QWidget
{
    Q_OBJECT

public:
    LangUndoStrip(Reading& reading, const DatabaseKeeper& databases, const EditionLabels& labels,
                  const MirrorFields& fields, const StateServices& texts, QWidget* parent = nullptr);
    // Whether the strip applies now (it is filled in when it does).
    bool follow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    Reading& m_reading;
    const DatabaseKeeper& m_databases;
    const EditionLabels& m_labels;
    const MirrorFields& m_fields;
    const StateServices& m_texts;
    QString m_undoLang;
    QString m_current;
    QLabel* m_sign;
    QLabel* m_label;
    QToolButton* m_undo;
    QToolButton* m_close;
};

// The edition's meta "label", else its language code.
QString editionLabelOf(const DatabaseKeeper& databases, const QString& code);

} // namespace qf
