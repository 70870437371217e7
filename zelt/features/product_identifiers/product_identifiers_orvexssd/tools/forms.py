"""Form helpers for the product model table shape files.

A shape file (shapes/family_NNN.py) describes one family's table with these helpers, one
`row(...)` line per table row, and the generator (make_model_tables.py) turns it into
model_tables/FamilyNNN.cpp.

Every value that is not one of the system's own texts is an invented placeholder in the form
the catalogue fixes (lengths, character classes, counts, sharing). Invented values are drawn
from a generator seeded with the family number, so regenerating one family changes nothing
in any other, and a re-run gives the same text.
"""

import random
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
STRINGS_HEADER = HERE.parent / "ProductStrings.h"

# The system's own texts.
ORVEX = "ORVEX"        # the former parent's brand word, upper-cased in model numbers
KORVANTA = "KORVANTA"  # the maker's brand word
KSSD = "Korvanta SSD"  # the generic marketing string
PROTOCOLS = ("ATA", "NVME", "NVMe", "SCSI", "SXP", "UART")


def _read_strings_header():
    text = STRINGS_HEADER.read_text()

    def array(name):
        m = re.search(r"\b" + name + r"\s*=\s*\{(.*?)\};", text, re.S)
        if not m:
            raise SystemExit(f"{STRINGS_HEADER}: no array {name}")
        return re.findall(r'"([^"]*)"', m.group(1))

    ff = re.findall(r'inline constexpr std::string_view (\w+) = "([^"]*)";', text)
    return array("familyCodeName"), array("oemCustomer"), {n: v for n, v in ff}


CODE_NAMES, OEM_NAMES, _WORDS = _read_strings_header()
FORM_FACTORS = {n for n, v in _WORDS.items() if n == v and n not in PROTOCOLS and n != "Generic"}
assert len(CODE_NAMES) == 123 and len(OEM_NAMES) == 24


class Oem:
    """An OEM column value: "Generic" or customer k of the product strings."""

    def __init__(self, index):
        self.index = index  # None for "Generic"

    def text(self):
        return "Generic" if self.index is None else OEM_NAMES[self.index]

    def cpp(self):
        return "ps::Generic" if self.index is None else f"ps::oemCustomer[{self.index}]"

    def __eq__(self, other):
        return isinstance(other, Oem) and other.index == self.index

    def __hash__(self):
        return hash(("oem", self.index))


GENERIC = Oem(None)


def OEM(k):
    """Customer k (0 to 23) of the product strings."""
    if not 0 <= k < 24:
        raise ValueError(f"no OEM customer {k}")
    return Oem(k)


def customer(k):
    """Customer k's name upper-cased, as literals embed it."""
    return OEM_NAMES[k].upper()


class SharedLiteral(str):
    """A literal that two families test; emitted as a reference to SharedLiterals.h."""

    def __new__(cls, name, value):
        s = str.__new__(cls, value)
        s.name = name
        return s


# ---- the family being described ---------------------------------------------------------

_state = {"family": None, "rng": None}


def _rng():
    return _state["rng"]


class Test:
    def __init__(self, kind, subject, literal, pattern="", tcg=False):
        if not isinstance(literal, str) or literal == "":
            raise ValueError(f"empty or non-text literal {literal!r}")
        if kind != "Prefix" and literal != literal.upper():
            raise ValueError(f"exact literal not upper case: {literal!r}")
        self.kind, self.subject, self.literal, self.pattern, self.tcg = kind, subject, literal, pattern, tcg


class Row:
    def __init__(self, tests, pf, oem, cfg, lsi, mcd, protocol, ff, label):
        self.tests, self.pf, self.oem, self.cfg = tests, pf, oem, cfg
        self.lsi, self.mcd, self.protocol, self.ff, self.label = lsi, mcd, protocol, ff, label


class FamilyShape:
    def __init__(self, number, protocol=None):
        self.number = number
        self.protocol = protocol
        self.rows = []


def begin(number, protocol=None):
    """Start describing family `number`; `protocol` is the default protocol word of its rows."""
    _state["family"] = FamilyShape(number, protocol)
    _state["rng"] = random.Random(number * 1000003)
    return _state["family"]


def current():
    return _state["family"]


def _flatten(items):
    for item in items:
        if isinstance(item, (list, tuple)) or (hasattr(item, "__iter__") and not isinstance(item, (str, Test))):
            yield from _flatten(item)
        else:
            yield item


def exact(*literals):
    """Exact model tests, in the order given."""
    return [Test("Exact", "Model", lit) for lit in _flatten(literals)]


def prefix(*literals, subject="Model"):
    """Prefix tests (ASCII case ignored) on the model, serial or firmware text."""
    if subject not in ("Model", "Serial", "Firmware"):
        raise ValueError(subject)
    return [Test("Prefix", subject, lit) for lit in _flatten(literals)]


def serial_prefix(*literals):
    return prefix(*literals, subject="Serial")


def firmware_prefix(*literals):
    return prefix(*literals, subject="Firmware")


def pattern(literals, regex):
    """Exact model tests each paired with the serial pattern `regex`."""
    if isinstance(literals, str):
        literals = [literals]
    return [Test("ExactAndPattern", "Model", lit, pattern=regex) for lit in _flatten(literals)]


def tcg(literals, flag):
    """Exact model tests each paired with the "TCGSupported" flag value `flag`."""
    if isinstance(literals, str):
        literals = [literals]
    return [Test("ExactAndTcg", "Model", lit, tcg=bool(flag)) for lit in _flatten(literals)]


def row(*tests, pf, oem=None, cfg=None, lsi=False, mcd=False, protocol=None, ff=None, label=None):
    """One table row: its tests in order (OR), then its values.

    pf: the marketing string ("ProductFamily"); oem: GENERIC, OEM(k) or None (not written);
    cfg: the ConfigID literal or None; lsi / mcd: write "LSI" / "MultiComponentDevice" true;
    protocol: the protocol word (default: the family's); ff: a form-factor word or None.
    """
    fam = current()
    flat = list(_flatten(tests))
    if not flat or not all(isinstance(t, Test) for t in flat):
        raise ValueError(f"family {fam.number:03d} row {len(fam.rows) + 1}: no tests or a non-test")
    protocol = protocol or fam.protocol
    if protocol not in PROTOCOLS:
        raise ValueError(f"family {fam.number:03d}: protocol {protocol!r}")
    if ff is not None and ff not in FORM_FACTORS:
        raise ValueError(f"family {fam.number:03d}: form factor {ff!r}")
    if oem is not None and not isinstance(oem, Oem):
        raise ValueError(f"family {fam.number:03d}: OEM must be GENERIC, OEM(k) or None")
    if not pf:
        raise ValueError(f"family {fam.number:03d}: empty marketing string")
    fam.rows.append(Row(flat, pf, oem, cfg, lsi, mcd, protocol, ff, label))
    return fam.rows[-1]


# ---- invented literals ----------------------------------------------------------------

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
DIGITS = "0123456789"
_CLASSES = {
    "L": LETTERS,              # a capital letter
    "D": DIGITS,               # a digit
    "A": LETTERS + DIGITS,     # a capital or a digit
    "H": "0123456789ABCDEF",   # a hex digit
    "l": LETTERS.lower(),      # a small letter
}


def part(pattern):
    """An invented part number: L capital, D digit, A capital or digit, H hex digit, l small
    letter; any other character stands for itself."""
    r = _rng()
    return "".join(r.choice(_CLASSES[c]) if c in _CLASSES else c for c in pattern)


def letters(n):
    return part("L" * n)


def digits(n, leading_zero=True):
    s = part("D" * n)
    if not leading_zero and n > 0 and s[0] == "0":
        s = _rng().choice(DIGITS[1:]) + s[1:]
    return s


_ONS = ["B", "D", "F", "G", "K", "L", "M", "N", "P", "R", "S", "T", "V", "Z", "BR", "DR", "GR", "KR", "TR", "ST"]
_VOWELS = ["A", "E", "I", "O", "U", "AI", "EI", "OU"]


def word(n):
    """An invented pronounceable capital word of n letters."""
    r = _rng()
    out = ""
    while len(out) < n:
        out += r.choice(_ONS) + r.choice(_VOWELS)
    return out[:n]


def title(w):
    return w[:1].upper() + w[1:].lower()


def marketing(length, brand=None):
    """An invented marketing string of exactly `length` characters, e.g. "Orvex Tamli Pro
    Series": the brand word ("Orvex" / "Korvanta", or none) and invented title-case words."""
    head = {None: "", ORVEX: "Orvex ", KORVANTA: "Korvanta "}[brand]
    rest = length - len(head)
    if rest < 3:
        raise ValueError("marketing string too short for its brand")
    words = []
    while rest > 0:
        n = min(rest, _rng().randint(4, 8))
        if rest - n in (1, 2):  # leave room for a blank and a word of three letters
            n = rest
        words.append(title(word(n)))
        rest -= n + 1
    s = head + " ".join(words)
    return s[:length] if len(s) > length else s


def brand(word_, text):
    """A brand word (ORVEX or KORVANTA), a blank and the text."""
    if word_ not in (ORVEX, KORVANTA):
        raise ValueError(word_)
    return f"{word_} {text}"


def blanks(n):
    return " " * n


def gb(n):
    return f"{n}GB"


def tb(x):
    return f"{x}TB"


def code(number=None):
    """A family's code name upper-cased (default: the family being described)."""
    n = number if number is not None else current().number
    return CODE_NAMES[n - 1].upper()


def code_name(number=None):
    n = number if number is not None else current().number
    return CODE_NAMES[n - 1]


def code_split(number, head):
    """A code name upper-cased and split by one blank after its first part, the code name of
    family `head` (family 113's literals write it both run together and split)."""
    whole, first = code(number), code(head)
    if not whole.startswith(first) or whole == first:
        raise ValueError(f"code({number}) does not begin with code({head})")
    return first + " " + whole[len(first):]


def without_last_word(s):
    return s.rsplit(" ", 1)[0]


def truncate(s, n):
    return s[:n]
