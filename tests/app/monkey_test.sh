#!/usr/bin/env bash
# One monkey run of the real game, headless on a fresh data folder:
#   monkey_test.sh GAME DEVSERVER DEVSERVER_CONFIG ASSETS SECONDS SEED MODE [FPS]
# MODE is offline, noads (no ad ever loads), gm (the debug panel and the log viewer on), online
# (against a development server on a free loopback port) or slowlogin (the same server answering
# each login after 3 s of real time). FPS is the fixed frame rate, 30 unless given (scripts/monkey
# plays even seeds at 60). Fails with the monkey's own error line.
set -u
game=$1 devserver=$2 config=$3 assets=$4 seconds=$5 seed=$6 mode=$7 fps=${8:-30}
work=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
args=(--assets "$assets")
ads="fill=0.8,latency=0.5"
serverArgs=()
case $mode in
    offline) ;;
    noads) ads="fill=0" ;;
    gm)
        mkdir "$work/assets"
        for entry in "$assets"/*; do
            [ "$(basename "$entry")" = appconfig.json ] || ln -s "$entry" "$work/assets/"
        done
        sed -e 's/"ShowGM": *false/"ShowGM": true/' -e 's/"LogEnable": *false/"LogEnable": true/' \
            "$assets/appconfig.json" >"$work/assets/appconfig.json"
        args=(--assets "$work/assets")
        ;;
    slowlogin | online)
        [ "$mode" = online ] || serverArgs=(--login-delay 3000)
        key=$(sed -n 's/.*"key": *"\([^"]*\)".*/\1/p' "$config")
        "$devserver" --port 0 --config "$config" "${serverArgs[@]}" >"$work/server.out" 2>&1 &
        server=$!
        for _ in $(seq 100); do grep -q "devserver: report" "$work/server.out" && break; sleep 0.1; done
        login=$(sed -n 's/^devserver: login *//p' "$work/server.out")
        report=$(sed -n 's/^devserver: report *//p' "$work/server.out")
        [ -n "$login" ] || { echo "the development server did not start"; cat "$work/server.out"; exit 1; }
        printf '{"GameWebSocketBehav": {"m_IsDev": true, "t_ServerIP": "%s", "m_Key": "%s"},
 "GameNetWorkHttp": {"IsDev": true, "t_logServerIP": "%s"}}\n' "$login" "$key" "$report" \
            >"$work/server.json"
        args+=(--server-config "$work/server.json")
        ;;
    *) echo "unknown mode $mode"; exit 2 ;;
esac
dt=$(awk -v r="$fps" 'BEGIN { printf "%.12f", 1 / r }')
"$game" --headless --fixed-dt "$dt" --seed "$seed" --monkey "$seconds" \
    --data-dir "$work/data" --log "$work/run.log" --ads "$ads" "${args[@]}" \
    >"$work/out" 2>"$work/err"
code=$?
cat "$work/out" "$work/err"
if [ $code -ne 0 ]; then
    echo "exit code $code; the last inputs:"
    cat "$work"/monkey-seed-*.inputs.jsonl 2>/dev/null
    exit 1
fi
grep -q "^monkey: seed $seed: .*; ok" "$work/out"
