#!/usr/bin/env python3
"""The beat as it is really heard: a PulseAudio server of the test's own, with
a null sink as its default output, records its monitor with parec while the
real main window, on the offscreen platform, plays its beat through the real
beat module at 150, 250 and 400 ms, kept busy at each tempo by a line of
100,000 characters pasted into the yellow box and the history window opened
on a history of 3,000 trials (how long each took is printed), the rest of
the time by work in chunks. The clicks' onsets in the recording must lie T apart within
0.1 ms, 20 or more in a row at each tempo, none missing; the spacing error
measured is printed. Then, with no sound server to reach and with no module,
the driver must give the note once and end cleanly.

PulseAudio will not run as root outside its system mode, so under root the
server runs as the unprivileged user tastoro-test (made by scripts/setup.sh),
or nobody where that user is missing, in a scratch folder owned by it.
Exits 77 (skipped) only when PulseAudio or parec is not installed."""

import argparse
import array
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from history_file import write_history  # noqa: E402

RATE = 48000
SINK = "tastoro_beat"
TEMPOS_MS = (150, 250, 400)
CLICKS = 22          # per tempo: 20 in a row are checked, with a spare each side
IN_A_ROW = 20
TOLERANCE_MS = 0.1
NOTE = "Звук ритма недоступен"
SKIP = 77
HISTORY_TRIALS = 3000


def server_user():
    if os.geteuid() != 0:
        return None
    for name in ("tastoro-test", "nobody"):
        try:
            return pwd.getpwnam(name)
        except KeyError:
            pass
    sys.exit("neither tastoro-test nor nobody exists to run PulseAudio as")


def start_server(folder, user):
    socket = os.path.join(folder, "native")
    script = os.path.join(folder, "beat.pa")
    with open(script, "w") as f:
        f.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n"
                f"load-module module-null-sink sink_name={SINK} rate={RATE} channels=2\n"
                f"set-default-sink {SINK}\n")
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
           "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(folder, "config"),
           "LANG": "C.UTF-8"}
    command = ["pulseaudio", "-n", "-F", script, "--daemonize=no", "--disable-shm=yes",
               "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr"]
    if user is not None:
        for path in (folder, runtime, script):
            os.chown(path, user.pw_uid, user.pw_gid)
        command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                   "--clear-groups", "--"] + command
    log = open(os.path.join(folder, "pulseaudio.log"), "w")
    server = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    client_env = dict(os.environ, PULSE_SERVER=f"unix:{socket}")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if server.poll() is not None:
            break
        if os.path.exists(socket) and subprocess.run(
                ["pactl", "info"], env=client_env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0:
            return server, client_env
        time.sleep(0.05)
    server.kill()
    server.wait()
    log.close()
    with open(log.name) as f:
        sys.exit("PulseAudio did not start:\n" + f.read())


def onsets(samples):
    """Where each click starts: the first sample above the threshold after at
    least 2 ms below it (a click is 6 ms long and starts at its peak)."""
    threshold = 1000
    quiet_needed = RATE * 2 // 1000
    found = []
    quiet = quiet_needed
    for i, s in enumerate(samples):
        if -threshold < s < threshold:
            quiet += 1
            continue
        if quiet >= quiet_needed:
            found.append(i)
        quiet = 0
    return found


def check_spacing(found):
    """Every spacing is one of the tempos, tempos in the order played, and at
    each 20 clicks or more in a row. Returns the failures."""
    failures = []
    spacings = [(b - a) * 1000.0 / RATE for a, b in zip(found, found[1:])]
    runs = []  # [tempo, clicks, worst error]
    for n, gap in enumerate(spacings):
        tempo = min(TEMPOS_MS, key=lambda t: abs(gap - t))
        error = abs(gap - tempo)
        if error > TOLERANCE_MS:
            failures.append(f"a spacing of {gap:.4f} ms after click {n + 1} of {len(found)} "
                            f"(at {found[n] / RATE:.3f} s) matches no tempo (a click missing or moved)")
            continue
        if runs and runs[-1][0] == tempo:
            runs[-1][1] += 1
            runs[-1][2] = max(runs[-1][2], error)
        else:
            runs.append([tempo, 2, error])
    for tempo, clicks, worst in runs:
        print(f"tempo {tempo} ms: {clicks} clicks in a row, "
              f"largest spacing error {worst:.4f} ms ({worst * RATE / 1000:.1f} samples)")
    if [r[0] for r in runs] != list(TEMPOS_MS):
        failures.append(f"tempos heard in the order {[r[0] for r in runs]}, "
                        f"played {list(TEMPOS_MS)}")
    for tempo, clicks, _ in runs:
        if clicks < IN_A_ROW:
            failures.append(f"only {clicks} clicks in a row at {tempo} ms")
    return failures


def run_driver(args, tempos, clicks, env, module=None):
    started = time.monotonic()
    done = subprocess.run([args.driver, module or args.module, ",".join(map(str, tempos)), str(clicks)],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=40)
    return done, time.monotonic() - started


def run_window(args, folder, env):
    """The main window's own beat, with the window kept busy."""
    write_history(os.path.join(folder, "history.sqlite"), HISTORY_TRIALS)
    env = dict(env, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"), LC_ALL="C.UTF-8")
    started = time.monotonic()
    done = subprocess.run([args.driver, "--window", args.module, args.history_module, folder,
                           ",".join(map(str, TEMPOS_MS)), str(CLICKS)],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=40)
    return done, time.monotonic() - started


def check_note_once(args, env, module, what):
    done, _ = run_driver(args, (150,), 4, env, module)
    notes = [line for line in done.stdout.splitlines() if line.startswith("note: ")]
    failures = []
    if done.returncode != 0:
        failures.append(f"{what}: the driver ended with {done.returncode}\n{done.stderr}")
    if len(notes) != 1 or NOTE not in notes[0]:
        failures.append(f"{what}: notes {notes}, wanted one saying \"{NOTE}\"")
    else:
        print(f"{what}: {notes[0]}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--history-module", required=True)
    args = parser.parse_args()
    args.module = os.path.abspath(args.module)
    args.history_module = os.path.abspath(args.history_module)
    if not shutil.which("pulseaudio") or not shutil.which("parec"):
        print("SKIP: PulseAudio (pulseaudio, pulseaudio-utils) is not installed")
        return SKIP

    failures = []
    user = server_user()
    folder = tempfile.mkdtemp(prefix="tastoro-beat-")
    window_folder = tempfile.mkdtemp(prefix="tastoro-beat-window-")
    try:
        server, env = start_server(folder, user)
        recording = os.path.join(folder, "monitor.raw")
        try:
            with open(recording, "wb") as out:
                parec = subprocess.Popen(
                    ["parec", "-d", f"{SINK}.monitor", "--raw", "--format=s16le",
                     f"--rate={RATE}", "--channels=1"], env=env, stdout=out)
                time.sleep(0.3)
                done, took = run_window(args, window_folder, env)
                time.sleep(0.2)
                parec.send_signal(signal.SIGINT)
                parec.wait(timeout=5)
            print(f"played for {took:.1f} s with the main window busy")
            for line in done.stdout.splitlines():
                if line.startswith("busy: "):
                    print(line)
            if done.returncode != 0 or "notes: 0" not in done.stdout:
                failures.append(f"the driver: exit {done.returncode}\n{done.stdout}{done.stderr}")
            samples = array.array("h")
            with open(recording, "rb") as f:
                samples.frombytes(f.read())
            if sys.byteorder != "little":
                samples.byteswap()
            found = onsets(samples)
            print(f"recorded {len(samples) / RATE:.1f} s, {len(found)} clicks")
            failures += check_spacing(found)
        finally:
            server.terminate()
            server.wait(timeout=5)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(window_folder, ignore_errors=True)

    # No server to reach (and none started for us: no autospawn).
    with tempfile.TemporaryDirectory() as empty:
        config = os.path.join(empty, "client.conf")
        with open(config, "w") as f:
            f.write("autospawn = no\n")
        nowhere = dict(os.environ, PULSE_SERVER=f"unix:{empty}/no-server", PULSE_CLIENTCONFIG=config)
        failures += check_note_once(args, nowhere, args.module, "no sound server")
        failures += check_note_once(args, nowhere, os.path.join(empty, "libtastoro-beat.so"),
                                    "no beat module")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
