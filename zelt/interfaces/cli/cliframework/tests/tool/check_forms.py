#!/usr/bin/env python3
"""Runs a command-line program's help for every command it lists, and the given command lines,
in every output form, and reads each machine-readable result with a standard reader.

Usage: check_forms.py PROGRAM [ARGV0]                       (command lines, one per line, on standard input)
       check_forms.py PROGRAM ARGV0 --examples PATH... [--claims CLAIMS.py DOCUMENT]
                                                           (the ARGV0 command lines of the indented examples
                                                            of each file, or of each folder's *.md files)
Every command runs with empty standard input. An example also runs once as written, in file
order, and must end with exit code 0, or with the code its comment states ("# ... exit code 8").
With --claims, what the comments and the DOCUMENT's prose say about output is checked as well
(comment_problems, message_problems and the CLAIMS file). Prints one line per refused output, unexpected exit
code or claim that does not hold, and exits 1 when there is any."""
import csv, importlib.util, io, json, os, re, shlex, subprocess, sys
import xml.dom.minidom

FORMS = ["text", "nvmxml", "esx", "json", "csv"]


def run(program, argv0, words):
    return run_with_code(program, argv0, words)[0]


def run_with_code(program, argv0, words, errors=subprocess.DEVNULL):
    done = subprocess.run([argv0] + words, executable=program, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=errors, timeout=60)
    return done.stdout, done.returncode, done.stderr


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
    """(words after ARGV0, expected exit code, where, comment) of each indented example line
    "    ARGV0 <words>   # comment"; a comment naming "exit code N" sets the code, else 0.
    Placeholders such as "<verb>" mark a synopsis, which is no command."""
    found = []
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if not line.startswith("    " + argv0 + " "):
                continue
            words = shlex.split(line, comments=True)[1:]
            if words and not any(word.startswith("<") for word in words):
                comment = line.partition("#")[2].strip()
                stated = re.search(r"\bexit code (\d+)", comment)
                found.append((words, int(stated.group(1)) if stated else 0, "%s:%d" % (path, number), comment))
    return found


QUOTED = re.compile(r'"([^"]*)"')
ERROR_TEXT = re.compile(r"\bError: .*?(?=\s*\(exit code|$)")
EXIT_CODE = re.compile(r"\bexit code \d+")


def stated_outputs(comment):
    """The output texts a comment quotes ("..." and Error: ...), and what else it says."""
    texts = QUOTED.findall(comment)
    rest = QUOTED.sub(" ", comment)
    texts += ERROR_TEXT.findall(rest)
    rest = EXIT_CODE.sub(" ", ERROR_TEXT.sub(" ", rest))
    return texts, rest if re.search(r"\w", rest) else ""


def message_pattern(message):
    """A message of the documents as a pattern: "<name>" and "..." stand for any text."""
    parts = re.split(r"<[^>]+>|\.\.\.", message)
    return re.compile(".+?".join(re.escape(part) for part in parts))


def prose_messages(path):
    """(message, stated exit code or None, where) of each double-quoted text of the document's
    prose: its paragraphs and table rows, without code blocks and code spans. A table row states
    its first cell's code; a paragraph the code right after the quote ("(exit code 3)", "(11)",
    ", exit code 8")."""
    found = []
    with open(path, encoding="utf-8") as text:
        lines = [line.rstrip("\n") for line in text]
    blocks, current = [], []
    for number, line in enumerate(lines, 1):
        if line.startswith("    ") or not line.strip() or line.startswith("|"):
            if current:
                blocks.append(current)
            current = []
            if line.startswith("|"):
                blocks.append([(number, line)])
            continue
        current.append((number, line))
    if current:
        blocks.append(current)
    for block in blocks:
        joined = re.sub(r"`[^`]*`", "", " ".join(line.strip() for _, line in block))
        row = re.match(r"\|\s*(\d+)\s*\|", joined)
        for quote in QUOTED.finditer(joined):
            after = re.match(r"\s*(?:\(|,)\s*(?:exit code\s+)?(\d+)", joined[quote.end():])
            code = int(row.group(1)) if row else int(after.group(1)) if after else None
            found.append((quote.group(1), code, "%s:%d" % (path, block[0][0])))
    return found


def load_claims(path):
    spec = importlib.util.spec_from_file_location("claims", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def comment_problems(claims, program, argv0, words, where, comment, out, seen):
    """Each quoted output text of the comment must be in the output; a comment that says more has
    its entry in claims.COMMENTS, written as the comment is, whose check must hold."""
    def run_line(line):
        data, _, errors = run_with_code(program, argv0, shlex.split(line), subprocess.PIPE)
        return (data + errors).decode("utf-8", "replace")
    problems = []
    texts, rest = stated_outputs(comment)
    for text in texts:
        if text not in out:
            problems.append("%s: %s: %r is not in its output\n%s" % (where, " ".join(words), text, out[:400]))
    line = " ".join(words)
    entry = claims.COMMENTS.get(line)
    if rest and entry is None:
        problems.append("%s: the comment %r of %s states what no check covers: add an entry to COMMENTS"
                        % (where, comment, line))
    elif entry is not None:
        seen.add(line)
        written, check = entry
        if written != comment:
            problems.append("%s: the comment of %s is now %r; its entry in COMMENTS checks %r"
                            % (where, line, comment, written))
        elif check is not None and not check(out, run_line):
            problems.append("%s: %s: the comment %r does not hold\n%s" % (where, line, comment, out[:400]))
    return problems


MESSAGE_SCRIPT = """set -u
mount --make-rprivate / && mount -t tmpfs tmpfs "$MOUNT_POINT" || exit 99
mkdir -p "$INSTALL"
T=$(mktemp -d /tmp/vrk-claims-XXXXXX); trap 'rm -rf "$T"' EXIT; cd "$T"
config() { { printf '<Object category="configuration" name="Configuration">'; for kv in "$@"; do
  printf '<Property name="%s" value="%s"/>' "${kv%%=*}" "${kv#*=}"; done; printf '</Object>\\n'; } > "$CONFIG"; }
config KorvantaSSDFeaturesPath="$FEATURES" EnableLog=false
vrk() { (exec -a vrk "$VRK" "$@"); }
"""


def message_problems(claims, program, document):
    """Each quoted text of the document's prose must have its command lines in claims.MESSAGES, and
    each line, run in a fresh private install after its setup, prints it and ends with the code
    the entry names, which is the code the document states (as the shell sees it)."""
    problems, seen = [], set()
    environment = dict(os.environ, VRK=program, MOUNT_POINT="/opt/korvanta")
    for message, stated, where in prose_messages(document):
        cases = claims.MESSAGES.get(message)
        if not cases:
            problems.append("%s: %r has no command line in MESSAGES" % (where, message))
            continue
        for _, line, code in cases:
            if stated is not None and stated % 256 != code:
                problems.append("%s: %r is stated with exit code %d, its line %r ends with %d"
                                % (where, message, stated, line, code))
        if message in seen:
            continue
        seen.add(message)
        pattern = message_pattern(message)
        for setup, line, code in cases:
            script = MESSAGE_SCRIPT + setup + "\nvrk " + line + " </dev/null 2>&1\n"
            done = subprocess.run(["unshare", "-m", "bash", "-c", script], env=environment, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            out = done.stdout.decode("utf-8", "replace")
            holds = done.returncode == code and pattern.search(out) is not None
            if not holds:
                problems.append("%s: %r from `%s` with exit code %d: got exit code %d\n%s"
                                % (where, message, line, code, done.returncode, out[:400]))
    for message in set(claims.MESSAGES) - seen:
        problems.append("%s: MESSAGES holds %r, which the document no longer says" % (document, message))
    return problems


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
        paths = sys.argv[4:]
        claims = document = None
        if "--claims" in paths:
            at = paths.index("--claims")
            claims, document, paths = load_claims(paths[at + 1]), paths[at + 2], paths[:at]
        problems, commented = [], set()
        for path in example_files(paths):
            for words, expected, where, comment in examples(path, argv0):
                lines.append(words)
                data, code, errors = run_with_code(program, argv0, words, subprocess.PIPE)
                checked += 1
                if code != expected:
                    problems.append("%s: %s %s: exit code %d, not %d\n%s" % (where, argv0, " ".join(words), code,
                                                                            expected, data[:400]))
                if claims and comment:
                    out = (data + errors).decode("utf-8", "replace")
                    problems += comment_problems(claims, program, argv0, words, where, comment, out, commented)
        if claims:
            for line in set(claims.COMMENTS) - commented:
                problems.append("COMMENTS holds %r, which no example has" % line)
            problems += message_problems(claims, program, document)
        failures += len(problems)
        for line in problems:
            print(line)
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
