# shellcheck shell=sh
# What lab.sh and scenario.sh both need: messages that name the script (set
# PROG before sourcing), name checks and the root check.

die() {
    echo "$PROG: $*" >&2
    exit 1
}

# check_name NAME WHAT: names become parts of namespace names.
check_name() {
    case "$1" in
    '' | *[!A-Za-z0-9_-]*) die "invalid $2 name '$1' (letters, digits, '_' and '-')" ;;
    esac
}

# require_root WHY
require_root() {
    [ "$(id -u)" = 0 ] || die "must run as root: $1"
    command -v ip >/dev/null 2>&1 || die "the 'ip' command (iproute2) is missing"
}
