#!/usr/bin/env bash
# Renders every manual page with groff's warnings on; any warning fails.
# Exit 77 (skipped) only when groff is not installed.
set -u
folder=$1
if ! command -v groff >/dev/null; then
  echo "groff not installed: manual pages not checked"
  exit 77
fi
status=0
for page in "$folder"/*.1; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
done
exit $status
