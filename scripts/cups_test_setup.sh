#!/usr/bin/env bash
# A print spooler of the test's own for the printing test: CUPS with its PDF printer.
#   cups_test_setup.sh install     installs cups and printer-driver-cups-pdf where missing
#                                  (exit 2: not root, so the test is skipped)
#   cups_test_setup.sh start DIR   runs a scheduler whose configuration, spool and socket
#                                  (DIR/cups.sock) are all in DIR, with the queue PLORIN_TEST
#                                  on cups-pdf as its default destination; cups-pdf writes
#                                  the printouts into DIR/pdf and nowhere else
#   cups_test_setup.sh stop DIR    removes the queue and stops that scheduler
# The system's own scheduler and queues, if any, are left alone: clients reach ours through
# CUPS_SERVER=DIR/cups.sock. cups-pdf reads its settings only from /etc/cups: the queue's
# device cups-pdf:/NAME makes it read /etc/cups/cups-pdf-NAME.conf, a file of this run's own
# (NAME from DIR) that stop removes; the system's cups-pdf.conf and ~/PDF are not touched.
set -euo pipefail

queue=PLORIN_TEST
cups_pdf_config_folder=/etc/cups
wait_limit=60  # seconds for the scheduler to come up or go down

installed() {
  command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v lp >/dev/null &&
    [ -e /usr/lib/cups/backend/cups-pdf ]
}

install() {
  # cups-pdf's backend runs only as root, and so must the scheduler that starts it.
  if [ "$(id -u)" -ne 0 ]; then
    if installed; then
      echo "the cups-pdf printer needs a scheduler running as root" >&2
    else
      echo "cups and printer-driver-cups-pdf are not installed, and installing them needs root" >&2
    fi
    exit 2
  fi
  installed && return 0
  export DEBIAN_FRONTEND=noninteractive
  local packages=(cups cups-client printer-driver-cups-pdf)
  apt-get install -y -q --no-install-recommends "${packages[@]}" ||
    { apt-get update -q && apt-get install -y -q --no-install-recommends "${packages[@]}"; }
  installed
}

# Running and not a zombie waiting for a parent that has gone.
alive() {
  kill -0 "$1" 2>/dev/null && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

ppd() {
  local file
  for file in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd; do
    [ -e "$file" ] && { echo "$file"; return; }
  done
  echo "no PPD of cups-pdf found" >&2
  exit 1
}

start() {
  local dir=$1
  # Filters run as the user lp and must reach the spool inside DIR.
  chmod 755 "$dir"
  mkdir -p "$dir/root" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
  cat >"$dir/root/cups-files.conf" <<EOF
ServerRoot $dir/root
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
User lp
Group lp
Sandboxing Relaxed
EOF
  cat >"$dir/root/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  setsid cupsd -f -c "$dir/root/cupsd.conf" -s "$dir/root/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER=$dir/cups.sock
  local waited=0
  until LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"; do
    if [ $waited -ge $((wait_limit * 10)) ] || ! alive "$(cat "$dir/cupsd.pid")"; then
      echo "the scheduler did not start" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  mkdir -p "$dir/pdf" "$dir/cups-pdf-spool"
  cat >"$(instance_config "$dir")" <<EOF
# The printing test's own cups-pdf ($dir); removed when its scheduler stops.
Out $dir/pdf
Spool $dir/cups-pdf-spool
Log $dir/log
EOF
  lpadmin -p "$queue" -E -v "cups-pdf:/$(instance_of "$dir")" -P "$(ppd)" 2>"$dir/log/lpadmin.out"
  lpadmin -d "$queue"
}

# The name of this run's cups-pdf instance, and its settings file.
instance_of() {
  echo "plorin-test-$(basename "$1" | tr -c 'A-Za-z0-9' '-')"
}
instance_config() {
  echo "$cups_pdf_config_folder/cups-pdf-$(instance_of "$1").conf"
}

stop() {
  local dir=$1
  [ -e "$dir/cupsd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/cupsd.pid")
  CUPS_SERVER=$dir/cups.sock lpadmin -x "$queue" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  local waited=0
  while alive "$pid" && [ $waited -lt $((wait_limit * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  alive "$pid" && kill -9 "$pid" 2>/dev/null
  rm -f "$dir/cupsd.pid" "$(instance_config "$dir")"
}

case "${1:-}" in
  install) install ;;
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) echo "usage: $0 install | start DIR | stop DIR" >&2; exit 1 ;;
esac
