# Gives an ELF file that has a run path (RUNPATH or RPATH) a new one, in place:
#   cmake -DFILE=<file> -DRUN_PATH=<run path> -P scripts/set-run-path.cmake
# scripts/run.sh points root's copies at the private install with it. The entry is rewritten where
# it lies in the file, so the new run path may be no longer than the old; CMake fails otherwise.
if(NOT DEFINED FILE OR NOT DEFINED RUN_PATH)
  message(FATAL_ERROR "usage: cmake -DFILE=<file> -DRUN_PATH=<run path> -P set-run-path.cmake")
endif()
file(RPATH_SET FILE "${FILE}" NEW_RPATH "${RUN_PATH}")
