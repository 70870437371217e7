# Family 080: one ATA product in four groups of rows (bare model numbers; two OEM customers'
# one-letter suffixes; a third customer's form-factor-and-capacity form). Every test pairs an
# exact model number with a serial pattern: the fourth serial character ([ST] / [STU]) and, for
# five model codes per group, the sixteenth ([A-F] / [G-L]) select the row and its ConfigID.
# Ten model codes are family 005's base part numbers: their bare and "Q" literals are shared.
begin(80, protocol="ATA")

PLAIN = ("..T[ST]...........*", "..T[STU]...........*")
AF = ("..T[ST]...........[A-F].*", "..T[STU]...........[A-F].*")
GL = ("..T[ST]...........[G-L].*", "..T[STU]...........[G-L].*")

mk = marketing(25, ORVEX)
OEM_2, OEM_3, OEM_4 = OEM(14), OEM(17), OEM(20)  # the customers of rows 19-34, 35-50, 51-68
SUFFIX_2 = shared.SUFFIX_005_080                  # "Q": family 005's customer-2 letter
SUFFIX_3 = "W"
BASE = shared.BASE_PART_005


def invented(capacity):
    # Same layout as 005's base part numbers (capacity digits at 5-8), other letters.
    return part("LLLL") + capacity + part("LLDLD")


# Model codes: plain variants 1-8 (7 and 8 only in groups 1 and 4) and five class codes, each
# in an [A-F] and a [G-L] row.
PLAIN_CODES = [BASE[k] for k in range(1, 7)] + [invented("0360"), invented("0720")]
CLASS_CODES = [BASE[k] for k in range(7, 11)] + [invented("0480")]
assert not any(c.startswith(("MXKA", "MXKB")) for c in PLAIN_CODES[6:] + CLASS_CODES[4:])

# ConfigIDs: one per drive variant, the same in every group; plain variant 8 has a value of
# its own in group 1 and another in group 4 (19 values in all).
_cfgs = [digits(5) for _ in range(19)]
assert len(set(_cfgs)) == 19
CFG_PLAIN = _cfgs[0:8]
CFG_PLAIN_8_GROUP_4 = _cfgs[8]
CFG_AF, CFG_GL = _cfgs[9:14], _cfgs[14:19]


def capacity_gb(code):
    return f"{int(code[4:8])}GB"


def bare(code):
    k = next((k for k, b in BASE.items() if b == code), None)
    lit = SHARED[f"f005_080_plain_{k:02d}"] if k else brand(ORVEX, code)
    assert lit == brand(ORVEX, code)
    return lit


def suffix_2(code):
    k = next((k for k, b in BASE.items() if b == code), None)
    lit = SHARED[f"f005_080_suffix_{k:02d}"] if k else brand(ORVEX, code + SUFFIX_2)
    assert lit == brand(ORVEX, code + SUFFIX_2)
    return lit


def suffix_3(code):
    return brand(ORVEX, code + SUFFIX_3)


# Group 4's form-factor phrase per model code; the 1920 GB drive takes the short "2.5 7MM", so
# the longest literal, with " SED", is 38 characters.
PHRASE = dict(zip(PLAIN_CODES + CLASS_CODES,
                  ["M.2 2280", "M.2 2242", "MSATA", "2.5 7MM", "M.2 2280", "M.2 2242", "MSATA", "M.2 2280",
                   "2.5 7MM", "M.2 2242", "MSATA", "2.5 7MM", "M.2 2280"]))


def form_factor(code):
    return f"{brand(ORVEX, code)} {PHRASE[code]} {capacity_gb(code)}"


def two(lit, form):
    """(L, [ST]), (L, [STU])."""
    return pattern(lit, form[0]), pattern(lit, form[1])


def three(lit, form):
    """(L, [ST]), (L + " SED", [STU]), (L, [STU])."""
    return pattern(lit, form[0]), pattern(lit + " SED", form[1]), pattern(lit, form[1])


def group(alternatives, literal, plain_count, oem, cfg_8=None):
    for i, c in enumerate(PLAIN_CODES[:plain_count]):  # plain form
        cfg = cfg_8 if (i == 7 and cfg_8) else CFG_PLAIN[i]
        row(alternatives(literal(c), PLAIN), pf=mk, oem=oem, cfg=cfg, lsi=True)
    for j, c in enumerate(CLASS_CODES):                # class forms, [A-F] row then [G-L] row
        row(alternatives(literal(c), AF), pf=mk, oem=oem, cfg=CFG_AF[j], lsi=True)
        row(alternatives(literal(c), GL), pf=mk, oem=oem, cfg=CFG_GL[j], lsi=True)


group(two, bare, 8, None)                                        # rows 1-18: bare, OEM kept
group(three, suffix_2, 6, OEM_2)                                 # rows 19-34: suffix "Q", " SED"
group(two, suffix_3, 6, OEM_3)                                   # rows 35-50: suffix "W"
group(three, form_factor, 8, OEM_4, cfg_8=CFG_PLAIN_8_GROUP_4)   # rows 51-68: form factor, " SED"
