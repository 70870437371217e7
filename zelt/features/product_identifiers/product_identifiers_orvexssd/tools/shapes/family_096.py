# Family 096: ATA drives recognised by model prefixes ("ORVEX " and 13 characters); row 2
# recognises a two-letter firmware prefix whatever the model, and writes no OEM.
begin(96, protocol="ATA")

mk1, mk2 = marketing(25, ORVEX), marketing(23, ORVEX)


def model_prefix():
    return brand(ORVEX, part("LLDDDLLDDDLAD"))


# Two letters that begin no common firmware revision scheme (and no emulated drive's "7.2.22"
# or "2.5+").
FIRMWARE = "JQ"
R1, R3 = [model_prefix(), model_prefix()], [model_prefix(), model_prefix()]

row(prefix(R1), pf=mk1, oem=GENERIC)          # 1: two model prefixes
row(firmware_prefix(FIRMWARE), pf=mk1)        # 2: the firmware prefix, OEM kept
row(prefix(R3), pf=mk2, oem=GENERIC)          # 3: two model prefixes
