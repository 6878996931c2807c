#pragma once
// The assets carried beside the program (fonts, texts, base packs), read by relative key such as
// "base/base_manifest.json". Keys that would leave the bundle folder are refused.

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "engine/EngineExport.h"

namespace qf::engine {

class QF_ENGINE_EXPORT AssetBundle
{
public:
    explicit AssetBundle(QString root);

    const QString& root() const { return m_root; }
    // Whole content of an asset; nothing when it is missing or the key is not a plain relative path.
    std::optional<QByteArray> load(const QString& key) const;
    bool exists(const QString& key) const;
    // Full path of an asset, or empty for a refused key.
    QString pathOf(const QString& key) const;
    // File names directly inside a folder of the bundle, sorted.
    QStringList list(const QString& folder) const;

    // The folder "assets" beside the running program, else "../share/quillfold/assets" from it
    // (an installed program); the first when neither exists.
    static QString besideProgram();

private:
    QString m_root;
};

} // namespace qf::engine
