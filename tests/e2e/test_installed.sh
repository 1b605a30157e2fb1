#!/usr/bin/env bash
# Installs the game into a scratch prefix and checks what a desktop sees of it (the
# desktop file, the metainfo, every installed file), then runs the installed game from
# another folder: a game saved into the XDG data folder loads back, Esc Esc ends it,
# and SIGTERM ends it cleanly too.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
BUILD=$(dirname "$RUN_DIR")
. "$(dirname "$0")/x11_session.sh"

APP_ID=net.orvane.Sudoku
NEW_GAME=($(e2e_centre newgame))
LOAD=($(e2e_centre load))
SAVE=($(e2e_centre save))
EASY=($(e2e_centre levels.easy))
MEDIUM=($(e2e_centre levels.medium))
EDIT_BOX=($(e2e_centre saveload.name))
ACTION=($(e2e_centre saveload.action))

e2e_session
PREFIX="$E2E_WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_WORK/install.log" 2>&1 ||
    e2e_fail "cmake --install failed (see install.log)"

# Every file the install lists is there, and the ones a desktop needs are among them.
while IFS= read -r f; do
    [ -f "$f" ] || e2e_fail "listed but not installed: $f"
done <"$BUILD/install_manifest.txt"
for f in bin/orvane-sudoku share/orvane-sudoku/data.asdb share/orvane-sudoku/sound/click.wav \
    share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
    share/icons/hicolor/scalable/apps/$APP_ID.svg share/icons/hicolor/48x48/apps/$APP_ID.png \
    share/man/man6/orvane-sudoku.6.gz; do
    grep -qxF "$PREFIX/$f" "$BUILD/install_manifest.txt" || e2e_fail "the install does not list $f"
done
desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop" || e2e_fail "desktop file"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" >"$E2E_WORK/appstream.log" 2>&1 ||
    e2e_fail "metainfo: $(cat "$E2E_WORK/appstream.log")"
exe=$(sed -n 's/^Exec=//p' "$PREFIX/share/applications/$APP_ID.desktop")
[ -x "$PREFIX/bin/$exe" ] || e2e_fail "the menu entry starts '$exe', which is not installed"
gzip -dc "$PREFIX/share/man/man6/orvane-sudoku.6.gz" | grep -q '^\.TH ORVANE-SUDOKU 6' || e2e_fail "man page"

# The command line, without a window.
game="$PREFIX/bin/orvane-sudoku"
"$game" --version | grep -qx 'orvane-sudoku [0-9.]*' || e2e_fail "--version: $("$game" --version)"
"$game" --help | grep -q -- '--fullscreen' || e2e_fail "--help does not list the options"
status=0
"$game" --bogus >"$E2E_WORK/out.log" 2>"$E2E_WORK/err.log" || status=$?
[ "$status" = 2 ] && [ ! -s "$E2E_WORK/out.log" ] && grep -q "unrecognized option '--bogus'" "$E2E_WORK/err.log" ||
    e2e_fail "an unknown option gave status $status and: $(cat "$E2E_WORK/err.log")"

# The installed game, started from an unrelated folder with its own data home.
mkdir -p "$E2E_WORK/elsewhere" "$E2E_WORK/home"
export HOME="$E2E_WORK/home" XDG_DATA_HOME="$E2E_WORK/xdg"
SAVES="$XDG_DATA_HOME/$APP_ID/Saves"
e2e_launch "$E2E_WORK/elsewhere" "$PREFIX/bin/orvane-sudoku"
xprop -id "$E2E_WIN" WM_CLASS | grep -qF "\"$APP_ID\"" || e2e_fail "window class: $(xprop -id "$E2E_WIN" WM_CLASS)"
e2e_wait_for "the window icon" sh -c "xprop -id $E2E_WIN _NET_WM_ICON | grep -q \"Icon (64 x 64)\""

sleep 0.5
e2e_key Escape  # past the splash
sleep 0.5
e2e_click "${NEW_GAME[@]}"
e2e_click "${EASY[@]}"
[ -e "$SAVES" ] && e2e_fail "the saves folder was made before anything was saved"
e2e_click "${SAVE[@]}"
e2e_click "${EDIT_BOX[@]}"
e2e_type "installed"
e2e_key Return
e2e_wait_for "$SAVES/installed.sud" test -f "$SAVES/installed.sud"
[ "$(stat -c %a "$XDG_DATA_HOME/$APP_ID")" = 700 ] || e2e_fail "the game's data folder is not private"

e2e_click "${NEW_GAME[@]}"
e2e_click "${MEDIUM[@]}"
e2e_click "${LOAD[@]}"
e2e_click 250 115  # the only row
e2e_click "${ACTION[@]}"
e2e_click "${SAVE[@]}"
e2e_click "${EDIT_BOX[@]}"
xdotool key --repeat 20 --delay 20 BackSpace
e2e_type "again"
e2e_key Return
e2e_wait_for "$SAVES/again.sud" test -f "$SAVES/again.sud"
diff <(sed 19d "$SAVES/installed.sud") <(sed 19d "$SAVES/again.sud") >/dev/null ||
    e2e_fail "the game loaded from the data folder differs from the one saved"

e2e_key Escape
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "Esc Esc ended the game with status $E2E_STATUS"
[ -z "$(ls -A "$E2E_WORK/elsewhere")" ] || e2e_fail "the game wrote into its working folder"

# SIGTERM ends it like a window close.
e2e_launch "$E2E_WORK/elsewhere" "$PREFIX/bin/orvane-sudoku"
sleep 0.5
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM ended the game with status $E2E_STATUS"

e2e_pass
