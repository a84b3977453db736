#!/bin/sh
# zorvekctl's data commands on a temporary data folder: results, refusals and
# exit statuses as a script sees them.
set -u
ctl="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
failures=0

check() { # expected-status description command...
    want=$1
    what=$2
    shift 2
    "$@" >"$dir/out" 2>"$dir/err"
    got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want"
        cat "$dir/out" "$dir/err"
        failures=$((failures + 1))
    fi
}
contains() { # description text
    if ! grep -q -- "$2" "$dir/out" "$dir/err"; then
        echo "FAIL: $1: no '$2' in the output"
        cat "$dir/out" "$dir/err"
        failures=$((failures + 1))
    fi
}

kb="$ctl --data-dir $dir/data --device keyboard"
check 0 "first list" $kb profile list
contains "first list" "Profile 1"
check 2 "no device" "$ctl" --data-dir "$dir/data" profile list
check 2 "unknown verb" $kb profile frobnicate
check 1 "blank name" $kb profile rename "   "
contains "blank name" "blank"
check 0 "rename" $kb profile rename Gaming
check 0 "export" $kb profile export "$dir/Gaming.json"
check 0 "import" $kb --json profile import "$dir/Gaming.json"
contains "import" "Gaming(1)"
check 1 "name in use" $kb profile rename "GAMING(1)"
contains "name in use" "in use"
i=2
while [ $i -lt 50 ]; do
    $kb profile add >/dev/null 2>&1 || { echo "FAIL: add $i"; failures=$((failures + 1)); }
    i=$((i + 1))
done
check 1 "51st profile" $kb profile add
contains "51st profile" "limit of 50"
check 0 "Russian names" $kb --language 0 profile list
contains "Russian names" "Профиль 3"
mkdir -p "$dir/config/zorvek"
echo '{"LANGUAGE": 2052}' >"$dir/config/zorvek/settings.json"
check 0 "stored language" $kb profile list
contains "stored language" "配置文件 3"
check 1 "select out of range" $kb profile select 70
check 0 "select" $kb profile select 0
check 0 "delete" $kb --json profile delete
contains "delete" '"selected" : true'

check 2 "headset macros" "$ctl" --data-dir "$dir/data" --device headset macro list
ms="$ctl --data-dir $dir/data --device mouse"
check 0 "macro add" $ms macro add
printf '{"Events": [{"Type": 10, "Button": 4, "Action": "down", "Delay": "300"}]}' >"$dir/combo.mac"
check 0 "macro import" $ms macro import "$dir/combo.mac"
check 0 "macro show" $ms macro show 1
contains "macro show" "delay 300"
check 1 "macro rename in use" $ms macro rename 0 COMBO
check 0 "macro delete" $ms --json macro delete 0
contains "macro delete" '"name" : "combo"'
check 1 "macro export missing" $ms macro export 5 "$dir/x.mac"

[ $failures -eq 0 ] && echo "all checks passed"
exit $failures
