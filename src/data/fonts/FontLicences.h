#pragma once
// The licences of the carried fonts (Roboto under Apache 2.0, Noto under the SIL Open Font
// License), handed to the licence registry that the credits page reads.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qf {

// Reads an asset by its key in the bundle ("fonts/OFL.txt"); nothing when it cannot be loaded.
using AssetReader = std::function<std::optional<QByteArray>(const QString& key)>;
// Adds one licence: the packages it covers and its text (the engine's LicenceRegistry::add).
using LicenceSink = std::function<void(const QStringList& packages, const QString& text)>;

// Adds the two font licences, once at start: "Roboto" with the font's notice, and "Noto fonts"
// with its header followed by the bundle's OFL text when that loads and is not empty.
void registerFontLicences(const LicenceSink& add, const AssetReader& readAsset);

// The texts registerFontLicences adds.
QString robotoNotice();
QString notoLicence(const AssetReader& readAsset);

} // namespace qf
