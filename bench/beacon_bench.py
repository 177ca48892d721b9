#!/usr/bin/env python3
"""Lookups timed by the server's clock: the real program started as a user starts it, keys
sent to it from outside (xdotool, under an X server of our own), and the end of each page as
its beacon reaches the server.

Usage: beacon_bench.py [--reps N] [--cores all,4,2] [--work M] [--settle S] [--harness]
                       [--disk-floor] [--keep-logs DIR]

Each lookup page (the four pages of a member, and the home page) gets an inline script that
does a set amount of CPU work (M million rounds of x += Math.sqrt(x + i)), writes 3,000 rows
into the page and then asks the same server for a small beacon; no pictures. The clock runs
from the moment the driver sends the Enter key to each beacon's arrival, both on the
machine's monotonic clock. The floor is the bare engine: views in the tabs of one window,
default profile and settings, each first showing the local welcome page, with a line edit
that loads the same addresses when Enter reaches it.
"""
import argparse
import http.client
import http.server
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lookwell_bench as bench  # noqa: E402

BEACON_PATH = "/lookwell-bench/beacon"
ROWS = 3000


def probe_script(work_millions, key):
    # The sum is written into the rows, so the engine cannot drop the loop as work without
    # effect; the beacon goes to the page's own host, which the proxy is.
    return ("<script>(function(){var x=0,n=%d*1000000;for(var i=0;i<n;++i)x+=Math.sqrt(x+i);"
            "var list=document.createElement('ol');for(var r=0;r<%d;++r){"
            "var row=document.createElement('li');row.textContent='Row '+r+' '+x;"
            "list.appendChild(row);}document.body.appendChild(list);"
            "new Image().src='%s?page=%d';})();</script>\n"
            % (work_millions, ROWS, BEACON_PATH, key))


class ProbeServer:
    """An HTTP proxy in front of the sandbox marketplace: it passes every request on, puts the
    busy script into the lookup and home pages, answers the beacons itself and notes on the
    monotonic clock when each page was asked for and when its beacon came."""

    HOP_BY_HOP = {"connection", "keep-alive", "transfer-encoding", "content-length",
                  "proxy-connection"}

    def __init__(self, sandbox_port, work_millions):
        self.sandbox_port = sandbox_port
        self.work = work_millions
        self.pages = {}  # key -> {"url", "asked", "beacon"}
        self.changed = threading.Condition()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                server.handle(self)

            do_POST = do_GET
            do_HEAD = do_GET

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.proxy = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def weighed(self, url):
        parts = urllib.parse.urlsplit(url)
        if "userid=" in parts.query.lower():
            return True
        return parts.netloc.startswith("www.ebay.") and parts.path in ("", "/", "/index.html")

    def handle(self, request):
        now = time.monotonic_ns()
        url = request.path
        parts = urllib.parse.urlsplit(url)
        if parts.path == BEACON_PATH:
            key = int(urllib.parse.parse_qs(parts.query).get("page", ["0"])[0])
            with self.changed:
                if key in self.pages and self.pages[key]["beacon"] is None:
                    self.pages[key]["beacon"] = now
                self.changed.notify_all()
            body = b"GIF89a\x01\x00\x01\x00\x00\x00\x00;"
            request.send_response(200)
            request.send_header("Content-Type", "image/gif")
            request.send_header("Cache-Control", "no-store")
            request.send_header("Content-Length", str(len(body)))
            request.end_headers()
            request.wfile.write(body)
            return
        length = int(request.headers.get("Content-Length") or 0)
        body = request.rfile.read(length) if length else None
        upstream = http.client.HTTPConnection("127.0.0.1", self.sandbox_port, timeout=30)
        headers = {k: v for k, v in request.headers.items() if k.lower() not in self.HOP_BY_HOP}
        upstream.request(request.command, url, body=body, headers=headers)
        answer = upstream.getresponse()
        content = answer.read()
        upstream.close()
        kind = answer.getheader("Content-Type") or ""
        if (request.command == "GET" and answer.status == 200 and kind.startswith("text/html")
                and self.weighed(url) and b"</body>" in content):
            with self.changed:
                key = len(self.pages) + 1
                self.pages[key] = {"url": url, "asked": now, "beacon": None}
            at = content.rindex(b"</body>")
            content = content[:at] + probe_script(self.work, key).encode() + content[at:]
        request.send_response(answer.status, answer.reason)
        for name, value in answer.getheaders():
            if name.lower() not in self.HOP_BY_HOP:
                request.send_header(name, value)
        request.send_header("Content-Length", str(len(content)))
        request.end_headers()
        if request.command != "HEAD":
            request.wfile.write(content)

    def wait_for(self, user_id, count, timeout=30):
        """The pages of a member once count of them have sent their beacon: url -> page."""
        needle = "userid=" + user_id
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                found = {p["url"]: p for p in self.pages.values()
                         if needle in urllib.parse.unquote(p["url"]) and p["beacon"]}
                if len(found) >= count:
                    return found
                left = deadline - time.monotonic()
                if left <= 0:
                    raise RuntimeError("only %d of %d pages of %s sent their beacon"
                                       % (len(found), count, user_id))
                self.changed.wait(left)

    def home_page(self, since):
        with self.changed:
            return [p for p in self.pages.values()
                    if p["asked"] >= since and "userid=" not in p["url"].lower()]

    def stop(self):
        self.httpd.shutdown()


def xdotool(*words):
    return subprocess.run(["xdotool"] + list(words), capture_output=True, text=True,
                          env=XENV).stdout.split()


XENV = dict(os.environ)
# Where the user-ID box is in each window (pixels from its top left corner, scale 1).
PROGRAM_BOX = (120, 55)
BARE_BOX = (100, 20)


class Session:
    """One program under the X server, found by its process and typed into from outside."""

    def __init__(self, cmd, env, settle, title, box, quit_keys=None, log=None):
        self.quit_keys = quit_keys
        self.log = log
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        deadline = time.monotonic() + 60
        self.window = None
        while time.monotonic() < deadline and self.process.poll() is None:
            # By its title too: a program may show other windows of its own (a tooltip, say).
            found = xdotool("search", "--onlyvisible", "--pid", str(self.process.pid),
                            "--name", "^%s$" % title)
            if found:
                self.window = found[0]
                break
            time.sleep(0.05)
        if not self.window:
            self.end()
            raise RuntimeError("%s showed no window" % os.path.basename(cmd[0]))
        # Like a person who waits for the window to settle before typing.
        time.sleep(settle)
        # With no window manager the keys go where the pointer is: a click into the box, as
        # a person clicks into it before typing.
        xdotool("mousemove", "--window", self.window, str(box[0]), str(box[1]))
        xdotool("click", "1")
        xdotool("windowfocus", "--sync", self.window)

    def look_up(self, user_id):
        """Types the ID into the focused box, then Enter; the moment Enter is sent."""
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "30", user_id)
        time.sleep(0.3)
        sent = time.monotonic_ns()
        xdotool("key", "Return")
        return sent

    def end(self):
        if self.quit_keys and self.process.poll() is None:
            xdotool("key", self.quit_keys)
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.log:
            self.errors.seek(0)
            with open(self.log, "wb") as out:
                out.write(self.errors.read())


def ms(ns):
    return ns / 1e6


class Ids:
    """New member IDs; no two in one home share a first letter, so the program's completion
    of earlier IDs never shows while one is typed."""

    def __init__(self, tag):
        self.tag, self.count = tag, 0

    def next(self):
        letter = "abcdefghijklmnopqrstuvwxyz"[self.count % 26]
        self.count += 1
        return "%s%s%02d" % (letter, self.tag, self.count)


def measure_cores(args, cores, home):
    os.sched_setaffinity(0, cores)
    sandbox = bench.Sandbox(home)
    probe = ProbeServer(sandbox.port, args.work)
    xserver = bench.XServer()
    XENV["DISPLAY"] = xserver.display
    rows = {}
    runs = [0]

    def add(label, value):
        rows.setdefault(label, []).append(value)

    def log_for(label):
        # --keep-logs: each program's standard error, and when its pages came, for traces.
        if not args.keep_logs:
            return None
        runs[0] += 1
        return os.path.join(args.keep_logs, "%d-%s-%d.log" % (len(cores), label, runs[0]))

    def note(log, user_id, sent, got):
        if log:
            with open(log + ".pages", "a") as out:
                out.write("lookup %s sent %.3f\n" % (user_id, ms(sent)))
                for url, page in sorted(got.items(), key=lambda item: item[1]["asked"]):
                    out.write("page %s asked %.3f beacon %.3f\n"
                              % (url, ms(page["asked"]), ms(page["beacon"])))

    def env_for(name):
        folder = os.path.join(home, name)
        os.makedirs(folder, exist_ok=True)
        env = bench.base_env(folder, "xcb")
        env.update(DISPLAY=xserver.display, http_proxy=probe.proxy)
        return env

    program_env = env_for("program")
    bare_env = env_for("bare")
    program_cmd = [bench.program("LookwellPro")]
    harness_env = env_for("harness")
    ids = {"program": Ids("p"), "one": Ids("o"), "four": Ids("f"), "five": Ids("v"),
           "harness": Ids("h")}
    try:
        # A returning user: the first start makes the settings and the profile, and its
        # lookup is the installation's first (the new-install page); none of it is measured.
        warm = Session(program_cmd, program_env, args.settle, "Lookwell Pro", PROGRAM_BOX, "ctrl+q")
        warm_id = ids["program"].next()
        warm.look_up(warm_id)
        pages = probe.wait_for(warm_id, 4)
        time.sleep(2)
        warm.end()
        templates = []
        for url in sorted(pages, key=lambda u: pages[u]["asked"]):
            templates.append(url.replace("userid=" + warm_id, "userid={id}"))
        front = [t for t in templates if "ViewListedItems" in t][0]
        if args.harness:
            bench.run([bench.program("lookwell-app-harness"), "--lookup", ids["harness"].next()],
                      harness_env)

        def program_run():
            log = log_for("program")
            session = Session(program_cmd, program_env, args.settle, "Lookwell Pro", PROGRAM_BOX, "ctrl+q", log)
            try:
                for which in ("first", "second"):
                    user_id = ids["program"].next()
                    sent = session.look_up(user_id)
                    got = probe.wait_for(user_id, 4)
                    note(log, user_id, sent, got)
                    seller = [p for u, p in got.items() if "ViewListedItems" in u][0]
                    add("program front " + which, ms(seller["beacon"] - sent))
                    add("program all four " + which,
                        ms(max(p["beacon"] for p in got.values()) - sent))
                    add("program front asked " + which, ms(seller["asked"] - sent))
                    others = [p for p in got.values() if p is not seller]
                    add("program others asked " + which,
                        ms(min(p["asked"] for p in others) - sent))
                    time.sleep(args.pause)
                    homes = [p for p in probe.home_page(sent) if p["beacon"]]
                    if homes:
                        add("program home page " + which, ms(homes[0]["beacon"] - sent))
            finally:
                session.end()

        def bare_run(label, addresses):
            cmd = [bench.program("bare-engine"), "--views", str(len(addresses)), "--load",
                   bench.WELCOME, "--typed", " ".join(addresses)]
            if args.disk_floor:
                cmd += ["--disk-profile", "bench"]
            log = log_for("bare-" + label)
            session = Session(cmd, bare_env, args.settle, "bare engine", BARE_BOX, log=log)
            try:
                for which in ("first", "second"):
                    user_id = ids[label].next()
                    sent = session.look_up(user_id)
                    try:
                        got = probe.wait_for(user_id, len([a for a in addresses if a != "-"]))
                    except RuntimeError:
                        if log:
                            subprocess.run(["import", "-window", "root", log + ".png"], env=XENV)
                            print(xdotool("getwindowfocus"), session.window,
                                  xdotool("getmouselocation"),
                                  xdotool("search", "--onlyvisible", "--name", "."))
                        raise
                    note(log, user_id, sent, got)
                    add("bare %s %s" % (label, which),
                        ms(max(p["beacon"] for p in got.values()) - sent))
                    add("bare %s asked %s" % (label, which),
                        ms(min(p["asked"] for p in got.values()) - sent))
                    time.sleep(args.pause)
            finally:
                session.end()

        def harness_run():
            user_ids = [ids["harness"].next() for _ in range(2)]
            figures = bench.run([bench.program("lookwell-app-harness")] +
                                sum((["--lookup", u] for u in user_ids), []), harness_env)
            for which, user_id, at, front_ms, all_ms in zip(
                    ("first", "second"), user_ids, bench.floats(figures, "lookup_at_ms"),
                    bench.floats(figures, "front_ms"), bench.floats(figures, "lookup_ms")):
                got = probe.wait_for(user_id, 4, timeout=5)
                seller = [p for u, p in got.items() if "ViewListedItems" in u][0]
                add("harness front, its own clock " + which, front_ms)
                add("harness all four, its own clock " + which, all_ms)
                add("harness front, beacon " + which, ms(seller["beacon"]) - at)
                add("harness all four, beacon " + which,
                    ms(max(p["beacon"] for p in got.values())) - at)

        steps = [program_run, lambda: bare_run("one", [front]),
                 lambda: bare_run("four", templates)]
        if args.harness:
            steps.append(harness_run)
        if args.five:
            # As many views as the program's tabs, only the front one loading.
            steps.append(lambda: bare_run("five", [front, "-", "-", "-", "-"]))
        for rep in range(args.reps):
            shift = rep % len(steps)
            for step in steps[shift:] + steps[:shift]:
                step()
    finally:
        probe.stop()
        sandbox.stop()
        xserver.stop()
    return rows, templates


def show(rows, title, cores, args):
    print("\n== %s: %d cores, %d alternating runs, %d million rounds a page, medians (ms)"
          % (title, cores, args.reps, args.work))
    for label in sorted(rows):
        values = rows[label]
        print("  %-44s %8.1f   (min %.1f, max %.1f)"
              % (label, statistics.median(values), min(values), max(values)))
    targets = {"front": (1.0, 1.05), "all four": (1.10, 1.20)}
    for which in ("first", "second"):
        for part, floor in (("front", "one"), ("all four", "four")):
            ours = statistics.median(rows["program %s %s" % (part, which)])
            bare = statistics.median(rows["bare %s %s" % (floor, which)])
            many, two = targets[part]
            target = two if cores <= 2 else many
            ratio = ours / bare
            print("RATIO beacon %s, %s lookup, %d cores (program / bare %s) = %.2fx  "
                  "target <= %.2fx: %s" % (part, which, cores, floor, ratio, target,
                                            "met" if ratio <= target + 1e-9 else "MISSED"))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--reps", type=int, default=5, help="alternating repetitions")
    parser.add_argument("--cores", default="all,4,2",
                        help="core counts to measure on, comma separated (all: every core)")
    parser.add_argument("--work", type=int, default=20,
                        help="millions of rounds each page's script computes (20: about 0.2 s)")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds between the window showing and the first key")
    parser.add_argument("--pause", type=float, default=2.0,
                        help="seconds after a lookup's pages before the next key")
    parser.add_argument("--five", action="store_true",
                        help="also five bare views with only the front one loading")
    parser.add_argument("--disk-floor", action="store_true",
                        help="the bare engine with a named profile on disk, as the program's")
    parser.add_argument("--keep-logs", default=None,
                        help="a folder for each program's standard error and its pages' times")
    parser.add_argument("--harness", action="store_true",
                        help="also run the in-process harness on the same pages")
    args = parser.parse_args()
    available = sorted(os.sched_getaffinity(0))
    print("machine: %d cores, %s, %s; user: %s" % (len(available), bench.memory_total(),
                                                    time.strftime("%Y-%m-%d"), bench.user_name()))
    for count in args.cores.split(","):
        n = len(available) if count == "all" else min(int(count), len(available))
        with tempfile.TemporaryDirectory(prefix="lookwell-beacon-") as home:
            rows, templates = measure_cores(args, available[:n], home)
        show(rows, "beacon lookups", n, args)
    print("\nlookup addresses: " + "  ".join(templates))


if __name__ == "__main__":
    main()
