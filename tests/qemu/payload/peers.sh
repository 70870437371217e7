#!/bin/sh
# The peer tools' answers about the same drives in the same boot, one file each in /tmp/peers.
. /tmp/peers/disks.env
o=/tmp/peers
nvme id-ctrl /dev/nvme0 -o json > $o/nvme_id_ctrl.json 2> $o/nvme_id_ctrl.err
nvme id-ctrl /dev/nvme0 -o binary > $o/nvme_id_ctrl.bin 2>> $o/nvme_id_ctrl.err
nvme list-ns /dev/nvme0 > $o/nvme_list_ns.txt 2>&1
nvme list-ns /dev/nvme0 --all > $o/nvme_list_ns_all.txt 2>&1
for ns in 1 2 5; do nvme id-ns /dev/nvme0 -n $ns -o json > $o/nvme_id_ns$ns.json 2> $o/nvme_id_ns$ns.err; done
nvme error-log /dev/nvme0 -o binary > $o/nvme_error_log.bin 2> $o/nvme_error_log.err
nvme fw-log /dev/nvme0 -o binary > $o/nvme_fw_log.bin 2> $o/nvme_fw_log.err
nvme smart-log /dev/nvme0 -o json > $o/nvme_smart_log.json 2> $o/nvme_smart_log.err
# The Commands Supported and Effects log; without a command set named, nvme-cli lists nothing here.
nvme effects-log /dev/nvme0 --csi=0 -o json > $o/nvme_effects_log.json 2> $o/nvme_effects_log.err
# The maker's Marketing Description log and the UUID List: what the controller answers, failures included.
nvme get-log /dev/nvme0 --log-id=0xdd --log-len=512 > $o/nvme_get_log_dd.txt 2>&1
echo "rc=$?" >> $o/nvme_get_log_dd.txt
nvme id-uuid /dev/nvme0 > $o/nvme_id_uuid.txt 2>&1
echo "rc=$?" >> $o/nvme_id_uuid.txt
# An Identify with a CNS value the controller refuses (CNS 0xFF): the status the peer reports.
nvme admin-passthru /dev/nvme0 --opcode=0x06 --cdw10=0xff --data-len=4096 -r > $o/nvme_bad_cns.txt 2>&1
echo "rc=$?" >> $o/nvme_bad_cns.txt
for d in SATA1 SATA2 SCSI; do
  eval node=\$${d}_NODE; eval sg=\$${d}_SG
  smartctl -i -g wcache -j $node > $o/smartctl_$d.json 2>&1
  sg_inq --raw $sg > $o/sg_inq_$d.bin 2> $o/sg_inq_$d.err
  sg_vpd --page=sn --raw $sg > $o/sg_vpd80_$d.bin 2> $o/sg_vpd80_$d.err
  sg_requests --raw --maxlen=255 $sg > $o/sg_requests_$d.bin 2> $o/sg_requests_$d.err
done
sg_modes --page=0x0a --raw $SATA1_SG > $o/sg_modes_control_SATA1.bin 2> $o/sg_modes_control_SATA1.err

# IDENTIFY DEVICE, PIO data-in, 512 bytes: as ATA PASS-THROUGH (16) without CK_COND (the data), and
# in the kit's own form, ATA PASS-THROUGH (12) with CK_COND (how the translator answers it).
for d in SATA1 SATA2; do
  eval sg=\$${d}_SG
  sg_raw -r 512 -o $o/sat_identify_$d.bin $sg 85 08 0e 00 00 00 01 00 00 00 00 00 00 40 ec 00 > $o/sat_identify_$d.txt 2>&1
  sg_raw -r 512 $sg a1 08 2e 00 01 00 00 00 40 ec 00 00 > $o/sat_identify_ckcond_$d.txt 2>&1
done
# Each answer, failures included, is in its file; the tests judge them.
exit 0
