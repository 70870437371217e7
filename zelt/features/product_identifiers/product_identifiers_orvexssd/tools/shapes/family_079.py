# Family 079: 14 E1.L part numbers ("Generic"); row 2 three of them with a two-letter suffix,
# made for the customer "Pendar".
begin(79, protocol="NVME")
mk = marketing(28, KORVANTA)
numbers = [part("LLDDDDLLDDDL") for _ in range(14)]
suffix = letters(2)
row(exact(numbers), pf=mk, oem=GENERIC, ff="E1_L_9_5mm")                                  # 1
row(exact(n + suffix for n in numbers[:3]), pf=mk, oem=OEM(22), ff="E1_L_9_5mm")          # 2: + suffix, Pendar
