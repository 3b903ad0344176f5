#!/bin/sh
# Runs the Secret Service vault tests against a throw-away keyring: a private D-Bus session, an
# unlocked gnome-keyring (empty password) and HOME/XDG folders in a temporary directory.
# Usage: vault_keyring_test.sh <test binary>
set -eu
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_CACHE_HOME="$tmp/home/.cache" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ZV_TEST_KEYRING_HOME="$tmp"
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
exec dbus-run-session -- sh -c '
  # An empty line is the empty password; with no line at all no login keyring is made.
  echo "" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$1" --gtest_filter="VaultSecretService.*" 2>&1
' keyring "$bin"
