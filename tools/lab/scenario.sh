#!/bin/sh
# A ready lab for training and tests: six simulated terminals in a lab of
# network namespaces (lab.sh), each running varnelo-termsim in the background,
# waiting for Varnelo in the lab's pc namespace.
#
#   scenario.sh up NAME [--port PORT] [--termsim PATH] [--silent-after S]
#                       [--reconnect-delay MS] [--reboot-ms MS]
#   scenario.sh status NAME     what NAME holds and which simulators still run
#   scenario.sh down NAME       stop the simulators and remove the lab
#                               (nothing to do is fine)
#
#   --port PORT           the port Varnelo listens on (default 1001)
#   --termsim PATH        the simulator (default build/tools/termsim/
#                         varnelo-termsim in the repository)
#   --silent-after S      seconds after `up` when the silent terminal's link
#                         goes down (default 60)
#   --reconnect-delay MS  the terminals' pause before connecting again
#                         (default 3000)
#   --reboot-ms MS        how long a terminal is away while it applies a
#                         network configuration (default 8000)
#
# The terminals, on the lab subnet 10.231.0.0/24 with the PC at 10.231.0.1:
#   t1 10.231.0.11  02:a0:c1:d2:e1:23  inside a maker's range (white)
#   t2 10.231.0.12  02:b4:e6:00:10:02  inside a maker's range (white)
#   t3 10.231.0.13  06:c8:f0:00:00:00  start of a range (yellow)
#   t4 10.231.0.14  02:00:0a:e7:00:14  outside every range (MAC.DESC, red)
#   t5 10.231.0.15  02:b4:e6:00:10:05  goes silent: its link goes down
#   t6 10.231.1.100 02:b4:e6:00:10:06  not yet addressed: a factory-fresh
#                                      terminal, for the UDP window
# Each one serves port 23 (configuration) and port 4444 (network
# configuration, unicast and broadcast). Needs root, iproute2 and the built
# simulator. State (pid files, simulator logs, configuration records) lives in
# $VARNELO_SCENARIO_DIR/NAME (default /run/varnelo-lab/NAME).

set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
LAB="$HERE/lab.sh"
STATE_ROOT=${VARNELO_SCENARIO_DIR:-/run/varnelo-lab}

PC_ADDRESS=10.231.0.1
# A terminal out of the box sits on a network of its own, waiting for a host
# that is not there.
FRESH_ADDRESS=10.231.1.100
FRESH_PREFIX=24
FRESH_HOST=10.231.1.1

# node MAC role (the address comes from lab.sh, except for the fresh one)
TERMINALS='t1 02:a0:c1:d2:e1:23 in-range
t2 02:b4:e6:00:10:02 in-range
t3 06:c8:f0:00:00:00 range-start
t4 02:00:0a:e7:00:14 foreign
t5 02:b4:e6:00:10:05 goes-silent
t6 02:b4:e6:00:10:06 unaddressed'
SILENT_NODE=t5
FRESH_NODE=t6

PROG=scenario.sh
# shellcheck source=tools/lab/lab_common.sh
. "$HERE/lab_common.sh"

usage() {
    sed -n '6,20p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

is_number() {
    case "$1" in '' | *[!0-9]*) return 1 ;; esac
}

# Whether the process in pid file $1 is still the one we started: the
# simulators are known by their namespace, the silencer by its command line.
owned_pid() {
    pid=$(cat "$1" 2>/dev/null) || return 1
    is_number "$pid" || return 1
    [ "$pid" != $$ ] || return 1 # a stale pid file naming this very run
    [ -d "/proc/$pid" ] || return 1
    case "$(basename "$1")" in
    silencer.pid)
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'scenario\.sh'
        ;;
    *)
        node=$(basename "$1" .pid)
        [ "$(ip netns identify "$pid" 2>/dev/null)" = "$NAME-$node" ]
        ;;
    esac
}

stop_pid() {
    # Children first: the silencer's pending sleep.
    pkill -TERM -P "$1" 2>/dev/null || true
    kill -TERM "$1" 2>/dev/null || true
}

wait_gone() {
    i=0
    while [ -d "/proc/$1" ] && [ "$i" -lt 30 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    if [ -d "/proc/$1" ]; then
        kill -KILL "$1" 2>/dev/null || true
    fi
}

down() {
    state="$STATE_ROOT/$NAME"
    stopped=''
    if [ -d "$state" ]; then
        for file in "$state"/*.pid; do
            [ -e "$file" ] || continue
            if owned_pid "$file"; then
                stop_pid "$pid"
                stopped="$stopped $pid"
            fi
        done
    fi
    # Anything else still running inside the terminals' namespaces belongs to
    # this scenario too (a simulator whose pid file was lost).
    for ns in $(ip netns list 2>/dev/null | awk '{print $1}' | grep -E "^$NAME-t[0-9]+\$" || true); do
        for pid in $(ip netns pids "$ns" 2>/dev/null || true); do
            stop_pid "$pid"
            stopped="$stopped $pid"
        done
    done
    for pid in $stopped; do
        wait_gone "$pid"
    done
    "$LAB" down "$NAME"
    rm -rf "$state"
    # The default folder goes with the last scenario; one given is the user's.
    if [ -z "${VARNELO_SCENARIO_DIR:-}" ]; then
        rmdir "$STATE_ROOT" 2>/dev/null || true
    fi
}

# Brings the silent terminal's link down after $1 seconds, in the background.
silence_later() {
    (
        trap - EXIT INT TERM
        sleep "$1"
        ip -n "$NAME-$SILENT_NODE" link set eth0 down
    ) </dev/null >/dev/null 2>&1 &
    echo $! >"$STATE/silencer.pid"
}

start_terminal() {
    node=$1
    mac=$2
    address=$3
    server=$4
    ip netns exec "$NAME-$node" "$TERMSIM" --server "$server:$PORT" --source "$address" \
        --allow-network --config-port --record-dir "$STATE/records" \
        --mac "$mac" --net-apply --reboot-ms "$REBOOT_MS" --reconnect-delay "$RECONNECT_DELAY" \
        </dev/null >"$STATE/$node.log" 2>&1 &
    echo $! >"$STATE/$node.pid"
}

print_table() {
    printf '%-5s %-13s %-18s %s\n' node address MAC role
    echo "$TERMINALS" | while read -r node mac role; do
        if [ "$node" = "$FRESH_NODE" ]; then
            address=$FRESH_ADDRESS
        else
            address=$("$LAB" addr "$NAME" "$node")
        fi
        case "$role" in
        in-range) what='inside a maker'"'"'s range (white)' ;;
        range-start) what='start of a range (yellow)' ;;
        foreign) what='outside every range (MAC.DESC, red)' ;;
        goes-silent) what="inside a range, link goes down after ${SILENT_AFTER}s" ;;
        unaddressed) what="not yet addressed (its own network $FRESH_ADDRESS/$FRESH_PREFIX), for the UDP window" ;;
        esac
        printf '%-5s %-13s %-18s %s\n' "$node" "$address" "$mac" "$what"
    done
    printf '%-5s %-13s %-18s %s\n' pc "$PC_ADDRESS" - "Varnelo's PC, server port $PORT"
}

up() {
    PORT=1001
    TERMSIM="$REPO/build/tools/termsim/varnelo-termsim"
    SILENT_AFTER=60
    RECONNECT_DELAY=3000
    # Long enough for the UDP window's first echoes to find the terminal
    # still away, as they find a real one that is restarting.
    REBOOT_MS=8000
    while [ $# -gt 0 ]; do
        [ $# -ge 2 ] || die "option $1 needs a value"
        case "$1" in
        --port) PORT=$2 ;;
        --termsim) TERMSIM=$2 ;;
        --silent-after) SILENT_AFTER=$2 ;;
        --reconnect-delay) RECONNECT_DELAY=$2 ;;
        --reboot-ms) REBOOT_MS=$2 ;;
        *) die "unknown option '$1'" ;;
        esac
        shift 2
    done
    if ! is_number "$PORT" || [ "$PORT" -lt 1 ] || [ "$PORT" -gt 65535 ]; then
        die "the port must be a number from 1 to 65535"
    fi
    is_number "$SILENT_AFTER" || die "--silent-after takes whole seconds"
    is_number "$RECONNECT_DELAY" || die "--reconnect-delay takes milliseconds"
    is_number "$REBOOT_MS" || die "--reboot-ms takes milliseconds"
    case "$TERMSIM" in /*) ;; *) TERMSIM="$(pwd)/$TERMSIM" ;; esac
    [ -x "$TERMSIM" ] ||
        die "no simulator at $TERMSIM (build it: cmake --build build --target varnelo-termsim)"

    STATE="$STATE_ROOT/$NAME"
    if [ -d "$STATE" ] || [ -e "/run/netns/$NAME-pc" ]; then
        die "scenario '$NAME' is already up (scenario.sh down $NAME first)"
    fi
    mkdir -p "$STATE/records"
    trap 'down' EXIT
    trap 'exit 1' INT TERM

    # shellcheck disable=SC2046 # one MAC per word
    "$LAB" up "$NAME" 6 $(echo "$TERMINALS" | awk '{print $2}')
    # No route is added for the limited broadcast: like a bench PC with no
    # default route, the pc has none, and Varnelo's "Broadcast" names each
    # interface itself.
    # The factory-fresh terminal: an address on a network of its own, and no
    # reverse-path filter (a terminal's stack takes every broadcast, even
    # from a sender it has no route back to, as the PC is).
    ip -n "$NAME-$FRESH_NODE" addr flush dev eth0
    ip -n "$NAME-$FRESH_NODE" addr add "$FRESH_ADDRESS/$FRESH_PREFIX" dev eth0
    # shellcheck disable=SC2016 # expanded by the inner shell
    ip netns exec "$NAME-$FRESH_NODE" sh -c \
        'for f in /proc/sys/net/ipv4/conf/*/rp_filter; do echo 0 > "$f"; done'

    echo "$TERMINALS" | while read -r node mac role; do
        if [ "$node" = "$FRESH_NODE" ]; then
            start_terminal "$node" "$mac" "$FRESH_ADDRESS" "$FRESH_HOST"
        else
            start_terminal "$node" "$mac" "$("$LAB" addr "$NAME" "$node")" "$PC_ADDRESS"
        fi
    done
    # A simulator that cannot open its ports ends at once.
    sleep 0.5
    for file in "$STATE"/t*.pid; do
        if ! owned_pid "$file"; then
            node=$(basename "$file" .pid)
            echo "scenario.sh: the simulator of $node did not start:" >&2
            sed 's/^/    /' "$STATE/$node.log" >&2
            exit 1
        fi
    done
    silence_later "$SILENT_AFTER"
    print_table >"$STATE/table"
    trap - EXIT INT TERM

    echo "Scenario '$NAME' is up:"
    cat "$STATE/table"
    echo
    echo "Start Varnelo in the PC's namespace, listening on port $PORT:"
    echo "    $LAB exec $NAME pc $REPO/build/src/app/varnelo"
    echo "Simulator logs and records: $STATE"
    echo "Tear it down with: $0 down $NAME"
}

status() {
    STATE="$STATE_ROOT/$NAME"
    [ -d "$STATE" ] || die "scenario '$NAME' is not up"
    cat "$STATE/table"
    for file in "$STATE"/t*.pid; do
        [ -e "$file" ] || continue
        node=$(basename "$file" .pid)
        if owned_pid "$file"; then
            echo "$node: simulator running (pid $pid)"
        else
            echo "$node: simulator stopped (see $STATE/$node.log)"
        fi
    done
}

[ $# -ge 2 ] || usage
command=$1
NAME=$2
shift 2
check_name "$NAME" scenario
require_root "the lab's network namespaces and port 23 need it (try sudo)"

case "$command" in
up) up "$@" ;;
status)
    [ $# -eq 0 ] || usage
    status
    ;;
down)
    [ $# -eq 0 ] || usage
    down
    ;;
*) usage ;;
esac
