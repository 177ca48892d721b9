#!/usr/bin/env python3
"""Runs our programs beside their peers, alternating, and prints medians and ratios.

Usage: lookwell_bench.py {startup,lookup,heavy,memory,updater,scale} [--reps N]
The programs must be built in build-bench/ (the bench/*.sh scripts do that).
"""
import argparse
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build-bench", "bin")
WELCOME = os.path.join(BIN, "OpeningScreen.htm")


def program(name):
    return os.path.join(BIN, name)


def base_env(home, platform="offscreen"):
    """A throwaway user: settings, engine profile and runtime folder of our own."""
    env = dict(os.environ)
    for name in ("QTWEBENGINE_CHROMIUM_FLAGS", "http_proxy", "HTTP_PROXY", "no_proxy",
                 "NO_PROXY", "LOOKWELL_BENCH_T0"):
        env.pop(name, None)
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(
        QT_QPA_PLATFORM=platform,
        HOME=home,
        XDG_CONFIG_HOME=os.path.join(home, ".config"),
        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
        XDG_CACHE_HOME=os.path.join(home, ".cache"),
        XDG_RUNTIME_DIR=runtime,
    )
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    return env


class Sandbox:
    """The sandbox marketplace on a free loopback port; stops when its input closes."""

    def __init__(self, folder, updates=None, extra=()):
        self.log = os.path.join(folder, "requests.jsonl")
        cmd = [program("sandbox-marketplace"), "--port", "0", "--log", self.log]
        if updates:
            cmd += ["--updates", updates]
        cmd += list(extra)
        self.process = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.process.stdout.readline().strip())
        self.proxy = "http://127.0.0.1:%d" % self.port

    def requests(self):
        import json
        with open(self.log, encoding="utf-8") as log:
            return [json.loads(line) for line in log if line.strip()]

    def stop(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def rollup_kb(pid, fields=("Pss",)):
    """Fields of /proc/PID/smaps_rollup in kB; None when the process is gone."""
    found = {}
    try:
        with open("/proc/%d/smaps_rollup" % pid) as rollup:
            for line in rollup:
                key = line.split(":", 1)[0]
                if key in fields:
                    found[key] = int(line.split()[1])
    except OSError:
        return None
    return found


def pss_mb(pid):
    """Proportional set size of a process and every process under it."""
    total_kb, count = 0, 0
    for each in descendants(pid):
        found = rollup_kb(each)
        if found:
            total_kb += found["Pss"]
            count += 1
    return total_kb / 1024.0, count


def run(cmd, env, on_ready=None, timeout=180):
    """Starts a program with the launch clock in its environment and collects its
    "BENCH key=value" lines; on "ready" calls on_ready(pid) before letting it end."""
    env = dict(env)
    # For traces: engine flags for our programs instead of their own process model.
    app_flags = os.environ.get("LOOKWELL_BENCH_APP_FLAGS")
    if app_flags and os.path.basename(cmd[0]).startswith("lookwell-app-harness"):
        env["QTWEBENGINE_CHROMIUM_FLAGS"] = app_flags
    errors = tempfile.TemporaryFile()
    env["LOOKWELL_BENCH_T0"] = str(time.monotonic_ns())
    process = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=errors, text=True)
    watchdog = threading.Timer(timeout, process.kill)
    watchdog.start()
    figures = {}
    try:
        for line in process.stdout:
            if not line.startswith("BENCH "):
                continue
            key, value = line[6:].strip().split("=", 1)
            figures.setdefault(key, []).append(value)
            if key == "ready" and on_ready:
                figures["measured"] = [on_ready(process.pid)]
                process.stdin.close()
        process.wait()
    finally:
        watchdog.cancel()
    if process.returncode != 0 or not figures:
        errors.seek(0)
        sys.stderr.write(errors.read().decode(errors="replace")[-3000:])
        raise RuntimeError("%s ended with %s" % (os.path.basename(cmd[0]), process.returncode))
    return figures


def floats(figures, key):
    return [float(v) for v in figures.get(key, [])]


def report(title, rows, ratio_name, ours, peer, target=None):
    print("\n== %s" % title)
    for label, values in rows:
        print("  %-44s median %9.1f   (n=%d, min %.1f, max %.1f)"
              % (label, statistics.median(values), len(values), min(values), max(values)))
    ratio = statistics.median(ours) / statistics.median(peer)
    verdict = ""
    if target is not None:
        verdict = "  target <= %.2fx: %s" % (target, "met" if ratio <= target else "MISSED")
    print("RATIO %s = %.2fx%s" % (ratio_name, ratio, verdict))
    return ratio


def lookup_templates(sandbox, user_id):
    """The four addresses the program asked for one user ID, with the ID as a placeholder."""
    found = []
    for request in sandbox.requests():
        url = request["url"]
        if request["method"] == "GET" and "userid=%s" % user_id in url and url not in found:
            found.append(url)
    if len(found) != 4:
        raise RuntimeError("expected four lookup requests, the sandbox saw: %s" % found)
    return [url.replace("userid=%s" % user_id, "userid={id}") for url in found]


def bench_startup(args, home):
    sandbox = Sandbox(home)
    env = base_env(home)
    env["http_proxy"] = sandbox.proxy
    per_site = dict(env, QTWEBENGINE_CHROMIUM_FLAGS="--process-per-site")
    welcome = ["--load", WELCOME]
    # The program, its floor, and bare set-ups with five views that show where time goes.
    variants = [
        ("Lookwell Pro, five tabs", [program("lookwell-app-harness")], env),
        ("bare engine, one view", [program("bare-engine"), "--views", "1"] + welcome, env),
        ("bare, five views, default", [program("bare-engine"), "--views", "5"] + welcome, env),
        ("bare, five views, one renderer per site",
         [program("bare-engine"), "--views", "5"] + welcome, per_site),
    ]
    results = {label: {} for label, _, _ in variants}
    try:
        # First runs create the settings and the profile folders: not measured.
        for _, cmd, variant_env in variants:
            run(cmd, variant_env)
        for _ in range(args.reps):
            for label, cmd, variant_env in variants:
                for key, values in run(cmd, variant_env).items():
                    results[label].setdefault(key, []).extend(float(v) for v in values)
    finally:
        sandbox.stop()
    print("\nbreakdown (medians, ms): launch->main | main->loads requested | requested->loaded")
    for label, figures in results.items():
        main_ms = statistics.median(figures["main_ms"])
        requested = statistics.median(figures["requested_ms"])
        loaded = statistics.median(figures["startup_ms"])
        print("  %-44s %7.1f | %7.1f | %7.1f" % (label, main_ms, requested - main_ms,
                                                 loaded - requested))
    ours = results[variants[0][0]]
    floor = results[variants[1][0]]["startup_ms"]
    # The window shows the tab in front; the four tabs out of sight follow it.
    report("start-up: launch to the front tab's welcome page loaded (ms)",
           [("Lookwell Pro, tab in front", ours["front_startup_ms"]),
            ("bare engine, one view", floor)],
           "startup (program / bare one view)", ours["front_startup_ms"], floor, 1.2)
    report("start-up: launch to every welcome page loaded (ms)",
           [(label, figures["startup_ms"]) for label, figures in results.items()],
           "startup, all five (program / bare five views)", ours["startup_ms"],
           results[variants[2][0]]["startup_ms"])


def bench_lookup(args, home):
    sandbox = Sandbox(home)
    env = base_env(home)
    env["http_proxy"] = sandbox.proxy
    app = program("lookwell-app-harness")
    ours, floor, ours_first, floor_first = [], [], [], []
    try:
        run([app, "--lookup", "benchwarmup"], env)
        templates = lookup_templates(sandbox, "benchwarmup")
        per_run = 3
        for rep in range(args.reps):
            ids = ["bench%02d%sx" % (rep, chr(ord("a") + i)) for i in range(per_run)]
            cmd = [app]
            for user_id in ids:
                cmd += ["--lookup", user_id]
            got = floats(run(cmd, env), "lookup_ms")
            ours += got
            ours_first.append(got[0])
            ids = ["bare%02d%sx" % (rep, chr(ord("a") + i)) for i in range(per_run)]
            cmd = [program("bare-engine"), "--views", "4", "--load", WELCOME]
            for user_id in ids:
                cmd += ["--round", " ".join(t.replace("{id}", user_id) for t in templates)]
            got = floats(run(cmd, env), "round_ms")
            floor += got
            floor_first.append(got[0])
    finally:
        sandbox.stop()
    print("\nlookup addresses: " + "  ".join(templates))
    report("lookup: Enter to the four lookup pages loaded (ms)",
           [("Lookwell Pro, every lookup", ours), ("bare engine, four views, every round", floor),
            ("Lookwell Pro, first lookup of a run", ours_first),
            ("bare engine, first round of a run", floor_first)],
           "lookup (program / bare four views)", ours, floor, 1.15)


class XServer:
    """A virtual X display of our own (Xvfb), for runs on a real display with GL."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            self.display = ":" + display.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def bench_heavy(args, home):
    """Heavy pages: Enter to the front tab's page done and to all four done, the program (and
    the program as it was, with --before) against one bare view loading only the front page and
    four bare views loading all four at once."""
    sandbox = heavy_sandbox(args, home)
    xserver = XServer() if args.platform == "xvfb" else None
    env = base_env(home, "xcb" if xserver else "offscreen")
    env["http_proxy"] = sandbox.proxy
    if xserver:
        env["DISPLAY"] = xserver.display
    # For traces: engine flags for the bare engine (LOOKWELL_BENCH_APP_FLAGS: see run()).
    flags = os.environ.get("LOOKWELL_BENCH_FLAGS")
    programs = [("Lookwell Pro", program("lookwell-app-harness"))]
    if args.before:
        programs.insert(0, ("Lookwell Pro before", os.path.abspath(args.before)))
    rows = {}

    def add(label, values):
        rows.setdefault(label, []).extend(values)

    try:
        run([programs[-1][1], "--lookup", "heavywarmup"], env)
        templates = lookup_templates(sandbox, "heavywarmup")
        front = [t for t in templates if "ViewListedItems" in t][0]
        for rep in range(args.reps):
            def ids(tag):
                return ["h%02d%s%sx" % (rep, tag, chr(ord("a") + i)) for i in range(2)]

            def ours(label, path, tag):
                def go():
                    figures = run([path] + sum((["--lookup", u] for u in ids(tag)), []), env)
                    for key, name in (("front_ms", "front"), ("lookup_ms", "all four")):
                        got = floats(figures, key)
                        add("%s, %s, first lookup" % (label, name), got[:1])
                        add("%s, %s, second lookup" % (label, name), got[1:])
                return go

            def bare(views, addresses, tag, label):
                def go():
                    cmd = [program("bare-engine"), "--views", str(views), "--load", WELCOME]
                    for user_id in ids(tag):
                        cmd += ["--round", " ".join(a.replace("{id}", user_id)
                                                     for a in addresses)]
                    bare_env = dict(env, QTWEBENGINE_CHROMIUM_FLAGS=flags) if flags else env
                    got = floats(run(cmd, bare_env), "round_ms")
                    add(label + ", first round", got[:1])
                    add(label + ", second round", got[1:])
                return go

            steps = [ours(label, path, "p%d" % i) for i, (label, path) in enumerate(programs)]
            steps.append(bare(1, [front], "o", "bare, one view, front page only"))
            steps.append(bare(4, templates, "f", "bare, four views at once"))
            # Each repetition starts with another program, so load from outside hits all alike.
            shift = rep % len(steps)
            for step in steps[shift:] + steps[:shift]:
                step()
    finally:
        sandbox.stop()
        if xserver:
            xserver.stop()
    work = ("%d million rounds and %d rows" % (args.script_work, 3000) if args.script_work
            else "%d ms of wall-clock time" % args.script_ms)
    print("\nplatform: %s; user: %s; script work: %s; front page: %s"
          % (args.platform, user_name(), work, front))
    label = programs[-1][0]
    # The front tab as fast as one bare view, on the first lookup within 5 %; all four within
    # a quarter of four bare views loading at once.
    for which, front_target in (("first lookup", 1.05), ("second lookup", 1.0)):
        bare_which = which.replace("lookup", "round")
        report("heavy pages, %s: Enter to the front tab's page done (ms)" % which,
               [(k, v) for k, v in rows.items() if which in k and "front" in k] +
               [("bare, one view, front page only, " + bare_which,
                 rows["bare, one view, front page only, " + bare_which])],
               "heavy front tab, %s, %s (program / bare one view)" % (args.platform, which),
               rows["%s, front, %s" % (label, which)],
               rows["bare, one view, front page only, " + bare_which], front_target)
        report("heavy pages, %s: Enter to all four pages done (ms)" % which,
               [(k, v) for k, v in rows.items() if which in k and "all four" in k] +
               [("bare, four views at once, " + bare_which,
                 rows["bare, four views at once, " + bare_which])],
               "heavy all four, %s, %s (program / bare four views)" % (args.platform, which),
               rows["%s, all four, %s" % (label, which)],
               rows["bare, four views at once, " + bare_which], 1.25)


def heavy_sandbox(args, home):
    # A set amount of work, as real pages do: pages side by side share the cores and take
    # longer together. --script-work 0 works for a set wall-clock time instead.
    script = (["--script-work", str(args.script_work)] if args.script_work
              else ["--script-ms", str(args.script_ms)])
    return Sandbox(home, extra=["--page-weight", "heavy"] + script)


def bench_trace(args, home):
    """The engine's steps in the program's lookups on heavy pages: for each step (a tab's load
    starting or ending, a page getting a renderer of its own), its median time after Enter, on
    the first and on the second lookup of a fresh run. Run with --platform as for heavy."""
    sandbox = heavy_sandbox(args, home)
    xserver = XServer() if args.platform == "xvfb" else None
    extra = {"http_proxy": sandbox.proxy, "LOOKWELL_BENCH_TRACE": "1"}
    if xserver:
        extra["DISPLAY"] = xserver.display
    steps = {}
    try:
        for rep in range(args.reps):
            # A fresh profile and settings each time, as on the first run after installing.
            run_home = tempfile.mkdtemp(prefix="run-", dir=home)
            run_env = dict(base_env(run_home, "xcb" if xserver else "offscreen"), **extra)
            ids = ["t%02d%sx" % (rep, c) for c in "ab"]
            figures = run([program("lookwell-app-harness"),
                           "--lookup", ids[0], "--lookup", ids[1]], run_env)
            lookup = -1
            start = 0.0
            seen = set()
            for entry in figures.get("trace", []):
                ms, what = entry.split("|", 1)
                ms = float(ms)
                if what.startswith("lookup "):
                    lookup += 1
                    start = ms
                    seen = set()
                    continue
                # A renderer's pid differs from run to run; which page got one is the step.
                if " renderer " in what:
                    what = what.split(" renderer ")[0] + " renderer"
                phase = "before the first lookup" if lookup < 0 else (
                    "first lookup" if lookup == 0 else "second lookup")
                if what in seen:
                    continue
                seen.add(what)
                steps.setdefault(phase, {}).setdefault(what, []).append(
                    ms if lookup < 0 else ms - start)
    finally:
        sandbox.stop()
        if xserver:
            xserver.stop()
    print("\nplatform: %s; user: %s; %d runs" % (args.platform, user_name(), args.reps))
    for phase in ("before the first lookup", "first lookup", "second lookup"):
        print("\n== %s (ms %s; median, n)" % (
            phase, "after launch" if phase.startswith("before") else "after Enter"))
        for what, values in sorted(steps.get(phase, {}).items(),
                                   key=lambda item: statistics.median(item[1])):
            print("  %-40s %8.1f  (n=%d)" % (what, statistics.median(values), len(values)))


def bench_memory(args, home):
    sandbox = Sandbox(home)
    env = base_env(home)
    env["http_proxy"] = sandbox.proxy
    app = program("lookwell-app-harness")
    counts = {}
    # The program's own process apart: its engine helpers run the same pages as the bare ones.
    own = {}

    def measure(label):
        def on_ready(pid):
            time.sleep(args.settle)  # let the helper processes finish starting
            mb, processes = pss_mb(pid)
            counts.setdefault(label, set()).add(processes)
            fields = rollup_kb(pid, ("Pss", "Pss_Anon", "Pss_File")) or {}
            own.setdefault(label, []).append(fields)
            return mb
        return on_ready

    def held(cmd, label):
        return floats(run(cmd + ["--hold"], env, measure(label)), "measured")

    rows = {k: [] for k in ("app", "bare", "app_web", "bare_web")}
    try:
        run([app, "--lookup", "benchwarmup"], env)
        web = [t.replace("{id}", "benchmem") for t in lookup_templates(sandbox, "benchwarmup")]
        web.append("http://www.ebay.com/")
        bare = [program("bare-engine"), "--views", "5", "--load", WELCOME]
        bare_web = [program("bare-engine"), "--views", "5", "--load", WELCOME,
                    "--round", " ".join(web)]
        for _ in range(args.reps):
            rows["app"] += held([app], "app")
            rows["bare"] += held(bare, "bare")
            rows["app_web"] += held([app, "--lookup", "benchmem"], "app_web")
            rows["bare_web"] += held(bare_web, "bare_web")
    finally:
        sandbox.stop()
    print("\nprocesses (program + engine helpers): " +
          ", ".join("%s %s" % (k, sorted(v)) for k, v in counts.items()))
    print("own process, medians (MB): " + "; ".join(
        "%s %s" % (label, " ".join(
            "%s %.1f" % (field, statistics.median(f.get(field, 0) for f in figures) / 1024.0)
            for field in ("Pss", "Pss_Anon", "Pss_File")))
        for label, figures in own.items()))
    report("memory: total PSS, five welcome pages (MB)",
           [("Lookwell Pro", rows["app"]),
            ("bare engine, five views, default settings", rows["bare"])],
           "memory, welcome pages (program / bare)", rows["app"], rows["bare"], 1.0)
    report("memory: total PSS after a lookup, five marketplace pages (MB)",
           [("Lookwell Pro", rows["app_web"]),
            ("bare engine, five views, default settings", rows["bare_web"])],
           "memory, marketplace pages (program / bare)", rows["app_web"], rows["bare_web"], 1.0)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def bench_updater(args, home):
    updates = os.path.join(home, "updates")
    os.makedirs(updates)
    size = args.mib * 1024 * 1024
    name = "bench%dmib.bin" % args.mib
    source = os.path.join(updates, name)
    with open(source, "wb") as f:
        for _ in range(args.mib):
            f.write(os.urandom(1024 * 1024))
    expected = sha256(source)
    sandbox = Sandbox(home, updates)
    env = base_env(home)
    env["http_proxy"] = sandbox.proxy
    url = "http://www.tessaly.example/downloads/updates/" + name
    target = os.path.join(home, "target", name)
    ours, whole, peer, peer_sync = [], [], [], []

    def fresh():
        if os.path.exists(target):
            os.remove(target)

    def check():
        if sha256(target) != expected:
            raise RuntimeError("downloaded file differs from the source")

    def curl(sync):
        fresh()
        start = time.monotonic()
        subprocess.run(["curl", "-s", "-f", "-x", sandbox.proxy, "-o", target, url],
                       check=True, env=env)
        if sync:
            fd = os.open(target, os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
        elapsed = (time.monotonic() - start) * 1000
        check()
        return elapsed

    try:
        os.makedirs(os.path.dirname(target))
        for _ in range(args.reps):
            fresh()
            start = time.monotonic()
            figures = run([program("renewel-download-bench"), url, target], env)
            whole.append((time.monotonic() - start) * 1000)
            if figures.get("ok") != ["1"]:
                raise RuntimeError("the download failed")
            check()
            ours += floats(figures, "download_ms")
            peer.append(curl(False))
            peer_sync.append(curl(True))
    finally:
        sandbox.stop()
    mb = size / 1e6
    print("\nfile: %d MiB through the sandbox as proxy; throughput from the medians:" % args.mib)
    for label, values in (("Renewel download", ours), ("curl", peer), ("curl + fsync", peer_sync)):
        print("  %-20s %7.1f MB/s" % (label, mb / (statistics.median(values) / 1000)))
    report("updater: %d MiB download (ms)" % args.mib,
           [("Renewel download (ends with fsync)", ours),
            ("Renewel whole process", whole), ("curl whole process", peer),
            ("curl whole process + fsync", peer_sync)],
           "updater (Renewel / curl + fsync)", ours, peer_sync)


def bench_scale(args, home):
    env = base_env(home)
    figures = run([program("scale-bench")], env, timeout=900)
    print("\n== scale (ms; medians; peers are plain Qt calls on the same data)")
    for key, values in figures.items():
        print("  %-34s %s" % (key, values[0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bench",
                        choices=["startup", "lookup", "heavy", "trace", "memory", "updater",
                                 "scale"])
    parser.add_argument("--reps", type=int, default=None, help="alternating repetitions")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds to wait before reading memory")
    parser.add_argument("--mib", type=int, default=256,
                        help="size of the updater benchmark's file in MiB")
    parser.add_argument("--platform", choices=["offscreen", "xvfb"], default="offscreen",
                        help="heavy, trace: where the windows are drawn")
    parser.add_argument("--script-work", type=int, default=60,
                        help="heavy: millions of rounds each page's script computes on load "
                             "(about 0.4 s of one core), then 3000 rows; 0: --script-ms instead")
    parser.add_argument("--script-ms", type=int, default=250,
                        help="heavy, with --script-work 0: how long each page's script is busy "
                             "in wall-clock time, however many pages share the cores")
    parser.add_argument("--before", default=None,
                        help="heavy: an older build of lookwell-app-harness to run beside")
    args = parser.parse_args()
    if args.reps is None:
        args.reps = {"startup": 9, "lookup": 5, "heavy": 5, "trace": 5, "memory": 3, "updater": 5,
                     "scale": 1}[args.bench]
    print("machine: %d cores, %s, %s" % (os.cpu_count(), memory_total(), time.strftime("%Y-%m-%d")))
    with tempfile.TemporaryDirectory(prefix="lookwell-bench-") as home:
        globals()["bench_" + args.bench](args, home)


def user_name():
    import pwd
    uid = os.geteuid()
    return "%s (%s)" % (pwd.getpwuid(uid).pw_name, "root" if uid == 0 else "ordinary user")


def memory_total():
    with open("/proc/meminfo") as meminfo:
        kb = int(meminfo.readline().split()[1])
    return "%.1f GB RAM" % (kb / 1024 / 1024)


if __name__ == "__main__":
    main()
