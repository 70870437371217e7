# Family 077: seven x8 add-in cards under the maker's name ("Generic"); row 2 for one OEM: row
# 1's first with the OEM's letter appended, the same without the firm prefix, and two OEM part
# numbers (seven digits, ":" and the OEM's model string).
begin(77, protocol="NVME")
A = OEM(5)
mk = marketing(28, KORVANTA)
numbers = [part("LLDDDLLDDDLA") for _ in range(7)]
letter = customer(A.index)[0]
oem_parts = [digits(7) + ":" + part("LLDDDL") for _ in range(2)]
row(exact(brand(KORVANTA, n) for n in numbers), pf=mk, oem=GENERIC, ff="x8_AIC")                          # 1
row(exact(brand(KORVANTA, numbers[0] + letter), numbers[0] + letter, oem_parts), pf=mk, oem=A, ff="x8_AIC")  # 2
