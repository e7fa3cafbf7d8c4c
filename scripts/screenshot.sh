#!/bin/sh
# Starts the shell Tovrel under a virtual X server with a fresh home folder, waits for its main
# window, takes a screenshot into docs/screenshot.png and closes the shell through its service.
#   scripts/screenshot.sh [build-folder]
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
program="$build/bin/Tovrel"
out="$root/docs/screenshot.png"
[ -x "$program" ] || { echo "no $program: build first (scripts/dev.sh run)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)" >&2; exit 1; }
command -v import >/dev/null || { echo "import is missing (package imagemagick)" >&2; exit 1; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" "$home/.config/Tovrel" "$home/Проекты/Дом" "$home/Проекты/Сад"
chmod 700 "$home/run"
# A settings file that names an existing projects root, so the first start shows the window.
printf '[Path]\r\nProjects=C:%s\\Проекты\r\n[View]\r\nSrv=1\r\nApp=1\r\n' "$(printf '%s' "$home" | tr / '\\\\')" |
    iconv -f UTF-8 -t CP1251 > "$home/.config/Tovrel/Tovrel.ini"

cat > "$home/shot.sh" <<'INNER'
#!/bin/sh
set -eu
"$PROGRAM" &
pid=$!
i=0
while [ ! -s "$HOME/ready" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
sleep 1.5
import -window root "$OUT"
kill -TERM "$pid"
wait "$pid"
INNER
chmod +x "$home/shot.sh"

env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
    TOVREL_READY_FILE="$home/ready" PROGRAM="$program" OUT="$out" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$home/shot.sh"
echo "written $out"
