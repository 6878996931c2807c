#pragma once
// Whether a newer build of the program exists and where to get it: this build's stamp, the rule
// that compares builds, the check against the data site's version file with its dialog, and
// whether the daily check knows a newer build. The program never updates itself: every way to a
// newer build ends at the data site's download page, opened in the browser.

#include <optional>

#include <QByteArray>
#include <QString>

class QWidget;

namespace qf {

class Chores;
class StateServices;

enum class UpdateState
{
    Same,    // the other build is not newer than this one
    Newer,   // the other build is newer
    Unknown, // nothing to compare
};

// This build's stamp: twelve digits, year to minute in UTC (the session log's own).
QString versionLine();
// Unknown for an empty build; else Same when it sorts before `stamp` or equals it, Newer after it.
UpdateState compareBuilds(const QString& build, const QString& stamp = versionLine());
// "yyyy-MM-dd" of a twelve-digit stamp; any other text unchanged.
QString stampDay(const QString& text);
// Scheme and host of the built-in data address; empty when the build names no data site.
QString appSite();
// The download page: appSite() + "/app/download.html"; empty without a site.
QString downloadPage();
// The build a version file names: the text form of its "build" ("" when missing or null); nothing
// when the body is not a JSON object.
std::optional<QString> versionFileBuild(const QByteArray& body);
// True when the daily check knows a latest build newer than this one.
bool newerAppReady(const Chores& chores);

// What the on-demand check says, from the build it found (none on any failure) and the Offline
// switch at that moment: the message key, its {date} and whether a newer build is offered.
struct UpdateAnswer
{
    QString key;
    QString date; // for "app.update_newer"
    bool newer = false;

    friend bool operator==(const UpdateAnswer&, const UpdateAnswer&) = default;
};
UpdateAnswer updateAnswer(const std::optional<QString>& found, bool offline, const QString& stamp = versionLine());

// Asks the site's version file (within `withinMs`, 8 s) and shows the answer in a dialog (key
// "update-dialog"). Without a data site it says "No data site is set" and sends nothing. The answer
// is dropped when `context` is gone or hidden by then. `site` is appSite() but in tests.
void checkForUpdate(QWidget* context, const StateServices& texts, const QString& site = appSite(), int withinMs = 8000);

} // namespace qf
