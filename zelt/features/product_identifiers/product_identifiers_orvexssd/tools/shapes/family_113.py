# Family 113: four NVMe rows; only row 1 writes "M_2". Row 1 holds the family's code name run
# together (with " ZOVI", " ZOVI BOOTLOADER") and split by a blank (alone, with " BOOTLOADER");
# row 2 holds three model codes with and without "ORVEX ".
begin(113, protocol="NVME")

mk = marketing(25, ORVEX)
A, B, C = OEM(20), OEM(21), OEM(0)
WHOLE = code()             # "DETHGRSAXHA"
SPLIT = code_split(113, 97)  # "DETHGR SAXHA"


def mcode():
    return part("DLLDDDLLDDLDL")


# row 1: six model codes and the four code-name forms
row(exact(brand(ORVEX, mcode()) for _ in range(6)),
    exact(brand(ORVEX, WHOLE + " ZOVI"), brand(ORVEX, WHOLE + " ZOVI BOOTLOADER"),
          brand(ORVEX, SPLIT), brand(ORVEX, SPLIT + " BOOTLOADER")),
    pf=mk, oem=GENERIC, ff="M_2")
# row 2: three codes with the brand word, then the same three without it
row2 = [mcode() for _ in range(3)]
row(exact(brand(ORVEX, c) for c in row2), exact(row2), pf=mk, oem=A)
# rows 3 and 4
row(exact(brand(ORVEX, mcode()) for _ in range(4)), pf=mk, oem=B)
row(exact(brand(ORVEX, mcode()) for _ in range(5)), pf=mk, oem=C)
