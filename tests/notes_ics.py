#!/usr/bin/python3
"""Runs scripts/notes-from-ics on calendar exports made here and checks the
note lines: yearly events as MM-DD, birthdays with their year of birth
(not the address books' "year unknown"), other events on their day, events
without a start or a text left out; a file that is no calendar fails.

usage: notes_ics.py ROOT WORK_FOLDER
"""
import os
import subprocess
import sys

CALENDAR = """BEGIN:VCALENDAR\r
VERSION:2.0\r
PRODID:-//kvtest//EN\r
BEGIN:VEVENT\r
UID:1\r
DTSTART;VALUE=DATE:19500704\r
RRULE:FREQ=YEARLY\r
SUMMARY:Grandma\r
CATEGORIES:BIRTHDAY\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:2\r
DTSTART;VALUE=DATE:16040229\r
RRULE:FREQ=YEARLY\r
SUMMARY:Ann\r
CATEGORIES:Family,Birthday\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:3\r
DTSTART:20270710T090000Z\r
SUMMARY:Dentist\\, 9 o'clock\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:4\r
DTSTART;VALUE=DATE:20100612\r
RRULE:FREQ=YEARLY;BYMONTH=6\r
SUMMARY:Za\u017c\u00f3\u0142\u0107\r
  anniversary\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:5\r
SUMMARY:no start\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:6\r
DTSTART;VALUE=DATE:20271224\r
END:VEVENT\r
END:VCALENDAR\r
"""

WANT = [
    "07-04 *1950 Grandma",
    "02-29 Ann",
    "2027-07-10 Dentist, 9 o'clock",
    "06-12 Za\u017c\u00f3\u0142\u0107 anniversary",
]


def run(root, path):
    return subprocess.run([os.path.join(root, "scripts", "notes-from-ics"), path],
                          capture_output=True, timeout=60)


def main(argv):
    root, folder = argv[1], argv[2]
    os.makedirs(folder, exist_ok=True)
    good = os.path.join(folder, "export.ics")
    with open(good, "wb") as f:
        f.write(CALENDAR.encode("utf-8"))
    done = run(root, good)
    faults = []
    got = done.stdout.decode("utf-8").splitlines()
    if done.returncode != 0 or got != WANT:
        faults.append("got %r (exit %d), want %r" % (got, done.returncode, WANT))
    if b"2 events without a start or a text left out" not in done.stderr:
        faults.append("stderr %r" % done.stderr)
    bad = os.path.join(folder, "bad.ics")
    with open(bad, "wb") as f:
        f.write(b"\xff\xfe not a calendar")
    for path in (bad, os.path.join(folder, "missing.ics")):
        done = run(root, path)
        if done.returncode == 0 or done.stdout or b"notes-from-ics:" not in done.stderr:
            faults.append("%s: exit %d, out %r, err %r" % (path, done.returncode, done.stdout, done.stderr))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
