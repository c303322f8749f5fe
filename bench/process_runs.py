"""Timing whole processes for the bench/ scripts: wall and CPU time of one run, and the
peak memory of one run measured from outside."""
import os
import subprocess
import sys
import time


def timed(cmd):
    """(wall seconds, CPU seconds) of one process. A child forked from Python counts its
    time before exec on both sides of a comparison alike."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s" % " ".join(cmd))
    return wall, usage.ru_utime + usage.ru_stime


def peak_rss_mb(cmd):
    """The peak memory of one run, from /usr/bin/time: a child forked from Python would
    count the parent's pages."""
    run = subprocess.run(["/usr/bin/time", "-f", "%M", *cmd], capture_output=True, text=True)
    return int(run.stderr.split()[-1]) / 1024
