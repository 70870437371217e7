#!/usr/bin/env python3
"""Runs a command-line program's help for every command it lists, and the given command lines,
in every output form, and reads each machine-readable result with a standard reader.

Usage: check_forms.py PROGRAM [ARGV0]                       (command lines, one per line, on standard input)
       check_forms.py PROGRAM ARGV0 --examples PATH... [--claims CLAIMS.py DOCUMENT]...
                                                           (the ARGV0 command lines of the indented examples
                                                            of each file, or of each folder's *.md files)
Every command runs with empty standard input. An example also runs once as written, in file
order, and must end with exit code 0, or with the code its comment states ("# ... exit code 8").
With --claims, what the comments and each DOCUMENT's prose say is checked as well, each document by
its own CLAIMS file (comment_problems, message_problems, row_problems, prose_problems,
coverage_problems), and an example that
asks first (its empty standard input cancels it) runs once more answered y, in a fresh install of its own so
that what it changes reaches no other example: that run must end with the code its comment states, and its
output must hold what the comment says. Prints one line per refused output, unexpected exit code or claim
that does not hold, and exits 1 when there is any."""
import concurrent.futures, csv, importlib.util, io, json, os, re, shlex, subprocess, sys, tempfile
import xml.dom.minidom

FORMS = ["text", "nvmxml", "esx", "json", "csv"]


def run(program, argv0, words):
    return run_with_code(program, argv0, words)[0]


class Output(str):
    """What a command printed, standard output then standard error, with .stdout, its exit code and the
    files it left in its working folder (a fresh install's runs only)."""
    def __new__(cls, stdout, stderr, code, files=()):
        text = super().__new__(cls, (stdout + stderr).decode("utf-8", "replace"))
        text.stdout, text.code, text.files = stdout.decode("utf-8", "replace"), code, list(files)
        return text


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
# A question its empty standard input refused: the example asks before it acts.
ASKS = re.compile(r"\(Y\|N\): *Cancelled")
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
    ", exit code 8"), or the first "exit code N" of the words that follow it before the next
    quote or the end of the sentence ("prints "Cancelled" and ends with exit code 0")."""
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
            following = joined[quote.end():]
            after = (re.match(r"\s*(?:\(|,)\s*(?:exit code\s+)?(\d+)", following) or
                     re.match(r"[^\".;:]*?\bexit code (\d+)", following))
            code = int(row.group(1)) if row else int(after.group(1)) if after else None
            found.append((quote.group(1), code, "%s:%d" % (path, block[0][0])))
    return found


def load_claims(path):
    # A CLAIMS file may take its helpers from another beside it.
    if os.path.dirname(os.path.abspath(path)) not in sys.path:
        sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def comment_problems(claims, program, argv0, words, where, comment, out, seen):
    """Each quoted output text of the comment must be in the output; a comment that says more has
    its entry in claims.COMMENTS, written as the comment is, whose check must hold."""
    def run_line(line):
        data, code, errors = run_with_code(program, argv0, shlex.split(line), subprocess.PIPE)
        return Output(data, errors, code)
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
umask 022 # what the run makes does not depend on the caller's umask
mount --make-rprivate / && mount -t tmpfs -o mode=755 tmpfs "$MOUNT_POINT" || exit 99
mkdir -p "$INSTALL"
T=$(mktemp -d /tmp/vrk-claims-XXXXXX); trap 'rm -rf "$T"' EXIT; cd "$T"
config() { { printf '<Object category="configuration" name="Configuration">'; for kv in "$@"; do
  printf '<Property name="%s" value="%s"/>' "${kv%%=*}" "${kv#*=}"; done; printf '</Object>\\n'; } > "$CONFIG"; }
config KorvantaSSDFeaturesPath="$FEATURES" EnableLog=false
vrk() { (exec -a vrk "$VRK" "$@"); }
"""


def fresh_run(program, setup, line, answer=""):
    """Runs `vrk LINE` in a fresh private install after the setup, with the answer on standard input (the
    line may redirect it itself, "<&-" closes it); its output, code and the files left in its folder."""
    with tempfile.NamedTemporaryFile(prefix="vrk-claims-listing-") as listing:
        environment = dict(os.environ, VRK=program, MOUNT_POINT="/opt/korvanta", LISTING=listing.name)
        script = MESSAGE_SCRIPT + setup + "\nvrk " + line + '\ncode=$?; ls -A > "$LISTING"; exit $code\n'
        done = subprocess.run(["unshare", "-m", "bash", "-c", script], env=environment, input=answer.encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return Output(done.stdout, done.stderr, done.returncode, open(listing.name).read().split())


# Fresh installs share nothing: a few run at once.
POOL = concurrent.futures.ThreadPoolExecutor(4)


def cases_problems(program, where, what, cases, pattern=None):
    """Each (setup, line, code) case, run in a fresh install, ends with its code (and prints the pattern)."""
    problems = []
    outs = POOL.map(lambda case: fresh_run(program, case[0], case[1]), cases)
    for (setup, line, code), out in zip(cases, outs):
        if out.code != code or (pattern is not None and pattern.search(out) is None):
            problems.append("%s: %s from `%s` with exit code %d: got exit code %d\n%s"
                            % (where, what, line, code, out.code, out[:400]))
    return problems


# What a statement names that can be false: a number, a code span (a command, file, folder, mode, value), a
# quoted message, a path, a count in words.
CHECKABLE = re.compile(r"\d|`|\"|(?<![\w-])/\w|\b(?:one|two|three|four|five|six|seven|eight|nine|ten|first|"
                       r"second|last|every|each|all|none|only|before|after|then)\b", re.I)


def statements(path):
    """(sentence, start, end, where) of each sentence of the document's prose and list items (code blocks,
    headings, table rows and link lists left out); a sentence ends at ". ", ": " before a capital or at the
    end of its paragraph or item, outside code spans and quotes."""
    with open(path, encoding="utf-8") as text:
        words = text.read()
    found, offset = [], 0
    for paragraph in re.split(r"\n\s*\n|\n(?=- )", words):
        start = words.index(paragraph, offset)
        offset = start + len(paragraph)
        if re.match(r"\s*(?:#|\||    |- \[)", paragraph) or not paragraph.strip():
            continue
        masked = re.sub(r"`[^`]*`|\"[^\"]*\"", lambda m: m.group()[0] + "x" * (len(m.group()) - 2) + m.group()[-1],
                        paragraph)
        begin = 0
        for end in [m.end() for m in re.finditer(r"[.:;]\s+(?=[A-Z`\"(])|$", masked)]:
            sentence = paragraph[begin:end].strip()
            if sentence:
                at = start + begin + (len(paragraph[begin:end]) - len(paragraph[begin:end].lstrip()))
                found.append((sentence, at, at + len(sentence), "%s:%d" % (path, words.count("\n", 0, at) + 1)))
            begin = end
    return found


def coverage_problems(claims, program, document):
    """Each statement that names what can be false is checked: phrases of claims.CLAIMS cover all of its words,
    or it says nothing checkable beside the messages of claims.MESSAGES it quotes (and their exit codes); else
    it is listed, as written, in claims.UNCHECKED (what no run can show, each with why). An entry there that the
    document no longer says, or that a check covers, is stale."""
    with open(document, encoding="utf-8") as text:
        words = text.read()
    covered = bytearray(len(words))
    for phrase, _ in claims.CLAIMS:
        for match in phrase_pattern(phrase).finditer(words):
            covered[match.start():match.end()] = b"\1" * (match.end() - match.start())
    unchecked = {" ".join(sentence.split()) for sentence in getattr(claims, "UNCHECKED", {})}
    problems, listed = [], set()
    for sentence, start, end, where in statements(document):
        flat = " ".join(sentence.split())
        quotes = QUOTED.findall(re.sub(r"`[^`]*`", "", sentence))
        rest = re.sub(r"\(?\bexit code \d+\)?", "", QUOTED.sub("", sentence))
        checked = (all(covered[at] or words[at] in " \n.,;:()" for at in range(start, end)) or
                   (quotes and all(quote in claims.MESSAGES for quote in quotes) and not CHECKABLE.search(rest)))
        if flat in unchecked:
            listed.add(flat)
            if checked:
                problems.append("%s: %r is checked: take it out of UNCHECKED" % (where, flat))
        elif not checked and CHECKABLE.search(sentence):
            problems.append("%s: no check covers all of %r: add its entry to CLAIMS (or MESSAGES)" % (where, flat))
    for sentence in unchecked - listed:
        problems.append("%s: UNCHECKED holds %r, which the document no longer says" % (document, sentence))
    return problems


def message_problems(claims, program, document):
    """Each quoted text of the document's prose must have its command lines in claims.MESSAGES, and
    each line, run in a fresh private install after its setup, prints it and ends with the code
    the entry names, which is the code the document states (as the shell sees it)."""
    problems, seen = [], set()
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
        problems += cases_problems(program, where, repr(message), cases, message_pattern(message))
    for message in set(claims.MESSAGES) - seen:
        problems.append("%s: MESSAGES holds %r, which the document no longer says" % (document, message))
    return problems


def code_rows(path):
    """(code cell, meaning cell, where) of each row of the document's table headed "| Code | Meaning |"."""
    rows, inside = [], False
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")] if line.startswith("|") else None
            if cells == ["Code", "Meaning"]:
                inside = True
            elif not cells:
                inside = False
            elif inside and not set(cells[0]) <= set("- "):
                rows.append((cells[0], "|".join(cells[1:]), "%s:%d" % (path, number)))
    return rows


def row_problems(claims, program, document):
    """Each row of the exit-code table has its entry in claims.ROWS, keyed by its code and written as the
    row is, whose command lines end with that code as the shell sees it (a row "other" with the codes
    the entry names), each in a fresh install."""
    problems, seen = [], set()
    for cell, meaning, where in code_rows(document):
        entry = getattr(claims, "ROWS", {}).get(cell)
        seen.add(cell)
        if entry is None:
            problems.append("%s: the exit-code row %r has no entry in ROWS" % (where, cell))
            continue
        written, cases = entry
        if written != meaning:
            problems.append("%s: the exit-code row %s is now %r; its entry in ROWS checks %r"
                            % (where, cell, meaning, written))
            continue
        for _, line, code in cases:
            if cell.isdigit() and int(cell) % 256 != code:
                problems.append("%s: the exit-code row %s has the line %r, which ends with %d" % (where, cell, line, code))
        problems += cases_problems(program, where, "the exit-code row " + cell, cases)
    for cell in set(getattr(claims, "ROWS", {})) - seen:
        problems.append("%s: ROWS holds the exit-code row %r, which the document no longer has" % (document, cell))
    return problems


def phrase_pattern(phrase):
    """A phrase of claims.CLAIMS as a pattern over the document's words: "{}" takes any text of its
    paragraph up to what follows it (between backquotes: one code span), and any run of white space
    matches any other, so a rewrapped line still matches."""
    parts = [re.sub(r"\\\s+", r"\\s+", re.escape(re.sub(r"\s+", " ", part))) for part in phrase.split("{}")]
    pattern = parts[0]
    for before, after in zip(parts, parts[1:]):
        span = before.endswith("`") and after.startswith("`")
        pattern += ("([^`]*)" if span else r"((?:(?!\n\s*\n).)+?)") + after
    return re.compile(pattern, re.S)


def prose_problems(claims, program, document):
    """Each phrase of claims.CLAIMS must be in the document, and its check must hold for the texts its
    "{}" take, with a runner of command lines in fresh installs."""
    def run(line, setup="", answer=""):
        return fresh_run(program, setup, line, answer)
    with open(document, encoding="utf-8") as text:
        words = text.read()
    def claim_problems(claim):
        phrase, check = claim
        found = list(phrase_pattern(phrase).finditer(words))
        if not found:
            return ["%s no longer says %r: change its entry in CLAIMS with the claim" % (document, phrase)]
        problems = []
        for match in found:
            where = "%s:%d" % (document, words.count("\n", 0, match.start()) + 1)
            values = tuple(" ".join(value.split()) for value in match.groups())
            try:
                holds = check(values, run)
            except Exception as e:  # a check that cannot run holds nothing
                holds, values = False, values + ("%s: %s" % (type(e).__name__, e),)
            if not holds:
                problems.append("%s: %r does not hold for %r" % (where, phrase, values))
        return problems
    return [problem for problems in POOL.map(claim_problems, claims.CLAIMS) for problem in problems]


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
    # The claims' checks may look beside the program (the builds it comes with).
    os.environ["VRK"] = os.path.abspath(program)
    argv0 = sys.argv[2] if len(sys.argv) > 2 else program
    listing = json.loads(run(program, argv0, ["help", "-output", "json"]).decode("utf-8"))
    lines = [["help"]]
    verbs = {command["Verb"].lower() for command in listing.values()} | {"help"}
    # The listing holds every field of every command; each verb's help goes the help road.
    for verb in sorted(verbs - {"help"}):
        lines.append([verb, "-help"])
    failures = 0
    checked = 0
    claimed = []
    if len(sys.argv) > 4 and sys.argv[3] == "--examples":
        paths = sys.argv[4:]
        claims = None
        if "--claims" in paths:
            at = paths.index("--claims")
            documents = [(load_claims(path), document) for path, document in zip(paths[at + 1::3], paths[at + 2::3])]
            if paths[at::3] != ["--claims"] * len(documents) or len(paths[at:]) != 3 * len(documents):
                print("usage: --claims CLAIMS.py DOCUMENT, as often as there are documents")
                return 2
            paths = paths[:at]
            # The examples' comments, of every document, are checked by the COMMENTS of all the CLAIMS files.
            claims = type("Comments", (), {"COMMENTS": {line: entry for module, _ in documents
                                                        for line, entry in getattr(module, "COMMENTS", {}).items()}})
            # The documents' claims run in fresh installs of their own, beside the examples' one install.
            stages = concurrent.futures.ThreadPoolExecutor(3)
            claimed = [stages.submit(check, module, program, document) for module, document in documents
                       for check in (message_problems, row_problems, prose_problems, coverage_problems)]
        problems, commented = [], set()
        for path in example_files(paths):
            for words, expected, where, comment in examples(path, argv0):
                lines.append(words)
                data, code, errors = run_with_code(program, argv0, words, subprocess.PIPE)
                out = Output(data, errors, code)
                checked += 1
                if claims and code == 0 and ASKS.search(out):
                    out = fresh_run(program, "", " ".join(shlex.quote(word) for word in words), "y\n")
                    code, data = out.code, out.encode()
                if code != expected:
                    problems.append("%s: %s %s: exit code %d, not %d\n%s" % (where, argv0, " ".join(words), code,
                                                                            expected, data[:400]))
                if claims and comment:
                    problems += comment_problems(claims, program, argv0, words, where, comment, out, commented)
        if claims:
            for line in set(claims.COMMENTS) - commented:
                problems.append("COMMENTS holds %r, which no example has" % line)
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
    for stage in claimed:
        for line in stage.result():
            failures += 1
            print(line)
    print("checked %d outputs of %d commands" % (checked, len(listing)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
