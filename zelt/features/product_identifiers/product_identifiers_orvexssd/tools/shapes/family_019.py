# Family 019: ten NVMe M.2 rows of one model number each; the ConfigID is a four-character
# prefix, "_" and the capacity in GB (a TB capacity times 1024).
begin(19, protocol="NVME")

mk = marketing(25, ORVEX)
C1 = OEM(0)  # OEM customer 1 of the table of families 019 to 023 (also written by 023)

# Prefixes 1 and 2: letter, digit, two letters; they differ only in the digit.
PREFIX1 = part("LDLL")
PREFIX2 = PREFIX1[0] + str((int(PREFIX1[1]) + 5) % 10) + PREFIX1[2:]
CUSTOMER_LETTER = letters(1)


def form_a(capacity):
    """A 13-character part number carrying its capacity in four characters ("512G", "2T00")."""
    return brand(ORVEX, part("LLLL") + capacity + part("LDLLD"))


# capacity in the part number -> gigabytes in the ConfigID
GB = {"128G": 128, "256G": 256, "512G": 512, "1T00": 1 * 1024, "2T00": 2 * 1024, "4T00": 4 * 1024}
generic = {c: form_a(c) for c in GB}
for c in GB:  # rows 1-6: form A, prefix 1
    row(exact(generic[c]), pf=mk, oem=GENERIC, cfg=f"{PREFIX1}_{GB[c]}", ff="M_2")
for c in ["256G", "512G", "1T00", "2T00"]:  # rows 7-10: form A1 (the generic part and a letter), prefix 2
    row(exact(generic[c] + CUSTOMER_LETTER), pf=mk, oem=C1, cfg=f"{PREFIX2}_{GB[c]}", ff="M_2")

assert [r.cfg.split("_")[1] for r in current().rows] == ["128", "256", "512", "1024", "2048", "4096",
                                                         "256", "512", "1024", "2048"]
