# Family 038: five rows of two model numbers each (the interface form of 30 characters and a
# second part number one letter apart), OEM customer 3 in every row, a five-digit ConfigID,
# LSI, "ATA".
# OEM customers of this family's block (shared with 032 to 040): 3 -> 16, the OEM whose
# drives the identifier parses by its exception.
begin(38, protocol="ATA")

C3 = OEM(16)
mk5 = marketing(25, ORVEX)


def one_letter_apart(p):
    """p with its last letter replaced by another letter."""
    i = max(k for k, ch in enumerate(p) if ch.isalpha())
    other = "Z" if p[i] != "Z" else "Y"
    return p[:i] + other + p[i + 1:]


for capacity in ("120GB", "240GB", "480GB", "800GB", "960GB"):
    p = part("LLDDDDLLDDLLD")
    row(exact(brand(ORVEX, p) + " SATA " + capacity, brand(ORVEX, one_letter_apart(p))),
        pf=mk5, oem=C3, cfg=digits(5), lsi=True)                  # interface form (30), second part number
