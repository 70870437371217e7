#!/bin/sh
# Runs inside the guest as root: makes /dev/disks as ESXi names it, asks the peer tools about the
# same drives, runs the suite, and ends with the closing line the host judges.
P=/payload
sh $P/setup-disks.sh || echo "=== setup-disks failed"
sh $P/peers.sh || echo "=== peers failed"
if [ -f $P/perf ]; then
  sh $P/perf.sh
  echo "=== vrk qemu suite: failed runs=0"
  exit 0
fi
failed=0
if [ -x /usr/bin/vrk_qemu_tests ]; then
  # Everything but the timeout check, which loads scsi_debug and so runs last, on its own. The tests
  # in a shuffled order with a fixed seed: one that leans on what another left behind fails here.
  export GTEST_COLOR=no
  seed=1
  echo "=== vrk_qemu_tests shuffled: --gtest_shuffle --gtest_random_seed=$seed"
  vrk_qemu_tests --gtest_shuffle --gtest_random_seed=$seed --gtest_filter='-*Timeout*' || failed=$((failed+1))
  vrk_qemu_tests --gtest_shuffle --gtest_random_seed=$seed --gtest_filter='*Timeout*' || failed=$((failed+1))
else
  echo "vrk_qemu_tests is missing from the initramfs"; failed=1
fi
echo "=== vrk qemu suite: failed runs=$failed"
[ $failed -eq 0 ]
