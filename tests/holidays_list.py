#!/usr/bin/python3
"""Runs scripts/holidays for a table of places, years and languages and
checks its lists against the date-holidays package's own answers, asked
here directly through node: the same days, the same names, public holidays
only, each line read back by the plug-in's list reader (holidays_dump under
Wine). Then the refusals: an unknown place or region and a bad year exit 2,
and -o leaves an earlier file as it was when the list cannot be made.

usage: holidays_list.py ROOT HOLIDAYS_DUMP.EXE WORK_FOLDER
"""
import json
import os
import subprocess
import sys

# (label, arguments, the package's country and region, language asked of
# it, years, a line that must be there). The language is None where the
# script must take the country's own first one.
CASES = [
    ("PL in Polish", ["PL", "2027", "--language", "pl"], ("PL", None), "pl", [2027],
     "2027-12-24 Wigilia Bożego Narodzenia"),
    ("Poland by name, its own language", ["poland", "2027"], ("PL", None), None, [2027],
     "2027-11-11 Narodowe Święto Niepodległości"),
    ("DE in German", ["DE", "2027", "--language", "de"], ("DE", None), "de", [2027],
     "2027-10-03 Tag der Deutschen Einheit"),
    ("DE-BY, two years", ["DE-BY", "2027", "2028", "--language=de"], ("DE", "BY"), "de", [2027, 2028],
     "2028-01-06 Heilige Drei Könige"),
    ("DE BY in two words", ["DE", "BY", "2027"], ("DE", "BY"), None, [2027],
     "2027-11-01 Allerheiligen"),
    ("Germany BY by name", ["Germany BY", "2027"], ("DE", "BY"), None, [2027],
     "2027-01-06 Heilige Drei Könige"),
    ("FR in French", ["FR", "2027", "--language", "fr"], ("FR", None), "fr", [2027],
     "2027-07-14 Fête Nationale de la France"),
    ("JP in Japanese", ["JP", "2027", "--language", "ja"], ("JP", None), "jp", [2027],
     "2027-03-22 春分の日 (振替休日)"),
    ("US in English", ["US", "2027", "--language", "en"], ("US", None), "en", [2027],
     "2027-07-05 Independence Day (substitute day)"),
]

# The package's answer for one case: its public holidays and their names,
# "YYYY-MM-DD name" per day as the package dates them, names of one day in
# the package's order.
PACKAGE_QUERY = r"""
const Holidays = require(process.argv[1]);
const [country, state, language, years] = JSON.parse(process.argv[2]);
const hd = state ? new Holidays(country, state) : new Holidays(country);
const lang = language || hd.getLanguages()[0];
const all = [], publicOnly = {};
for (const year of years) {
    for (const h of hd.getHolidays(year, lang)) {
        all.push(h.type);
        if (h.type !== 'public') continue;
        const day = h.date.slice(0, 10);
        (publicOnly[day] = publicOnly[day] || []).includes(h.name) || publicOnly[day].push(h.name);
    }
}
process.stdout.write(JSON.stringify({ language: lang, types: all, days: publicOnly }));
"""


def package_answer(root, place, language, years):
    package = os.path.join(root, "scripts", "node", "node_modules", "date-holidays")
    done = subprocess.run(["node", "-e", PACKAGE_QUERY, package, json.dumps([place[0], place[1], language, years])],
                          capture_output=True, check=True, timeout=60)
    return json.loads(done.stdout)


def holidays(root, args, **kw):
    return subprocess.run([os.path.join(root, "scripts", "holidays")] + args, capture_output=True, timeout=60, **kw)


def read_back(program, folder, list_name, year):
    """The days of YEAR that the plug-in's reader takes from a list."""
    out_name = list_name + ".read.txt"
    subprocess.run(["wine", os.path.abspath(program), "list", list_name, str(year), out_name],
                   cwd=folder, check=True, timeout=300, stdin=subprocess.DEVNULL)
    with open(os.path.join(folder, out_name), encoding="ascii") as f:
        words = f.read().split()
    return int(words[1]), set(words[2:])


def check_case(root, program, folder, case):
    label, args, place, language, years, must = case
    faults = []
    done = holidays(root, args)
    if done.returncode != 0:
        return ["%s: exit %d, stderr %r" % (label, done.returncode, done.stderr.decode("utf-8", "replace"))]
    lines = done.stdout.decode("utf-8").splitlines()
    header = [line for line in lines if line.startswith("#")]
    body = [line for line in lines if not line.startswith("#")]
    answer = package_answer(root, place, language, years)
    want = ["%s %s" % (day, " / ".join(names)) for day, names in sorted(answer["days"].items())]
    print("%s: %d lines, the package %d public of %d holidays (%s)"
          % (label, len(body), len(want), len(answer["types"]), ", ".join(sorted(set(answer["types"])))))
    if len(header) != 1 or not lines[0].startswith("#") or (" in %s," % answer["language"]) not in header[0]:
        faults.append("%s: header got %r, expected one first line naming language %s"
                      % (label, header, answer["language"]))
    if body != want:
        got_set, want_set = set(body), set(want)
        faults.append("%s: lines differ from the package's\n    got only:      %r\n    expected only: %r"
                      % (label, sorted(got_set - want_set), sorted(want_set - got_set)))
    if must not in body:
        faults.append("%s: got no line %r" % (label, must))
    list_name = "holidays_%s.txt" % "_".join(a.replace(" ", "-").replace("=", "-") for a in args)
    with open(os.path.join(folder, list_name), "wb") as f:
        f.write(done.stdout)
    for year in years:
        entries, got = read_back(program, folder, list_name, year)
        expected = {day for day in answer["days"] if day.startswith("%04d-" % year)}
        if entries != len(want) or got != expected:
            faults.append("%s: the reader took %d entries and %d days of %d, expected %d and %d: "
                          "missing %s, extra %s" % (label, entries, len(got), year, len(want), len(expected),
                                                    sorted(expected - got), sorted(got - expected)))
    return faults


# (label, arguments, exit code, words the message must hold)
REFUSALS = [
    ("unknown country", ["Narnia", "2027"], 2, "no country \"Narnia\""),
    ("unknown region", ["DE-XX", "2027"], 2, "no region \"XX\" is known in DE"),
    ("no year", ["PL"], 2, "at least one year"),
    ("year 0", ["PL", "0"], 2, "not a year"),
    ("bad language", ["PL", "2027", "--language", "polish"], 2, "two-letter code"),
    ("unknown option", ["PL", "2027", "--lang", "pl"], 2, "unknown option --lang"),
]


def check_refusals(root, folder):
    faults = []
    earlier = os.path.join(folder, "earlier.txt")
    for label, args, code, words in REFUSALS:
        with open(earlier, "wb") as f:
            f.write(b"2027-01-01 kept\n")
        done = holidays(root, args + ["-o", earlier])
        message = done.stderr.decode("utf-8", "replace")
        with open(earlier, "rb") as f:
            kept = f.read()
        if done.returncode != code or words not in message or done.stdout:
            faults.append("%s: got exit %d, stderr %r; expected exit %d and %r"
                          % (label, done.returncode, message, code, words))
        if kept != b"2027-01-01 kept\n":
            faults.append("%s: -o left %r in the earlier file" % (label, kept))
    leftovers = [name for name in os.listdir(folder) if name.endswith(".tmp")]
    if leftovers:
        faults.append("temporary files left: %r" % leftovers)
    # -o replaces the file when the list is made.
    done = holidays(root, ["PL", "2027", "-o", earlier])
    with open(earlier, encoding="utf-8") as f:
        text = f.read()
    if done.returncode != 0 or "2027-12-24 " not in text or "kept" in text:
        faults.append("-o on success: got exit %d, file %r" % (done.returncode, text[:80]))
    return faults


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    root, program, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    faults = []
    for case in CASES:
        faults += check_case(root, program, folder, case)
    faults += check_refusals(root, folder)
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
