#!/usr/bin/env bash
# Writes the shell's start order (Tovrel/main/StartOrder.txt): the functions of the program
# that a start to the main window and the listing of a folder in the table view run, for the
# link to lay out side by side, so that a start maps only the pages of the code it runs.
#   scripts/start-order.sh [build dir]   (default build/; needs valgrind and Xvfb)
# The program is run once under callgrind on a fresh home whose right panel lists a folder of
# 1,000 files; a function missing from the list since (renamed, new) is only placed elsewhere.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
program="$build/bin/Tovrel"
out="$here/Tovrel/main/StartOrder.txt"
[ -x "$program" ] || { echo "no $program: build the target Tovrel first" >&2; exit 1; }

work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

home="$work/home"
folder="$work/files"
mkdir -p "$home/.run" "$home/.config/Tovrel" "$home/Проекты/Дом" "$folder"
chmod 700 "$home/.run"
for i in $(seq -w 1 1000); do : > "$folder/file$i.txt"; done
winpath() { printf 'C:%s' "$(printf '%s' "$1" | tr / '\\')"; }
printf '[Path]\r\nProjects=%s\r\nCurrentProject=%s\\Дом\r\nPath1=%s\r\n[MainWindow]\r\nView=3\r\n' \
    "$(winpath "$home/Проекты")" "$(winpath "$home/Проекты")" "$(winpath "$folder")" |
    iconv -f UTF-8 -t CP1251 > "$home/.config/Tovrel/Tovrel.ini"

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r display <&3

profile="$work/callgrind.out"
env -u QT_QPA_PLATFORM -u SESSION_MANAGER HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/.run" \
    DISPLAY=":$display" TOVREL_READY_FILE="$home/ready" \
    valgrind --tool=callgrind --demangle=no --compress-strings=no --dump-instr=no \
    --callgrind-out-file="$profile" "$program" > "$work/log" 2>&1 &
shell=$!
for _ in $(seq 1 600); do
    [ -s "$home/ready" ] && break
    sleep 0.2
done
# The listing ends after the window shows.
sleep 10
kill -TERM "$(cat "$home/ready" 2>/dev/null || echo "$shell")" 2>/dev/null || kill -TERM "$shell"
wait "$shell" || true

python3 - "$profile" "$program" "$out" <<'EOF'
import os, sys
profile, program, out = sys.argv[1:]
target = os.path.realpath(program)
names, current = set(), None
with open(profile, errors='replace') as f:
    for line in f:
        if line.startswith('ob='):
            current = os.path.realpath(line[3:].strip()) == target
        elif line.startswith('fn=') and current:
            name = line[3:].strip()
            # Mangled names only: the code's own symbols.
            if name.startswith('_Z') or name.startswith('_GLOBAL__'):
                names.add(name)
if len(names) < 500:
    sys.exit(f'only {len(names)} functions seen: did the program start?')
with open(out, 'w') as f:
    f.write(''.join(n + '\n' for n in sorted(names)))
print(f'{out}: {len(names)} functions')
EOF
