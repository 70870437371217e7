#!/bin/sh
# exports.sh LIBRARY: fails when the library exports a defined symbol other than the drive
# library's own entries (the adapter, its factory, the free getDevice and the C entry), or when one
# of its relocations names the adapter: vrk exports the adapter's scan and deleting destructor too,
# and the library's vtable and calls must reach its own definitions, never the program's.
set -e
# Each check reads a pipe whose failure set -e does not see: a missing tool would pass them all.
for tool in nm readelf; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
symbols=$(nm -D --defined-only -C "$1" | cut -d' ' -f3-)
unexpected=$(printf '%s\n' "$symbols" | grep -v \
  -e '^plugin::cli::DeviceManagerAdapter::' \
  -e '^plugin::cli::createDeviceManager()$' \
  -e '^plugin::cli::getDevice(' \
  -e '^vrk_create_device_manager$' \
  -e '^vtable for plugin::cli::DeviceManagerAdapter$' \
  -e '^typeinfo for plugin::cli::DeviceManagerAdapter$' \
  -e '^typeinfo name for plugin::cli::DeviceManagerAdapter$' \
  -e '^_init$' -e '^_fini$' -e '^_edata$' -e '^_end$' -e '^__bss_start$' || true)
printf '%s\n' "$symbols"
if [ -n "$unexpected" ]; then
  echo "unexpected exports:"
  printf '%s\n' "$unexpected"
  exit 1
fi
by_name=$(readelf -rW "$1" | grep DeviceManagerAdapter || true)
if [ -n "$by_name" ]; then
  echo "relocations that name the adapter:"
  printf '%s\n' "$by_name"
  exit 1
fi
