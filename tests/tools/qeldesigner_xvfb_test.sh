#!/bin/sh
# The designer's window on a virtual X display: a button of the palette (after its hint showed)
# and a click on the form place a component, Ctrl+S saves it, and the program ends by itself
# without X errors.
# usage: qeldesigner_xvfb_test.sh DESIGNER WORKDIR
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -u
designer=$1
work=$2
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/bootstrap installs it)"
        exit 77
    fi
done

mkdir -p "$work"
form="$work/xvfb-form.qfm"
log="$work/xvfb-designer.log"
printf 'object Form1: TForm\n  Width = 400\n  Height = 300\nend\n' >"$form"

# The server picks a free display itself and writes its number (others may run servers too).
number="$work/xvfb-display"
rm -f "$number"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >"$work/xvfb-server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
# Waits for what "$@" checks, while the server runs, up to 5 s.
await() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 50 ] || ! kill -0 "$server" 2>/dev/null; then
            echo "FAIL: Xvfb did not start"; cat "$work/xvfb-server.log"; exit 1
        fi
        sleep 0.1
    done
}
await test -s "$number"
export DISPLAY=":$(cat "$number")"
displayAnswers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
await displayAnswers

"$designer" --seconds 6 "$form" >"$log" 2>&1 &
program=$!
window=$(xdotool search --sync --name "Form designer" | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no designer window appeared"; kill "$program"; cat "$log"; exit 1
fi
sleep 0.5
# The first class button of the palette (menu bar 22, tabs 25, arrow 4+30+8), then the form.
# The pointer rests on the button first, so its hint shows: the hint window must leave the
# pointer to the designer, or the clicks below place nothing.
shown() { xdotool search --onlyvisible --maxdepth 1 --name '' | wc -l; }
before=$(shown)
xdotool mousemove --window "$window" 57 62
sleep 0.8
withHint=$(shown)
xdotool click 1
sleep 0.3
afterClick=$(shown)
sleep 0.3
xdotool mousemove --window "$window" 420 200 click 1
sleep 0.3
xdotool key --window "$window" ctrl+s
wait "$program"
status=$?

cat "$log"
if [ "$withHint" -ne $((before + 1)) ] || [ "$afterClick" -ne "$before" ]; then
    echo "FAIL: the hint window did not show and go ($before, $withHint, $afterClick windows)"
    exit 1
fi
if [ "$status" -ne 0 ]; then echo "FAIL: the designer exited with $status"; exit 1; fi
if grep -q "X error" "$log"; then echo "FAIL: X errors"; exit 1; fi
objects=$(grep -c "^  object " "$form")
if [ "$objects" -ne 1 ]; then
    echo "FAIL: expected one placed component in the saved form, found $objects"; cat "$form"
    exit 1
fi
echo "placed and saved: $(grep '^  object ' "$form")"
