#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop sees:
# a valid desktop entry, file types that name a saved document and a template
# by their extension and by their content, icons, and programs that find
# their own files there.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lawcrate bin/lawcrate-cli share/lawcrate/templates/SINGEL.CSI \
  share/lawcrate/templates/SINGEL.lhf share/lawcrate/data/AppData.dat \
  share/applications/lawcrate.desktop share/mime/packages/lawcrate.xml \
  share/icons/hicolor/scalable/apps/lawcrate.svg \
  share/icons/hicolor/scalable/mimetypes/application-x-lawcrate-document.svg; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
[ ! -e "$prefix/share/lawcrate/templates/CMakeFiles" ] || fail "build files were installed"

desktop-file-validate "$prefix/share/applications/lawcrate.desktop" || fail "desktop entry"

# The file types, known through the installed database only.
update-mime-database "$prefix/share/mime"
docs="$scratch/docs"
mkdir -p "$docs"
cat >"$docs/will.json" <<'JSON'
{"TNAM": "Tess Testator", "KIDS": false}
JSON
# Run from its installed place, the tool finds the installed templates.
"$prefix/bin/lawcrate-cli" assemble "$prefix/share/lawcrate/templates/SINGEL.CSI" \
  --answers "$docs/will.json" -o "$docs/will.lcr" >/dev/null
"$prefix/bin/lawcrate-cli" export "$docs/will.lcr" --text "$docs/will.txt" </dev/null ||
  fail "the installed tool did not find the installed template of a document"
grep -q "Tess Testator" "$docs/will.txt" || fail "exported text"
cp "$prefix/share/lawcrate/templates/GENPOA.CSI" "$docs/"
query() {
  env -u XDG_CURRENT_DESKTOP -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$scratch/nohome" \
    xdg-mime query filetype "$1"
}
[ "$(query "$docs/will.lcr")" = "application/x-lawcrate-document" ] ||
  fail "will.lcr is $(query "$docs/will.lcr")"
[ "$(query "$docs/GENPOA.CSI")" = "application/x-lawcrate-template" ] ||
  fail "GENPOA.CSI is $(query "$docs/GENPOA.CSI")"
# By their content alone, as a file manager tells a file without its extension.
cp "$docs/will.lcr" "$docs/will-without-extension"
cp "$docs/GENPOA.CSI" "$docs/template-without-extension"
[ "$(query "$docs/will-without-extension")" = "application/x-lawcrate-document" ] ||
  fail "a document without its extension is $(query "$docs/will-without-extension")"
[ "$(query "$docs/template-without-extension")" = "application/x-lawcrate-template" ] ||
  fail "a template without its extension is $(query "$docs/template-without-extension")"
echo "installed and recognised"
