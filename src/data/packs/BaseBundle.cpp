/*
 * Reads the data packs carried in the assets folder and works out which of them to install.
 * Loading decodes the manifest and checks every entry object, and one bad entry refuses the whole
 * bundle, so later steps work on a checked and sorted list. The plan compares that list with what
 * is installed and does no installing itself. The bytes of a pack are read only on request,
 * through a function value that the library accepts in place of a download.
 */
#include "data/packs/BaseBundle.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/SqlPlatform.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kBaseFolder = u"base"_s;
const QString kManifestName = u"base_manifest.json"_s;

// Only lower-case digits pass, so callers lower the text first. The \z also refuses a trailing
// line break, which $ would let through.
bool isHexDigest(const QString& digest)
{
    static const QRegularExpression hex(u"\\A[0-9a-f]{64}\\z"_s);
    return hex.match(digest).hasMatch();
}

// Every field has a fixed width and runs from year to second, so two texts of this shape compare
// as strings in order of time. The ranges of month, day and hour are not checked.
bool isStamp(const QString& time)
{
    static const QRegularExpression stamp(u"\\A\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z\\z"_s);
    return stamp.match(time).hasMatch();
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

BaseBundle::BaseBundle(QString assetsDir, Parsed parsed)
    : m_assetsDir(std::move(assetsDir)), m_parsed(std::move(parsed))
{
}

std::optional<BaseBundle> BaseBundle::load(const QString& assetsDir, const std::function<void(const QString&)>& problem)
{
    const std::optional<QByteArray> text = readFile(QDir(assetsDir).filePath(kBaseFolder + u'/' + kManifestName));
    if (!text)
        return std::nullopt;
    const std::optional<Json> json = parseJson(*text);
    Result<Parsed> parsed =
        json ? parse(*json) : Result<Parsed>::failure(ErrorKind::Format, u"the manifest is not valid JSON"_s);
    if (!parsed) {
        if (problem)
            problem(parsed.error().key);
        return std::nullopt;
    }
    return BaseBundle(assetsDir, std::move(parsed).value());
}

Result<BaseBundle::Parsed> BaseBundle::parse(const Json& manifest)
{
    if (!manifest.is_object())
        return Result<Parsed>::failure(ErrorKind::Format, u"the manifest is not a JSON object"_s);
    Parsed parsed;
    if (const auto it = manifest.find("export"); it != manifest.end() && it->is_string())
        parsed.exportLabel = fromStd(it->get<std::string>());
    if (const auto files = manifest.find("files"); files != manifest.end() && files->is_array()) {
        for (const Json& object : *files) {
            // A list item that is not an object is passed over, while an object with a bad field
            // refuses the whole manifest.
            if (!object.is_object())
                continue;
            Result<DatasetInfo> info = DatasetInfo::fromJson(object);
            if (!info)
                return info.error();
            const DatasetInfo& entry = *info;
            const bool kindOk = entry.kind == DatasetKind::Core || entry.kind == DatasetKind::Lang;
            // An empty packed name is let through here so that the next check can report it with
            // its own message.
            if (!kindOk || !isDatasetFileName(entry.name) || (!entry.gz.isEmpty() && !isPlainFileName(entry.gz))) {
                return Result<Parsed>::failure(ErrorKind::Format, u"not a dataset the app carries: "_s + entry.name);
            }
            if (entry.gz.isEmpty() || !isHexDigest(entry.gzSha256.toLower()) || entry.builtAt.isEmpty())
                return Result<Parsed>::failure(ErrorKind::Format,
                                               u"no packed file, digest or date for "_s + entry.name);
            parsed.files.append(entry);
        }
    }
    if (std::none_of(parsed.files.begin(), parsed.files.end(),
                     [](const DatasetInfo& entry) { return entry.kind == DatasetKind::Core; })) {
        return Result<Parsed>::failure(ErrorKind::Format, u"no shared data in the bundle"_s);
    }
    // The core must lead, whatever its name, so that it is handled before the editions: lang_en,
    // core, lang_de becomes core, lang_de, lang_en.
    std::stable_sort(parsed.files.begin(), parsed.files.end(), [](const DatasetInfo& a, const DatasetInfo& b) {
        const bool aCore = a.kind == DatasetKind::Core;
        const bool bCore = b.kind == DatasetKind::Core;
        if (aCore != bCore)
            return aCore;
        return a.name < b.name;
    });
    return parsed;
}

QList<DatasetInfo> BaseBundle::plan(const QList<DatasetInfo>& entries, const QStringList& installedNames,
                                    const QHash<QString, QString>& installedBuiltAt, const QSet<QString>& removedByUser)
{
    const bool someEdition = std::any_of(installedNames.begin(), installedNames.end(), [](const QString& name) {
        return name.startsWith(u"lang_"_s) && name.endsWith(u".sqlite"_s);
    });
    QList<DatasetInfo> chosen;
    for (const DatasetInfo& entry : entries) {
        if (installedNames.contains(entry.name)) {
            // A pack with no recorded time reads as an empty string, fails the shape test and is
            // left as it is installed.
            const QString recorded = installedBuiltAt.value(entry.name);
            if (isStamp(recorded) && isStamp(entry.builtAt) && recorded < entry.builtAt)
                chosen.append(entry);
        } else if (entry.kind == DatasetKind::Core) {
            // A missing core is chosen even if its name is in the removed set.
            chosen.append(entry);
        } else if (!(someEdition && removedByUser.contains(entry.name))) {
            chosen.append(entry);
        }
    }
    return chosen;
}

QString BaseBundle::failureKind(const Error& error)
{
    if (error.kind == ErrorKind::DamagedDownload || error.kind == ErrorKind::Format)
        return u"damaged"_s;
    const QString text = error.toString();
    // File-system failures are the Io kind here; the text marker is kept for errors passed on as text.
    if (error.kind != ErrorKind::Io && !text.contains(u"FileSystemException"_s))
        return u"other"_s;
    static const QRegularExpression errnoPattern(u"errno = (\\d+)"_s);
    if (const auto match = errnoPattern.match(text); match.hasMatch()) {
        // Any other number falls through to the wording test below, so an Io error with "errno =
        // 5, disk full" still gives "no_room".
        const int number = match.captured(1).toInt();
        if (number == 28 || number == 39 || number == 112)
            return u"no_room"_s;
    }
    const QString lower = text.toLower();
    if (lower.contains(u"no space"_s) || lower.contains(u"disk full"_s) || lower.contains(u"not enough space"_s))
        return u"no_room"_s;
    return u"other"_s;
}

Result<QByteArray> BaseBundle::read(const QString& name) const
{
    // The check comes before the path is built, so a name with a folder separator or ".." cannot
    // lead out of the base folder.
    if (!isPlainFileName(name))
        return Result<QByteArray>::failure(ErrorKind::Argument, u"not a carried file name"_s, name);
    const QString path = QDir(m_assetsDir).filePath(kBaseFolder + u'/' + name);
    if (auto bytes = readFile(path))
        return std::move(*bytes);
    return Result<QByteArray>::failure(ErrorKind::NotFound, u"Not found: "_s + kBaseFolder + u'/' + name);
}

Library::PackReader BaseBundle::reader() const
{
    // The folder is captured by value, so the function may outlive this bundle. The empty Parsed
    // is enough because read() uses the folder alone.
    return [assetsDir = m_assetsDir](const QString& name) { return BaseBundle(assetsDir, {}).read(name); };
}

} // namespace qf
