#!/usr/bin/env python3
"""Runs one command and records its wall time, CPU time (user + system, children included),
peak resident memory and, sampled from /proc while it runs, the CPU time of each of its threads.

    measure.py <results.tsv> <log file> <label> <command...>

The command's output goes to the log file; a failed command is recorded as failed. One line per
run goes to results.tsv: label, wall s, cpu s, peak MB, state, then the threads as
name=cpu_seconds pairs joined by commas (threads of the same name added up).
"""
import os
import subprocess
import sys
import time

TICK = os.sysconf('SC_CLK_TCK')


def sample_threads(pid, seen):
    """Latest CPU ticks of every thread of pid, by thread id (names kept from the first sight)."""
    try:
        tids = os.listdir(f'/proc/{pid}/task')
    except OSError:
        return
    for tid in tids:
        try:
            with open(f'/proc/{pid}/task/{tid}/stat') as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index('(') + 1:stat.rindex(')')]
        fields = stat[stat.rindex(')') + 2:].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime
        seen[tid] = (name, ticks)


results, log, label, command = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
threads = {}
with open(log, 'wb') as out:
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        sample_threads(process.pid, threads)
        time.sleep(0.02)
    wall = time.monotonic() - start
code = os.waitstatus_to_exitcode(status)
cpu = usage.ru_utime + usage.ru_stime
rss_mb = usage.ru_maxrss / 1024.0
state = 'ok' if code == 0 else f'failed({code})'
by_name = {}
for name, ticks in threads.values():
    by_name[name] = by_name.get(name, 0) + ticks / TICK
thread_text = ','.join(f'{n.replace(",", "_").replace("=", "_")}={s:.2f}' for n, s in sorted(by_name.items()))
with open(results, 'a') as out:
    out.write(f'{label}\t{wall:.2f}\t{cpu:.2f}\t{rss_mb:.1f}\t{state}\t{thread_text}\n')
print(f'{label}: wall {wall:.2f} s, cpu {cpu:.2f} s, peak RSS {rss_mb:.1f} MB, {state}', flush=True)
