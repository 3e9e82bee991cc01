#!/usr/bin/python3
"""Runs scripts/notes-from-ics on calendar exports and checks the note lines:
birthdays with their year of birth (not the address books' "year unknown"),
repeating events unfolded over the days asked for with their rules' ends,
multi-day events on each day, timed events on the user's days, moved and
excluded occurrences, odd duplicates read from their first line, what was
left out counted; odd files refused with a clear message, and -o leaving an
earlier list as it was whenever nothing is written.

usage: notes_ics.py ROOT WORK_FOLDER
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RULES = os.path.join(HERE, "notes_rules.ics")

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

# Birthdays first by their day, then the dated lines.
WANT = [
    "02-29 Ann",                       # 1604: a year unknown, so no age
    "07-04 *1950 Grandma",
    "2027-06-12 Za\u017c\u00f3\u0142\u0107 anniversary",   # yearly, not a birthday: on its day of 2027
    "2027-07-10 Dentist, 9 o'clock",   # 09:00 UTC is 11:00 in Warsaw
]

# notes_rules.ics for --years 2027 in New York, worked out by hand.
RENT = ["2027-%02d-15 Rent" % month for month in range(1, 13)]   # FREQ=MONTHLY;BYMONTHDAY=15 from 2024
RULES_2027_NEW_YORK = sorted([
    "03-21 *1980 Tom's birthday",      # no CATEGORIES: its summary says birthday
    "10-03 *1991 Eva",                 # an X-...BIRTHDAY property
    "01-20 *1990 \u592a\u90ce\u306e\u8a95\u751f\u65e5",  # "Taro's birthday" in Japanese, no blanks
    "2027-01-30 Birthday party",       # says birthday but does not repeat yearly: on its day
    # Max's birthdays ended with UNTIL=20200909: left out.
    "2027-03-01 Two starts",           # two DTSTART lines: the first
    "2027-04-01 Two rules",            # two RRULE lines: the first, weekly twice
    "2027-04-08 Two rules",
    "2027-05-09 Mother's Day",         # BYMONTH=5;BYDAY=2SU: 1 May 2027 is a Saturday
    "2027-05-20 first",                # two SUMMARY lines: the first
    "2027-06-12 Wedding anniversary",
    "2027-07-04 Fireworks",            # 21:00 in New York, 01:00 UTC on the 5th
    "2027-08-12 Trip to Gda\u0144sk",  # DTEND 20270816 is not a day of the trip
    "2027-08-13 Trip to Gda\u0144sk",
    "2027-08-14 Trip to Gda\u0144sk",
    "2027-08-15 Trip to Gda\u0144sk",
    "2027-10-01 Yoga",                 # weekly three times; the 8th excluded,
    "2027-10-16 Yoga moved",           # the 15th moved to the 16th
    "2027-11-05 Late call",            # 21:00-01:00 UTC is 17:00-21:00 in New York (still summer time)
    "2027-12-24 Eve",                  # its alarm is no note
    # Old club ended with UNTIL=20150301; Last year is in 2026; Called off
    # is cancelled; one event has no start and one no text; Tick repeats
    # every second from 1900, which unfolding would take hours to follow;
    # Bad rule's RRULE cannot be read, and read without it the event would
    # stand on one day it may not be on.
] + RENT)
RULES_2027_REPORT = ("wrote 31 lines from 16 events, 2027-01-01 to 2027-12-31; left out: "
                     "birthdays that ended before 1, cancelled 1, outside the days asked for 2, "
                     "repeating more often than daily 1, with an unreadable RRULE 1, without a start 1, "
                     "without a text 1; "
                     "3 events with a property given twice, read from its first line")

# The user's zone moves timed events only: (label, arguments, TZ environment,
# lines that leave the New York list, lines that come in their place).
ZONE_CASES = [
    ("--tz New York", ["--tz", "America/New_York"], "Europe/Warsaw", [], []),
    ("TZ environment Warsaw", [], "Europe/Warsaw",
     ["2027-07-04 Fireworks"],
     ["2027-07-05 Fireworks",          # 03:00 on the 5th in Warsaw
      "2027-11-06 Late call"]),        # 22:00-02:00 in Warsaw: two days
    ("--tz UTC over the environment", ["--tz", "UTC"], "America/New_York",
     ["2027-07-04 Fireworks"],
     ["2027-07-05 Fireworks", "2027-11-06 Late call"]),
    ("--tz Tokyo", ["--tz=Asia/Tokyo"], "UTC",
     ["2027-07-04 Fireworks", "2027-11-05 Late call"],
     ["2027-07-05 Fireworks",          # 10:00 on the 5th
      "2027-11-06 Late call"]),        # 06:00-10:00 on the 6th
]

# Other spans of days: (label, arguments, lines that must be there, lines
# that must not, words standard error must hold).
SPAN_CASES = [
    ("a school year", ["--from", "2027-09", "--to", "2028-08", "--tz", "UTC"],
     ["2027-09-15 Rent", "2028-08-15 Rent", "2028-05-14 Mother's Day", "2027-10-16 Yoga moved",
      "03-21 *1980 Tom's birthday"],
     ["2027-08-15 Rent", "2028-09-15 Rent", "2027-05-09 Mother's Day"],
     "2027-09-01 to 2028-08-31"),
    ("two years", ["--years", "2027-2028", "--tz", "UTC"],
     ["2027-05-09 Mother's Day", "2028-05-14 Mother's Day", "2028-12-15 Rent", "2027-01-15 Rent"],
     ["2026-12-15 Rent", "2029-01-15 Rent"],
     "2027-01-01 to 2028-12-31"),
    ("no span given", ["--tz", "UTC"], [], [], "(this year and next)"),
]


# Times without a zone: (label, the calendar's header lines, --tz, line).
FLOATING_TEMPLATE = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n%sBEGIN:VEVENT\r\nDTSTART:20270704T210000\r\n"
                     "SUMMARY:Floating\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
FLOATING_CASES = [
    ("no calendar zone: the time as it is", "", "UTC", "2027-07-04 Floating"),
    ("the calendar's zone New York", "X-WR-TIMEZONE:America/New_York\r\n", "UTC", "2027-07-05 Floating"),
    ("the calendar's zone, a user there", "X-WR-TIMEZONE:America/New_York\r\n", "America/New_York",
     "2027-07-04 Floating"),
    ("an unknown calendar zone: as it is", "X-WR-TIMEZONE:Mars/Olympus\r\n", "UTC", "2027-07-04 Floating"),
]


def run(root, args, env_tz=None, timeout=60):
    env = dict(os.environ)
    if env_tz:
        env["TZ"] = env_tz
    return subprocess.run([os.path.join(root, "scripts", "notes-from-ics")] + args,
                          capture_output=True, timeout=timeout, env=env)


def lines_of(done):
    return done.stdout.decode("utf-8").splitlines()


def check_export(root, folder):
    good = os.path.join(folder, "export.ics")
    with open(good, "wb") as f:
        f.write(CALENDAR.encode("utf-8"))
    done = run(root, [good, "--years", "2027", "--tz", "Europe/Warsaw"])
    faults = []
    if done.returncode != 0 or lines_of(done) != WANT:
        faults.append("export: got %r (exit %d), expected %r" % (lines_of(done), done.returncode, WANT))
    if b"left out: without a start 1, without a text 1" not in done.stderr:
        faults.append("export: stderr %r" % done.stderr)
    for label, header, tz, want in FLOATING_CASES:
        path = os.path.join(folder, "floating.ics")
        with open(path, "wb") as f:
            f.write((FLOATING_TEMPLATE % header).encode())
        done = run(root, [path, "--years", "2027", "--tz", tz])
        if done.returncode != 0 or lines_of(done) != [want]:
            faults.append("%s: got %r (exit %d), expected %r" % (label, lines_of(done), done.returncode, [want]))
    return faults


def check_rules(root):
    faults = []
    done = run(root, [RULES, "--years", "2027", "--tz", "America/New_York"])
    got = lines_of(done)
    if done.returncode != 0 or got != RULES_2027_NEW_YORK:
        faults.append("rules 2027 New York: exit %d\n    got only:      %r\n    expected only: %r"
                      % (done.returncode, [l for l in got if l not in RULES_2027_NEW_YORK],
                         [l for l in RULES_2027_NEW_YORK if l not in got]))
    report = done.stderr.decode("utf-8")
    if RULES_2027_REPORT not in report:
        faults.append("rules 2027 report: got %r, expected %r" % (report, RULES_2027_REPORT))
    for label, args, env_tz, gone, come in ZONE_CASES:
        done = run(root, [RULES, "--years", "2027"] + args, env_tz)
        want = sorted([l for l in RULES_2027_NEW_YORK if l not in gone] + come)
        got = lines_of(done)
        if done.returncode != 0 or got != want:
            faults.append("%s: exit %d\n    got only:      %r\n    expected only: %r"
                          % (label, done.returncode, [l for l in got if l not in want],
                             [l for l in want if l not in got]))
    for label, args, present, absent, words in SPAN_CASES:
        done = run(root, [RULES] + args)
        got = lines_of(done)
        report = done.stderr.decode("utf-8")
        missing = [l for l in present if l not in got]
        extra = [l for l in absent if l in got]
        if done.returncode != 0 or missing or extra or words not in report:
            faults.append("%s: exit %d, missing %r, not expected %r, stderr %r (expected %r in it)"
                          % (label, done.returncode, missing, extra, report, words))
    return faults


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def huge_calendar(path, first_year):
    """300,000 one-day events of FIRST_YEAR and one on 1 January 2027, in
    just under 16 MiB."""
    event = "BEGIN:VEVENT\r\nDTSTART:%04d%02d%02d\r\nSUMMARY:%s\r\nEND:VEVENT\r\n"
    body = "".join(event % (first_year, i % 12 + 1, i % 28 + 1, "e") for i in range(300000))
    return write(path, ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + body + event % (2027, 1, 1, "kept")
                        + "END:VCALENDAR\r\n").encode())


def check_odd_files(root, folder):
    """Each odd input: a clear message and exit code, nothing on standard
    output, and -o leaving an earlier list as it was."""
    nested = write(os.path.join(folder, "nested.ics"),
                   b"BEGIN:VCALENDAR\r\n" + b"BEGIN:VEVENT\r\n" * 5000 + b"END:VEVENT\r\n" * 5000
                   + b"END:VCALENDAR\r\n")
    cut = write(os.path.join(folder, "cut.ics"), CALENDAR.encode()[:CALENDAR.index("UID:4")])
    bad = write(os.path.join(folder, "bad.ics"), b"\xff\xfe not a calendar")
    big = write(os.path.join(folder, "big.ics"), b"BEGIN:VCALENDAR\r\n" + b"X" * (17 << 20))
    crowded = huge_calendar(os.path.join(folder, "crowded.ics"), 2027)
    # (label, arguments, exit code, words of the message)
    cases = [
        ("5,000 nested components", [nested], 1, "nested deeper than 16 at line 17"),
        ("/dev/zero", ["/dev/zero"], 1, "larger than 16 MiB"),
        ("17 MiB file", [big], 1, "larger than 16 MiB"),
        ("300,000 events in the year", [crowded], 1, "more than 50,000 events"),
        ("cut short", [cut], 1, "ends inside VEVENT"),
        ("not a calendar", [bad], 1, "not a calendar"),
        ("missing file", [os.path.join(folder, "missing.ics")], 1, "cannot read"),
        ("unknown zone", [RULES, "--tz", "Mars/Olympus"], 2, "no time zone 'Mars/Olympus'"),
        ("bad years", [RULES, "--years", "27"], 2, "--years takes a year or two"),
        ("years and months", [RULES, "--years", "2027", "--from", "2027-01", "--to", "2027-02"], 2,
         "give one"),
        ("two files", [RULES, RULES], 2, "give one calendar file"),
    ]
    faults = []
    earlier = os.path.join(folder, "earlier.txt")
    for label, args, code, words in cases:
        write(earlier, b"07-04 kept\n")
        done = run(root, args + ["--years", "2027"] * ("--years" not in args and "--from" not in args)
                   + ["-o", earlier])
        message = done.stderr.decode("utf-8", "replace")
        with open(earlier, "rb") as f:
            kept = f.read()
        if done.returncode != code or words not in message or done.stdout or "Traceback" in message:
            faults.append("%s: got exit %d, stderr %r; expected exit %d and %r"
                          % (label, done.returncode, message[:300], code, words))
        if kept != b"07-04 kept\n":
            faults.append("%s: -o left %r in the earlier list" % (label, kept[:80]))
    leftovers = [name for name in os.listdir(folder) if name.endswith(".tmp")]
    if leftovers:
        faults.append("temporary files left: %r" % leftovers)
    # 300,000 events outside the year are passed over and the one inside
    # written, through -o over the earlier list.
    sparse = huge_calendar(os.path.join(folder, "sparse.ics"), 2020)
    done = run(root, [sparse, "--years", "2027", "-o", earlier])
    with open(earlier, "rb") as f:
        written = f.read()
    if done.returncode != 0 or written != b"2027-01-01 kept\n" or b"outside the days asked for 300000" not in done.stderr:
        faults.append("300,000 events outside the year: exit %d, wrote %r, stderr %r"
                      % (done.returncode, written[:80], done.stderr[:300]))
    return faults


def main(argv):
    root, folder = argv[1], argv[2]
    os.makedirs(folder, exist_ok=True)
    faults = check_export(root, folder) + check_rules(root) + check_odd_files(root, folder)
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
