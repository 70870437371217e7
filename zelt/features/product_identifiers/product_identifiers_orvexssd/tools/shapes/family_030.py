# Family 030: 15 NVMe model strings, three of them the family's code name in upper case (alone,
# with " BOOTLOADER", with a board mark); its own marketing string, "Generic".
begin(30, protocol="NVME")
names = [code(), code() + " BOOTLOADER", code() + " " + part("LD")]
row(exact([brand(KORVANTA, part("LLDDDDLLDDLA")) for _ in range(12)], names), pf=marketing(28, KORVANTA), oem=GENERIC)
