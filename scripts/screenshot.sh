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
mkdir -p "$home/run" "$home/.config/Tovrel/Applications"
chmod 700 "$home/run"
win() { printf 'C:%s' "$(printf '%s' "$1" | tr / '\\\\')"; }
# A projects root with a few projects; the current one holds folders, files, a work and an
# application cache.
p="$home/Проекты"
mkdir -p "$p/Дом/Чертежи" "$p/Дом/Фото" "$p/Дом/Cache" "$p/Сад/Посадки" "$p/Дача" "$p/Ремонт"
printf 'Кухня: 12 м2\n' > "$p/Дом/план.txt"
printf 'смета\n' > "$p/Дом/смета.csv"
printf '<html><body>Дом</body></html>\n' > "$p/Дом/заметки.html"
head -c 150000 /dev/zero > "$p/Дом/Фото/фасад.png"
printf 'яблони\n' > "$p/Сад/яблони.txt"
printf '%s,%s,*.*,0,True,False\r\n' "Смета" "$(win "$p/Дом/Чертежи")" | iconv -f UTF-8 -t CP1251 > "$p/Дом/work.lst"
# The work list is a hidden file of the project (Hidden is attribute bit 2).
command -v setfattr >/dev/null && setfattr -n user.tovrel.attrib -v 2 "$p/Дом/work.lst" 2>/dev/null || true
desktop() { printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nIcon=%s\n' "$2" "$3" "$4" > "$1"; }
desktop "$p/Дом/Cache/Редактор.desktop" "Редактор" "gedit" "accessories-text-editor"
desktop "$home/.config/Tovrel/Applications/Почта.desktop" "Почта" "Email" "internet-mail"
desktop "$home/.config/Tovrel/Applications/Калькулятор.desktop" "Калькулятор" "gnome-calculator" "accessories-calculator"
quick="$home/Application Data/Microsoft/Internet Explorer/Quick Launch"
mkdir -p "$quick"
desktop "$quick/Терминал.desktop" "Терминал" "xterm" "utilities-terminal"
desktop "$quick/Браузер.desktop" "Браузер" "xdg-open" "web-browser"
# A settings file that names the projects root and the current project, with both frames shown.
printf '[Path]\r\nProjects=%s\r\nCurrentProject=%s\r\n[View]\r\nSrv=1\r\nApp=1\r\nAuto_s=0\r\n[MainWindow]\r\nView=3\r\nLargeIconOnly=0\r\n' \
    "$(win "$p")" "$(win "$p/Дом")" | iconv -f UTF-8 -t CP1251 > "$home/.config/Tovrel/Tovrel.ini"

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
