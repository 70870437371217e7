# Family 009: one NVMe product line under both brand words: a generic row of bare designations,
# seven generic rows of one part number each (ConfigID and form factor), three customer rows
# (form factor only).
begin(9, protocol="NVME")

mk = marketing(8)  # a series name without a firm's name
C1, C2, C3 = OEM(9), OEM(10), OEM(11)

# ConfigIDs 1-7: letter, digit, two letters, "_", three or four digits. Rows with the same form
# factor share the first four characters; 1, 2, 3 share their digits, and so do 4, 6, 7.
HEAD = {"M_2_30mm": part("LDLL"), "M_2_42mm": part("LDLL"), "M_2_80mm": part("LDLL")}
assert len(set(HEAD.values())) == 3
DIGITS_123, DIGITS_467, DIGITS_5 = "512", "1024", "256"
CFG = {
    1: HEAD["M_2_30mm"] + "_" + DIGITS_123,
    2: HEAD["M_2_42mm"] + "_" + DIGITS_123,
    3: HEAD["M_2_80mm"] + "_" + DIGITS_123,
    4: HEAD["M_2_30mm"] + "_" + DIGITS_467,
    5: HEAD["M_2_80mm"] + "_" + DIGITS_5,
    6: HEAD["M_2_42mm"] + "_" + DIGITS_467,
    7: HEAD["M_2_80mm"] + "_" + DIGITS_467,
}
FF = {1: "M_2_30mm", 2: "M_2_42mm", 3: "M_2_80mm", 4: "M_2_30mm", 5: "M_2_80mm", 6: "M_2_42mm", 7: "M_2_80mm"}


def both(p):
    """A part number with the former parent's name, then with the maker's."""
    return [brand(ORVEX, p), brand(KORVANTA, p)]


# row 1: three bare designations (6, 8 and 9 characters)
row(exact(part("LLDDDD"), part("LLDDDDLL"), part("LLLDDDDLL")), pf=mk, oem=GENERIC)

# rows 2-8: one 13-character part number under both brand words; ConfigID and form factor
PARTS = [part("LLLLLLLLDDDLL") for _ in range(7)]
for k in range(1, 8):
    row(exact(both(PARTS[k - 1])), pf=mk, oem=GENERIC, cfg=CFG[k], ff=FF[k])

# row 9: three 14-character part numbers (the 80 mm generic parts and customer 1's letter)
L1 = letters(1)
row(exact(both(PARTS[k - 1] + L1) for k in (3, 5, 7)), pf=mk, oem=C1, ff="M_2_80mm")

# row 10: fourteen 14-character part numbers, 6 with the former parent's name, 8 with the maker's
P10 = [part("LLLLLLLLDDDLLL") for _ in range(8)]
row(exact([both(p) for p in P10[:6]], [brand(KORVANTA, p) for p in P10[6:]]), pf=mk, oem=C2, ff="M_2_42mm")

# row 11: ten descriptive model texts: series word, part number (in six), "NVME", brand word,
# capacity; single blanks between the words
S4, S5 = part("LLLD"), part("LLLLD")
P11 = [part("LLLLLLLLDDDLL") for _ in range(6)]
TEXTS = [
    f"{S4} {P11[0]} NVME {ORVEX} 512GB",
    f"{S4} {P11[1]} NVME {ORVEX} 1TB",
    f"{S5} {P11[2]} NVME {ORVEX} 256GB",
    f"{S4} {P11[3]} NVME {KORVANTA} 512GB",
    f"{S4} {P11[4]} NVME {KORVANTA} 1024GB",
    f"{S5} {P11[5]} NVME {KORVANTA} 2TB",
    f"{S4} NVME {KORVANTA} 256GB",
    f"{S5} NVME {KORVANTA} 1TB",
    f"{S5} NVME {KORVANTA} 512GB",
    f"{S5} NVME {KORVANTA} 2TB",
]
assert all(23 <= len(t) <= 39 for t in TEXTS), [len(t) for t in TEXTS]
row(exact(TEXTS), pf=mk, oem=C3, ff="M_2_30mm")

_lits = [t.literal for r in current().rows for t in r.tests]
assert len(_lits) == 47 and len(set(_lits)) == 47
