#pragma once
// The page that puts chosen notes on the community site: every note of the
// outbox with its state, a tick and a section choice while it may be ticked,
// the author name, the signature ID to sign with when there are several, and
// the two actions Publish and Check the website with their busy circle and
// result line. The name field is made once and kept; a change of the notes
// refreshes the rest in place. The name is stored only when Publish is pressed.

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "ui/notes/NoteSources.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qf {

class BusyCircle;

class PublishScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PublishScreen(const NoteSources& sources, QWidget* parent = nullptr);

    // Brings the page in line with the notes and settings; nothing is redrawn
    // when nothing it shows changed, and the name field is never touched.
    void refresh();
    // The two actions.
    void publish();
    void check();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::optional<qint64> signerInEffect() const;
    // The colours of the parts made once, from the palette in effect.
    void restyle();
    void setBusy(bool busy);
    void setResult(const QString& text);

    NoteSources m_sources;
    bool m_busy = false;
    std::optional<qint64> m_chosenId;
    QString m_shown;

    QLabel* m_intro;
    QWidget* m_body;
    QLineEdit* m_name;
    QWidget* m_signRow;
    QComboBox* m_signWith;
    QVBoxLayout* m_kept;
    QVBoxLayout* m_cards;
    QLabel* m_goesTo;
    QWidget* m_offline;
    QPushButton* m_publish;
    QPushButton* m_check;
    BusyCircle* m_circle;
    QLabel* m_result;
    QLabel* m_cloud;
    QList<QLabel*> m_muted;
};

} // namespace qf
