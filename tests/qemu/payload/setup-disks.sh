#!/bin/sh
# /dev/disks as ESXi names it, over the guest's emulated drives. The disks are found by what the
# kernel reports of them (vendor and model), never by probe order. /tmp/peers/disks.env records
# which node is which for the tests.
set -e
mkdir -p /dev/disks /tmp/peers
env=/tmp/peers/disks.env
: > $env
for s in /sys/class/scsi_generic/sg*; do
  sg=/dev/$(basename $s)
  blk=/dev/$(ls $s/device/block)
  vendor=$(sed 's/ *$//' $s/device/vendor)
  model=$(sed 's/ *$//' $s/device/model)
  case "$vendor/$model" in
    ATA/TESTSATA-SSD) echo "SATA1_NODE=$blk" >> $env; echo "SATA1_SG=$sg" >> $env ;;
    ATA/OrvexBootloader*) echo "SATA2_NODE=$blk" >> $env; echo "SATA2_SG=$sg" >> $env ;;
    # The third disk's model is one of the product tables' (the host takes it from the generated
    # table); it gets no /dev/disks name, so the listings stay those of the first two.
    ATA/*) echo "SATA3_NODE=$blk" >> $env; echo "SATA3_SG=$sg" >> $env ;;
    QEMU/*) echo "SCSI_NODE=$blk" >> $env; echo "SCSI_SG=$sg" >> $env ;;
    *) echo "setup-disks: unexpected SCSI device $sg: $vendor/$model"; exit 1 ;;
  esac
done
. $env
[ -n "$SATA1_NODE" ] && [ -n "$SATA2_NODE" ] && [ -n "$SCSI_NODE" ]

# Two primary partitions on the first SATA disk (busybox fdisk re-reads the table on "w").
printf 'o\nn\np\n1\n\n+8M\nn\np\n2\n\n+8M\nw\n' | fdisk $SATA1_NODE >/dev/null 2>&1 || true
n=0; while [ ! -b ${SATA1_NODE}2 ] && [ $n -lt 50 ]; do sleep 0.1; n=$((n+1)); done
[ -b ${SATA1_NODE}1 ] && [ -b ${SATA1_NODE}2 ]

SATA1=t10.ATA_____TESTSATA-SSD___SATASERIAL01
SATA2='t10.ATA_____OrvexBootloader-QEMU2___*BOOTSERIAL02'
SCSI=t10.QEMU____QEMU_HARDDISK___SCSISERIAL01
cd /dev/disks
ln -s $SATA1_NODE "$SATA1"
ln -s ${SATA1_NODE}1 "$SATA1:1"
ln -s ${SATA1_NODE}2 "$SATA1:2"
ln -s ${SATA1_NODE}2 "$SATA1:10"
ln -s $SATA2_NODE "$SATA2"
ln -s $SCSI_NODE "$SCSI"
# Decoys: another name of the same disk, an NVMe namespace, and a dangling lower-case one.
ln -s $SATA1_NODE vml.01000000005341544153455249414c3031
ln -s /dev/nvme0n1 t10.NVMe____QEMU_NVMe_Ctrl___NVMESERIAL0001
ln -s /dev/nvme7n7 eui.nvme_dangling_0001
# The SCSI generic form whose last three characters name a real /sys/class/scsi_generic entry.
ln -s $SATA1_SG sg1
{ echo "SATA1_NAME=$SATA1"; echo "SATA2_NAME='$SATA2'"; echo "SCSI_NAME=$SCSI"; } >> $env
ls -l /dev/disks
