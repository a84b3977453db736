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

# Data the program cannot read, or finds damaged: never destroyed, always said.
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
same() { # description file copy
    cmp -s "$2" "$3" || fail "$1: $2 changed"
}
# Runs a command as an unprivileged user (root reads files of mode 000).
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}
chmod 755 "$dir"
pd="$ctl --data-dir $dir/d2 --language 1 --device mouse"
mf="$dir/d2/mouse"
check 0 "second profile" $pd profile add
printf '{"profilelist": [' >"$mf/ProfileList.ini"
cp "$mf/ProfileList.ini" "$dir/damaged"
check 0 "list of a damaged list" $pd profile list
contains "list of a damaged list" "cannot be read as a list"
contains "list of a damaged list" "Profile 2"
same "a read-only command" "$mf/ProfileList.ini" "$dir/damaged"
[ ! -e "$mf/ProfileList.ini.broken" ] || fail "a read-only command repaired the list"
check 0 "repair" $pd profile select 1
contains "repair" "kept as"
same "the old list" "$mf/ProfileList.ini.broken" "$dir/damaged"
rm "$mf/ProfileList.ini"
mkdir "$mf/ProfileList.ini"
files=$(ls "$mf" | wc -l)
check 1 "a folder as the list" $pd profile add
contains "a folder as the list" "not a regular file"
check 1 "a folder as the list, listed" $pd profile list
[ "$(ls "$mf" | wc -l)" -eq "$files" ] || fail "a folder as the list: files were added"
rmdir "$mf/ProfileList.ini"
check 0 "a missing list" $pd profile list
contains "a missing list" "Profile 2"

chmod 777 "$dir/d2" "$mf"
for f in "$mf"/*.Json; do chmod 666 "$f"; done
check 0 "macro for the profiles" $pd macro import "$dir/combo.mac"
chmod 666 "$mf"/*.mac "$mf"/macro.config
esc=$(printf '\033]0;owned\007')
check 0 "a name with escapes" $pd profile rename "Evil${esc}"
check 0 "escaped text" $pd profile list
contains "escaped text" 'Evil\\x1b]0;owned\\x07'
grep -q "$(printf '\033')" "$dir/out" && fail "a raw escape in the text output"
check 0 "escaped json" $pd --json profile list
contains "escaped json" 'Evil\\u001b]0;owned\\u0007'
check 0 "a C1 control" $pd macro rename 0 "csi$(printf '\302\233')2J"
check 0 "escaped C1 in json" $pd --json macro list
contains "escaped C1 in json" 'csi\\u009b2J'
check 1 "a name too long" $pd profile rename "$(printf 'n%.0s' $(seq 65))"
contains "a name too long" "longer than 64"

# Every profile binds a key to macro 0, so deleting it rewires them all; a
# disk with room for the new macro list (512 bytes) but not for a profile.
pad=$(printf 'p%.0s' $(seq 600))
for f in "$mf"/*.Json; do
    printf '{"profilename": "P", "profileUUID": "%s", "Pad": "%s", "Device": [{"KeyList": [{"Assignment": %s, "DefaultAssignment": 8196}]}]}' \
        "$(basename "$f" .Json)" "$pad" $((0x70 * 65536)) >"$f"
done
for f in "$mf"/*.Json "$mf"/*.mac "$mf/macro.config"; do cp "$f" "$f.keep"; done
# The messages go through a pipe: the size limit would stop a file.
{ (trap '' XFSZ; ulimit -f 1; exec $pd macro delete 0) 2>&1; echo "exit $?"; } | cat >"$dir/err"
: >"$dir/out"
contains "macro delete on a full disk" "exit 1"
contains "macro delete on a full disk" "could not be written"
for f in "$mf"/*.keep; do same "macro delete on a full disk" "${f%.keep}" "$f"; done

profile=$(ls "$mf"/*.Json | head -n 1)
chmod 000 "$profile"
check 1 "rename over an unreadable profile" as_user $pd profile rename Other
contains "rename over an unreadable profile" "cannot be read"
check 1 "macro delete with an unreadable profile" as_user $pd macro delete 0
contains "macro delete with an unreadable profile" "cannot be read"
chmod 666 "$profile"
for f in "$mf"/*.keep; do same "unreadable profile" "${f%.keep}" "$f"; done
rm "$mf"/*.keep

chmod 000 "$mf"/*.mac
check 1 "show an unreadable macro" as_user $pd macro show 0
contains "show an unreadable macro" "cannot be read"
chmod 666 "$mf"/*.mac
for f in "$mf"/*.mac; do printf '{"Events": [' >"$f"; done
check 1 "show a malformed macro" $pd macro show 0
contains "show a malformed macro" "not of the expected shape"
for f in "$mf"/*.Json; do printf '{"Device": [' >"$f"; done
files=$(ls "$mf" | wc -l)
check 1 "copy a corrupt profile" $pd profile copy
contains "copy a corrupt profile" "not of the expected shape"
[ "$(ls "$mf" | wc -l)" -eq "$files" ] || fail "copy a corrupt profile: files were added"

[ $failures -eq 0 ] && echo "all checks passed"
exit $failures
