#!/usr/bin/env python3
"""Runs a command-line program's help for every command it lists, and the given command lines,
in every output form, and reads each machine-readable result with a standard reader.

Usage: check_forms.py PROGRAM [ARGV0]                       (command lines, one per line, on standard input)
       check_forms.py PROGRAM ARGV0 --examples PATH...      (the ARGV0 command lines of the indented examples
                                                            of each file, or of each folder's *.md files)
Every command runs with empty standard input. An example also runs once as written, and must end
with exit code 0, or with the code its comment states ("# ... exit code 8"). Prints one line per
refused output or unexpected exit code and exits 1 when there is any."""
import csv, io, json, os, re, shlex, subprocess, sys
import xml.dom.minidom

FORMS = ["text", "nvmxml", "esx", "json", "csv"]


def run(program, argv0, words):
    return run_with_code(program, argv0, words)[0]


def run_with_code(program, argv0, words):
    done = subprocess.run([argv0] + words, executable=program, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
    return done.stdout, done.returncode


def example_files(paths):
    """Each path that is a file, and the *.md files of each path that is a folder, in name order."""
    files = []
    for path in paths:
        if os.path.isdir(path):
            files += sorted(os.path.join(path, name) for name in os.listdir(path) if name.endswith(".md"))
        else:
            files.append(path)
    return files


def examples(path, argv0):
    """(words after ARGV0, expected exit code, where) of each indented example line
    "    ARGV0 <words>   # comment"; a comment naming "exit code N" sets the code, else 0.
    Placeholders such as "<verb>" mark a synopsis, which is no command."""
    found = []
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if not line.startswith("    " + argv0 + " "):
                continue
            words = shlex.split(line, comments=True)[1:]
            if words and not any(word.startswith("<") for word in words):
                stated = re.search(r"#.*\bexit code (\d+)", line)
                found.append((words, int(stated.group(1)) if stated else 0, "%s:%d" % (path, number)))
    return found


def with_form(words, form):
    """The line with its output option set to the form: a value the line gives is replaced, else
    the option goes right after the verb, where every command takes options."""
    for i, word in enumerate(words):
        name, equals, _ = word.partition("=")
        if name.lower() not in ("-output", "-o"):
            continue
        if equals:
            return words[:i] + [name + "=" + form] + words[i + 1:]
        if i + 1 < len(words):
            return words[:i + 1] + [form] + words[i + 2:]
    return words[:1] + ["-output", form] + words[1:]


def problem(form, data):
    """None when a standard reader takes the output, else what is wrong."""
    if form == "text":
        return None
    if form in ("nvmxml", "esx", "json"):
        try:
            data.decode("utf-8", "strict")
        except UnicodeDecodeError as e:
            return "not UTF-8: %s" % e
    if not data.strip():
        return None
    if form == "esx" and not data.lstrip().startswith(b"<"):
        return None  # an esxcli error is the plain "ERROR: ..." line
    text = data.decode("utf-8", "replace")
    try:
        if form in ("nvmxml", "esx"):
            xml.dom.minidom.parseString(data)
        elif form == "json":
            json.loads(text)
        else:
            # Every line of the tool's CSV ends with a comma: a heading is one field, a property
            # a name and a value; more fields mean an unquoted comma.
            for row in csv.reader(io.StringIO(text, newline="")):
                if len(row) not in (2, 3) or row[-1] != "":
                    return "CSV row with %d fields: %r" % (len(row), row)
    except Exception as e:  # any reader's refusal
        return "%s: %s" % (type(e).__name__, e)
    return None


def main():
    program = sys.argv[1]
    argv0 = sys.argv[2] if len(sys.argv) > 2 else program
    listing = json.loads(run(program, argv0, ["help", "-output", "json"]).decode("utf-8"))
    lines = [["help"]]
    verbs = {command["Verb"].lower() for command in listing.values()} | {"help"}
    # The listing holds every field of every command; each verb's help goes the help road.
    for verb in sorted(verbs - {"help"}):
        lines.append([verb, "-help"])
    failures = 0
    checked = 0
    if len(sys.argv) > 4 and sys.argv[3] == "--examples":
        for path in example_files(sys.argv[4:]):
            for words, expected, where in examples(path, argv0):
                lines.append(words)
                data, code = run_with_code(program, argv0, words)
                checked += 1
                if code != expected:
                    failures += 1
                    print("%s: %s %s: exit code %d, not %d\n%s" % (where, argv0, " ".join(words), code, expected,
                                                                  data[:400]))
    else:
        for line in sys.stdin:
            if line.strip():
                lines.append(shlex.split(line))
    for words in lines:
        for form in FORMS:
            data = run(program, argv0, with_form(words, form))
            checked += 1
            why = problem(form, data)
            if why:
                failures += 1
                print("%s -output %s: %s\n%s" % (" ".join(words), form, why, data[:400]))
    print("checked %d outputs of %d commands" % (checked, len(listing)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
