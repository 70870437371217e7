# Family 022: six ATA rows of one model number each; the ConfigID prefixes begin with a lower-case
# letter and are written as they stand; "_2_5" (never "_2_5in") and "M_2".
begin(22, protocol="ATA")

mk = marketing(25, ORVEX)

# Prefixes 3 and 4: lower-case letter, digit, two capitals; they differ in the last character.
PREFIX3 = part("lDLL")
PREFIX4 = PREFIX3[:3] + ("A" if PREFIX3[3] != "A" else "B")


def form_a(gb):
    return brand(ORVEX, part("LLL") + f"{gb:03d}" + part("LDLDLLD"))


for gb in (64, 128, 256):  # rows 1-3: 2.5-inch
    row(exact(form_a(gb)), pf=mk, oem=GENERIC, cfg=f"{PREFIX3}_{gb}", ff="_2_5")
for gb in (128, 256, 512):  # rows 4-6: M.2
    row(exact(form_a(gb)), pf=mk, oem=GENERIC, cfg=f"{PREFIX4}_{gb}", ff="M_2")

assert all(len(t.literal) == 19 for r in current().rows for t in r.tests)
