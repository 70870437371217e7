# Family 108: four NVMe rows. Row 1's twelve "ORVEX " literals ("Generic"); rows 2, 3 and 4 add
# their own letter to three, ten and two of them (customers A, B, C, the same as family 105's);
# row 4 also holds the 32-character "code NVME capacity GB" forms with "ORVEX " in front or in
# the middle.
begin(108, protocol="NVME")

mk = marketing(25, ORVEX)
A, B, C = OEM(10), OEM(11), OEM(12)
codes = [part("SLDDDLLDDDLDL") for _ in range(12)]  # 13 characters
plain = [brand(ORVEX, c) for c in codes]
LETTER_A, LETTER_B, LETTER_C = "E", "M", "X"
c11, c12 = codes[10], codes[11]
cap11, cap12 = "15360", "30720"

# row 1: the twelve plain literals
row(exact(plain), pf=mk, oem=GENERIC)
# row 2: three of them with letter A
row(exact(p + LETTER_A for p in plain[0:3]), pf=mk, oem=A)
# row 3: ten of them with letter B
row(exact(p + LETTER_B for p in plain[2:12]), pf=mk, oem=B)
# row 4: the two long forms with "ORVEX " in front, the two with it in the middle, then two
# plain literals with letter C
row(exact(brand(ORVEX, f"{c11} NVME {gb(cap11)}"), brand(ORVEX, f"{c12} NVME {gb(cap12)}"),
          f"{c11} NVME {brand(ORVEX, gb(cap11))}", f"{c12} NVME {brand(ORVEX, gb(cap12))}",
          plain[10] + LETTER_C, plain[11] + LETTER_C), pf=mk, oem=C)
