#pragma once
// The texts that explain the Offline setting, readable in the reader's language even when no pack
// supplies interface texts: a built-in table of 8 keys in 12 languages, preferred after the primary
// edition's own text and before the general text lookup.

#include <functional>
#include <optional>

#include <QString>

namespace qf {

class StateServices;

// The key of the Offline switch's explanation: "app.offline_mode_hint".
QString offlineHintKey();

// The text of the key for the primary language: the open primary edition's own text when it is not
// blank (as stored), else the built-in text in that language, else state.t(key).
QString offlineText(const StateServices& state, const QString& key);

// The same choice with everything given; fallback gives the general lookup of the key.
QString offlineTextFor(const QString& language, const std::optional<QString>& editionText, const QString& key,
                       const std::function<QString(const QString& key)>& fallback);

// The built-in text, or nothing when the key or the language is not in the table.
std::optional<QString> builtinOfflineText(const QString& language, const QString& key);

} // namespace qf
