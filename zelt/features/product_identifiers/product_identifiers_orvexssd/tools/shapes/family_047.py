# Family 047: one SATA product line of the former parent: two form factors, seven
# capacities, the generic models and three OEM customers' variants, each plain and
# self-encrypting; 108 rows of one model number each, "ATA". Groups A and C tell the two
# variants apart by "TCGSupported" (the same model number); B and D by the model number.
# OEM customers of this family (group B, C, D): 1 -> 15, 2 -> 17, 3 -> 18.
begin(47, protocol="ATA")

OEMS = {"A": GENERIC, "B": OEM(15), "C": OEM(17), "D": OEM(18)}
mk1 = marketing(25, ORVEX)

CAPACITY_GB = {1: 64, 2: 128, 3: 256, 4: 384, 5: 512, 6: 768, 7: 1024}
FORM_FACTOR = {"2.5": "_2_5", "M.2": "M_2"}

# ConfigID: variant letter, group digit, one fixed letter, form-factor letter, "_", capacity.
VARIANT_LETTER = {"plain": "N", "sed": "E"}
GROUP_DIGIT = {"A": "1", "B": "3", "C": "5", "D": "7"}
FIXED_LETTER = "R"
FF_LETTER = {"2.5": "D", "M.2": "M"}
B_LETTER, C_LETTER = "J", "W"  # customers 1 and 2's letters after the base model number

# The 14 base part numbers (13 characters).
BASE = {(ff, cap): part("LLDDDLLDDDLLD") for ff in ("2.5", "M.2") for cap in range(1, 8)}

# The grid: for each base model, the row of each group and variant; None where group C has no
# row.
#               A plain, A sed, B plain, B sed, C plain, C sed, D plain, D sed
GRID = {
    ("2.5", 1): (19, 11, 45, 55, None, 70, 103, 86),
    ("2.5", 2): (5, 10, 34, 43, None, 60, 83, 105),
    ("2.5", 3): (26, 14, 54, 37, 68, 77, 108, 102),
    ("2.5", 4): (6, 8, 39, 35, 65, 76, 99, 104),
    ("2.5", 5): (24, 7, 41, 38, 66, 58, 100, 96),
    ("2.5", 6): (2, 25, 36, 32, 73, 80, 94, 93),
    ("2.5", 7): (13, 16, 40, 52, 79, 67, 84, 97),
    ("M.2", 1): (4, 23, 46, 31, None, 63, 82, 87),
    ("M.2", 2): (3, 21, 49, 50, None, 71, 98, 81),
    ("M.2", 3): (1, 28, 53, 42, 75, 69, 90, 88),
    ("M.2", 4): (17, 9, 51, 48, 78, 61, 89, 101),
    ("M.2", 5): (18, 12, 33, 47, 59, 62, 91, 85),
    ("M.2", 6): (20, 22, 30, 56, 72, 57, 92, 95),
    ("M.2", 7): (27, 15, 29, 44, 64, 74, 107, 106),
}
COLUMNS = [(g, v) for g in "ABCD" for v in ("plain", "sed")]


def base_model(ff, cap):
    return brand(ORVEX, BASE[(ff, cap)])


def sata_text(part_of, cap):
    """Group D: base model number, "SATA", the capacity in three digits (four for the
    largest) and "GB"."""
    return f"{part_of} SATA {CAPACITY_GB[cap]:03d}GB"


def test_of(group, variant, ff, cap, number):
    sed = variant == "sed"
    if group == "A":
        return tcg(base_model(ff, cap), sed)
    if group == "B":
        text = base_model(ff, cap) + B_LETTER
        return exact(text + " SED" if sed else text)
    if group == "C":
        return tcg(base_model(ff, cap) + C_LETTER, sed)
    # Group D; row 105 carries the capacity-3 part number with capacity 2's text.
    model_cap = 3 if number == 105 else cap
    text = sata_text(base_model(ff, model_cap), cap)
    return exact(text + " SED" if sed else text)


cells = {}
for (ff, cap), numbers in GRID.items():
    for (group, variant), number in zip(COLUMNS, numbers):
        if number is not None:
            assert number not in cells, number
            cells[number] = (group, variant, ff, cap)
assert sorted(cells) == list(range(1, 109))

for number in range(1, 109):
    group, variant, ff, cap = cells[number]
    assert {"A": range(1, 29), "B": range(29, 57), "C": range(57, 81), "D": range(81, 109)}[group].count(number)
    cfg = f"{VARIANT_LETTER[variant]}{GROUP_DIGIT[group]}{FIXED_LETTER}{FF_LETTER[ff]}_{CAPACITY_GB[cap]}"
    row(test_of(group, variant, ff, cap, number), pf=mk1, oem=OEMS[group], cfg=cfg, ff=FORM_FACTOR[ff],
        label=f"{group} {variant} {ff} capacity {cap}")
