#!/bin/sh
# A lab of network namespaces that stands in for a PC and its terminals:
# NAME-pc (10.231.0.1/24) and NAME-t1..NAME-tN (10.231.0.11, .12, ...) joined
# by a bridge in NAME-br. The subnet exists only inside these namespaces, so
# ARP, ICMP, UDP broadcast and TCP between the nodes never reach a real
# network. Names carry NAME so several labs can run side by side.
#
#   lab.sh up NAME N [MAC1 MAC2 ...]   build the lab (terminal i gets MACi,
#                                      default 02:00:0a:e7:00:<10+i>)
#   lab.sh exec NAME NODE CMD...       run CMD in node pc, br, office or tI
#   lab.sh addr NAME NODE              print the node's IPv4 address
#   lab.sh link NAME NODE up|down      bring the node's lab link up or down; a
#                                      terminal whose link is down stops
#                                      answering pings and ARP, and its TCP
#                                      connections hang as a cut cable leaves them
#   lab.sh office NAME                 give the pc a second link, eth1
#                                      (10.232.0.1/24), to an "office"
#                                      namespace NAME-office (10.232.0.2) that
#                                      holds the pc's default route, as a
#                                      technician's laptop on the office
#                                      network beside the bench has
#   lab.sh down NAME                   remove the lab (nothing to do is fine)
#
# Needs root (creating namespaces needs CAP_SYS_ADMIN) and iproute2.

set -eu

SUBNET=10.231.0
PREFIX=24
OFFICE_SUBNET=10.232.0
MAX_TERMINALS=200

PROG=lab.sh
# shellcheck source=tools/lab/lab_common.sh
. "$(dirname "$0")/lab_common.sh"

usage() {
    sed -n '8,23p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# Namespaces of lab NAME, exactly: NAME-pc, NAME-br, NAME-t<digits>.
lab_namespaces() {
    ip netns list 2>/dev/null | awk '{print $1}' | grep -E "^$1-(pc|br|office|t[0-9]+)\$" || true
}

node_address() {
    case "$2" in
    pc) echo "$SUBNET.1" ;;
    office) echo "$OFFICE_SUBNET.2" ;;
    t[0-9]*)
        i=${2#t}
        case "$i" in *[!0-9]*) die "unknown node '$2'" ;; esac
        [ -e "/run/netns/$1-$2" ] || die "no node '$2' in lab '$1'"
        echo "$SUBNET.$((10 + i))"
        ;;
    *) die "node '$2' has no address (pc or tI)" ;;
    esac
}

down() {
    for ns in $(lab_namespaces "$1"); do
        ip netns delete "$ns" 2>/dev/null || true
    done
}

quiet_ipv6() {
    # No router solicitations or address detection noise on the lab links.
    ip netns exec "$1" sh -c 'for f in /proc/sys/net/ipv6/conf/*/disable_ipv6; do echo 1 > "$f"; done' \
        2>/dev/null || true
}

up() {
    name=$1
    count=$2
    shift 2
    case "$count" in '' | *[!0-9]*) die "terminal count must be a number" ;; esac
    [ "$count" -ge 1 ] && [ "$count" -le "$MAX_TERMINALS" ] ||
        die "terminal count must be 1..$MAX_TERMINALS"

    down "$name"
    trap 'down "$name"' EXIT

    ip netns add "$name-br"
    ip netns add "$name-pc"
    ip -n "$name-br" link set lo up
    ip -n "$name-pc" link set lo up
    quiet_ipv6 "$name-br"
    quiet_ipv6 "$name-pc"
    ip -n "$name-br" link add br0 type bridge stp_state 0 forward_delay 0
    ip -n "$name-br" link set br0 up

    ip -n "$name-br" link add pc type veth peer name eth0 netns "$name-pc"
    ip -n "$name-br" link set pc master br0 up
    ip -n "$name-pc" addr add "$SUBNET.1/$PREFIX" dev eth0
    ip -n "$name-pc" link set eth0 up

    i=1
    while [ "$i" -le "$count" ]; do
        if [ $# -gt 0 ]; then
            mac=$1
            shift
        else
            mac=$(printf '02:00:0a:e7:00:%02x' $((10 + i)))
        fi
        ns="$name-t$i"
        ip netns add "$ns"
        ip -n "$ns" link set lo up
        quiet_ipv6 "$ns"
        ip -n "$name-br" link add "t$i" type veth peer name eth0 netns "$ns"
        ip -n "$name-br" link set "t$i" master br0 up
        ip -n "$ns" link set eth0 address "$mac"
        ip -n "$ns" addr add "$SUBNET.$((10 + i))/$PREFIX" dev eth0
        ip -n "$ns" link set eth0 up
        i=$((i + 1))
    done
    trap - EXIT
}

office() {
    name=$1
    [ -e "/run/netns/$name-pc" ] || die "no lab '$name'"
    [ ! -e "/run/netns/$name-office" ] || die "lab '$name' has its office already"
    ip netns add "$name-office"
    ip -n "$name-office" link set lo up
    quiet_ipv6 "$name-office"
    ip -n "$name-office" link add eth0 type veth peer name eth1 netns "$name-pc"
    ip -n "$name-office" addr add "$OFFICE_SUBNET.2/$PREFIX" dev eth0
    ip -n "$name-office" link set eth0 up
    ip -n "$name-pc" addr add "$OFFICE_SUBNET.1/$PREFIX" dev eth1
    ip -n "$name-pc" link set eth1 up
    ip -n "$name-pc" route add default via "$OFFICE_SUBNET.2" dev eth1
}

[ $# -ge 2 ] || usage
command=$1
name=$2
shift 2
check_name "$name" lab
require_root "network namespaces need CAP_SYS_ADMIN"

case "$command" in
up)
    [ $# -ge 1 ] || usage
    up "$name" "$@"
    ;;
down)
    down "$name"
    ;;
office)
    [ $# -eq 0 ] || usage
    office "$name"
    ;;
exec)
    [ $# -ge 2 ] || usage
    node=$1
    shift
    [ -e "/run/netns/$name-$node" ] || die "no node '$node' in lab '$name'"
    exec ip netns exec "$name-$node" "$@"
    ;;
addr)
    [ $# -eq 1 ] || usage
    node_address "$name" "$1"
    ;;
link)
    [ $# -eq 2 ] || usage
    node=$1
    case "$2" in up | down) ;; *) usage ;; esac
    [ -e "/run/netns/$name-$node" ] || die "no node '$node' in lab '$name'"
    ip -n "$name-$node" link set eth0 "$2"
    ;;
*)
    usage
    ;;
esac
