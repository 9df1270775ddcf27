#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed client:
# a headless scenario on a fresh home, run from an unrelated folder, whose
# first start must take the shipped files from <prefix>/share/zorby; the
# icons, the manual page against --help, and the desktop entry and AppStream
# metadata through their validators when those are installed.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zorby-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
zorby=$prefix/bin/zorby
[ -x "$zorby" ] || fail "no $zorby"

# A mark only the installed copy of the server list carries.
mark="installed-prefix-mark-$$"
printf 'Test\t%s.invalid\t6667\t\r\n' "$mark" >>"$prefix/share/zorby/servers.txt"

cat >"$work/scenario.txt" <<'SCENARIO'
# the main window comes up; open the menu and take a shot of it
wait 300
tap 220 310
shot menu.png
key Escape
quit
SCENARIO
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$zorby" --home "$work/home" --script "$work/scenario.txt") >"$work/run.log" 2>&1 ||
  fail "the scenario failed: $(cat "$work/run.log")"
[ -s "$work/elsewhere/menu.png" ] || fail "the scenario took no shot"

data=$work/home/data
grep -q "$mark" "$data/servers.txt" || fail "servers.txt was not copied from $prefix/share/zorby"
for f in "$prefix"/share/zorby/sounds/*.wav; do
  cmp -s "$f" "$data/$(basename "$f")" || fail "$(basename "$f") was not copied from the prefix"
done
cmp -s "$prefix/share/zorby/help/help.html" "$data/help/help.html" || fail "help/help.html was not copied"

# Icons: one PNG per size, each as large as its folder says (IHDR width and height).
for size in 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/zorby.png
  [ -f "$png" ] || fail "no $png"
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
  side=" 0 0 $((size / 256)) $((size % 256))"
  want="$side$side"
  [ "$dims" = "$want" ] || fail "$png is not ${size}x${size} (IHDR:$dims)"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/zorby.svg" || fail "no scalable icon"

# Every option --help shows is in the manual page.
man_page=$prefix/share/man/man1/zorby.1.gz
[ -f "$man_page" ] || fail "no manual page"
man_text=$(gzip -dc "$man_page" | sed 's/\\-/-/g')
options=$("$zorby" --help | grep -oE '^  --[a-z-]+' | tr -d ' ')
[ -n "$options" ] || fail "--help lists no option"
for o in $options; do
  grep -qF -- "$o" <<<"$man_text" || fail "the manual page does not mention $o"
done

# A link the client cannot use stops it before any window: status 2 and why.
for bad in "irc://host:99999/#a|port" "ircs://host:+/#a|port" "ircs://|no server name" \
  "irc://host/a%2|%-escape" "irc://nick@host|user name"; do
  url=${bad%|*}
  rc=0
  "$zorby" --home "$work/home" --headless "$url" >/dev/null 2>"$work/url.err" || rc=$?
  [ "$rc" -eq 2 ] || fail "$url: exit status $rc, not 2"
  grep -qF -- "${bad#*|}" "$work/url.err" || fail "$url: no clear message: $(cat "$work/url.err")"
done

# A TLS link is taken: the client asks to keep its server, and "Yes" (the
# box's left button) keeps it with its "+port". Nothing listens on port 1.
"$zorby" --home "$work/tls" --set splashscr=0 >/dev/null || fail "--set splashscr=0 failed"
cat >"$work/tls.txt" <<'SCENARIO'
wait 300
tap 88 189
wait 500
quit
SCENARIO
(cd "$work/elsewhere" && "$zorby" --home "$work/tls" --script "$work/tls.txt" "ircs://127.0.0.1:1/#a") \
  >"$work/tls.log" 2>&1 || fail "ircs:// was refused: $(cat "$work/tls.log")"
grep -qF $'127.0.0.1\t+1\t' "$work/tls/data/servers.txt" ||
  fail "the TLS link's server was not kept as +1: $(cat "$work/tls/data/servers.txt")"

desktop=$(ls "$prefix"/share/applications/*.desktop)
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
grep -qx 'Exec=zorby %u' "$desktop" || fail "the desktop entry does not pass URLs"
grep -q 'x-scheme-handler/irc;' "$desktop" || fail "the desktop entry does not handle irc://"
grep -q 'x-scheme-handler/ircs;' "$desktop" || fail "the desktop entry does not handle ircs://"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
else
  echo "install test: desktop-file-validate not installed; the desktop entry was not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
else
  echo "install test: appstreamcli not installed; the metainfo was not validated"
fi
echo "install test: passed"
