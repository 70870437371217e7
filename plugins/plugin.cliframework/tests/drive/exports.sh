#!/bin/sh
# exports.sh LIBRARY: fails when the library exports a defined symbol other than the drive
# library's own entries (the adapter, its factory, the free getDevice and the C entry).
set -e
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
