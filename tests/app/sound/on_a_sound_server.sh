#!/usr/bin/env bash
# Runs a command against a PulseAudio server of its own: a private runtime folder, a null sink
# (plays at 48 kHz in real time and throws the sound away) as the default output, and as the
# default input a recorder of what that sink plays (its monitor, remapped: Qt lists no monitors);
# no other module, no session bus, no shared memory with other servers. The server is stopped
# afterwards.
# Fails when the server cannot start: setup.sh installs it.
# usage: on_a_sound_server.sh <command> [arguments...]
set -u

fail() { echo "FAIL: $*"; exit 1; }
command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (scripts/setup.sh installs it)"
command -v pactl >/dev/null || fail "pactl is not installed (it comes with pulseaudio)"

work=$(mktemp -d "${TMPDIR:-/tmp}/dorvane-sound.XXXXXX")
server_pid=
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_server EXIT

# Everything the server and its clients look for lives in the private folder; nothing reaches a
# server or a cookie of the machine's user.
mkdir -p "$work/runtime/pulse" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime PULSE_RUNTIME_PATH=$work/runtime/pulse HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config PULSE_SERVER=unix:$work/runtime/pulse/native
unset DBUS_SESSION_BUS_ADDRESS PULSE_SINK

# -n: none of the system's default modules. No real-time scheduling and no processor limit: the
# machine may be busy, and the server must neither fail to get a priority nor be killed for
# using the processor.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --realtime=no --high-priority=no --no-cpu-limit \
  --disable-shm=yes --log-target=file:"$work/server.log" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/runtime/pulse/native" \
  -L "module-null-sink sink_name=dorvane_test_sink rate=48000 channels=2" \
  -L "module-remap-source source_name=dorvane_test_recorder master=dorvane_test_sink.monitor" &
server_pid=$!

ready=
for _ in $(seq 100); do
  if pactl info >/dev/null 2>&1; then ready=1; break; fi
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$ready" ] || fail "the sound server did not start: $(tail -5 "$work/server.log" 2>/dev/null)"
pactl set-default-sink dorvane_test_sink || fail "the null sink is missing"
pactl set-default-source dorvane_test_recorder || fail "the recorder is missing"

"$@"
status=$?
exit $status
