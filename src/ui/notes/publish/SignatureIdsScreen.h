#pragma once
// The page of the signature IDs on this device: make one, choose the default, rename, copy one out
// as typed text for another device (after a warning; the clipboard is cleared again after a delay
// and when the page goes, but only while it still holds that ID), delete one, and bring one in.
// The typed text of a key goes only to the clipboard: never to a log, a message or a tooltip.

#include <functional>
#include <optional>

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/notes/NoteSources.h"

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace qf {

struct AuthorId;

struct SignatureIdsOptions
{
    int clearMs = 120 * 1000; // how long an ID copied out stays on the clipboard
    int vacuumMs = 2000;      // the pause between a deletion and the vacuum
    // Puts the typed ID on the clipboard; copySecret when empty.
    std::function<bool(const QString&)> putSecret;
    // Empties the clipboard; copyPlain("") when empty.
    std::function<bool()> emptyClipboard;
    // Reads the clipboard's plain text; clipboardText when empty.
    std::function<std::optional<QString>()> readClipboard;
};

class SignatureIdsScreen : public QWidget
{
    Q_OBJECT

public:
    SignatureIdsScreen(const NoteSources& sources, SignatureIdsOptions options = {}, QWidget* parent = nullptr);
    // Clears the clipboard once more, without a message, when it still holds the ID copied out.
    ~SignatureIdsScreen() override;

    // Brings the cards in line with the IDs on the device, keeping the widgets of IDs still there.
    void rebuild();

private:
    class Card;

    void makeNew();
    void rename(qint64 id);
    void copyOut(qint64 id);
    void putOnClipboard(const QString& typed);
    bool clearClipboard();
    void askDelete(qint64 id);
    void bringIn();
    void readTyped(const QString& text);
    std::optional<AuthorId> idOf(qint64 id);
    // Runs `then` once the keys can be read, or says the failure.
    void withKeys(const QString& failedKey, std::function<void()> then);
    void say(const QString& text);

    NoteSources m_sources;
    SignatureIdsOptions m_options;
    QLabel* m_none;
    QWidget* m_cardsBox;
    QVBoxLayout* m_cards;
    QMap<qint64, Card*> m_cardOf;
    std::optional<QString> m_copied; // the typed text last copied out
    QTimer* m_clearTimer;
};

} // namespace qf
