#!/usr/bin/env bash
# Installs the built program into a temporary folder as a desktop would and checks it there: the
# desktop entry and metainfo validate, the installed program opens John 1 from its own packs on a
# fresh data root, and still does once the whole tree has been moved; then, with the entry as the
# "qf:" handler of a temporary desktop, xdg-open starts it at John 3:16 and a second xdg-open of a
# search opens that search in the same window and ends with status 0.
#
# check-install.sh <build folder> [--deb]: with --deb the Debian package is made too, its
# dependencies listed and the program extracted from it started. Runs under a display (xvfb-run).
set -euo pipefail

build=$(cd "$1" && pwd)
deb=${2:-}
id=org.quillfold.Quillfold
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Starts the program at $1 with a fresh data root; its output goes to $2.
first_frame() {
    local program=$1 out=$2
    shift 2
    QF_HOME=$(mktemp -d -p "$work") XDG_DATA_HOME=$(mktemp -d -p "$work") QF_QUIT_AFTER_FIRST_FRAME=1 \
        timeout 120 "$program" "$@" > "$out" 2> "$out.err" || fail "$program ended with status $? ($(tail -5 "$out.err"))"
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr > /dev/null
tree="$work/stage/usr"
desktop-file-validate "$tree/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$tree/share/metainfo/$id.metainfo.xml" > "$work/appstream.txt" ||
    { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
for size in 16 48 256; do
    [ -s "$tree/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size} pixel icon"
done
[ -s "$tree/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

first_frame "$tree/bin/quillfold" "$work/run1.txt"
grep -qxE "place qf:en/(john|43)/1" "$work/run1.txt" || fail "the installed program did not open John 1: $(cat "$work/run1.txt")"

# Nothing may point into the build tree or the staging folder.
mv "$work/stage" "$work/moved"
tree="$work/moved/usr"
first_frame "$tree/bin/quillfold" "$work/run2.txt"
grep -qxE "place qf:en/(john|43)/1" "$work/run2.txt" || fail "the moved program did not open John 1: $(cat "$work/run2.txt")"

# The desktop's link handler, in a desktop of its own.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_DATA_DIRS="$work/data"
export QF_HOME="$work/home" PATH="$tree/bin:$PATH"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$QF_HOME"
cp "$tree/share/applications/$id.desktop" "$XDG_DATA_HOME/applications/"
update-desktop-database "$XDG_DATA_HOME/applications"
handler=$(xdg-mime query default x-scheme-handler/qf)
[ "$handler" = "$id.desktop" ] || fail "the qf: handler is '$handler'"

QF_QUIT_AFTER_ARRIVAL=1 xdg-open "qf:en/john/3/16" > "$work/first.txt" 2> "$work/first.err" &
first=$!
for _ in $(seq 1 600); do
    grep -q "^ready " "$work/first.txt" 2>/dev/null && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
grep -qx "ready place qf:en/john/3/16" "$work/first.txt" ||
    fail "xdg-open did not start the program at John 3:16: $(cat "$work/first.txt") $(tail -5 "$work/first.err")"
before=$(date +%s%3N)
timeout 30 xdg-open "qf:q/en/love" || fail "the second start ended with status $?"
wait "$first" || fail "the running program ended with status $?"
arrived=$(grep "^arrived " "$work/first.txt" || true)
[[ "$arrived" == "arrived search qf:q/en/love at "* ]] || fail "the search did not open in the running window: $(cat "$work/first.txt")"
echo "second start to the search shown: $(( ${arrived##* } - before )) ms"

if [ "$deb" = "--deb" ]; then
    (cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.txt") || { cat "$work/cpack.txt"; fail "cpack"; }
    package=$(ls "$work"/deb/*.deb)
    dpkg-deb --info "$package" | grep -E "^ (Package|Version|Depends):"
    dpkg-deb --info "$package" | grep -q "^ Depends: .*libqt6widgets6" || fail "the package names no dependencies"
    dpkg-deb -x "$package" "$work/extracted"
    first_frame "$work/extracted/usr/bin/quillfold" "$work/run3.txt"
    grep -qxE "place qf:en/(john|43)/1" "$work/run3.txt" || fail "the packaged program did not open John 1: $(cat "$work/run3.txt")"
fi
echo "installed program checked"
