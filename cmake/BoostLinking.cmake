# Which Boost a target links: Boost's static archives for a program that sets the target property
# VRK_STATIC_BOOST to ON (vrk: the dynamic loader then maps and relocates no Boost library at each
# start), Boost's shared libraries for everything else.
#
# Debian's static archives hold position-independent executables' code, not shared objects' code:
# a shared library that takes them fails to link on PC-relative relocations against symbols that
# could be preempted. So shared libraries (the stand-ins, test libraries, plug-ins) keep Boost's
# shared libraries, and only programs can take the archives.
#
# The libraries of the tree link a component through vrk_boost_<component>, which picks the
# archive or the shared library by the property of the program or library being linked, so one
# library serves both. A program with the property must not also link a Boost::<component> of its
# own, or it would carry both builds.
#
# Boost.Log names its namespace after its build (v2s_mt_posix in the archive, v2_mt_posix in the
# shared library), so a unit that includes its headers is compiled once for each build:
# vrk_boost_log_units below.

set(VRK_BOOST_COMPONENTS log log_setup thread filesystem regex date_time system)
# The archives' own dependencies (the shared libraries record theirs): Boost's static variants.
set(VRK_BOOST_ARCHIVE_DEPENDENCIES_log atomic chrono filesystem regex thread)
set(VRK_BOOST_ARCHIVE_DEPENDENCIES_log_setup atomic chrono filesystem log regex thread)
set(VRK_BOOST_ARCHIVE_DEPENDENCIES_filesystem atomic)

get_target_property(vrk_boost_library Boost::log IMPORTED_LOCATION_RELEASE)
if(NOT vrk_boost_library)
  get_target_property(vrk_boost_library Boost::log IMPORTED_LOCATION)
endif()
get_filename_component(VRK_BOOST_LIBRARY_DIR "${vrk_boost_library}" DIRECTORY)

foreach(component IN LISTS VRK_BOOST_COMPONENTS ITEMS atomic chrono)
  set(archive "${VRK_BOOST_LIBRARY_DIR}/libboost_${component}.a")
  if(NOT EXISTS "${archive}")
    message(FATAL_ERROR "Boost's static archive ${archive} is missing (Debian's libboost-*-dev packages ship it)")
  endif()
  add_library(vrk_boost_${component}_archive STATIC IMPORTED)
  set_target_properties(vrk_boost_${component}_archive PROPERTIES IMPORTED_LOCATION "${archive}")
  set(dependencies "")
  foreach(dependency IN LISTS VRK_BOOST_ARCHIVE_DEPENDENCIES_${component})
    list(APPEND dependencies vrk_boost_${dependency}_archive)
  endforeach()
  target_link_libraries(vrk_boost_${component}_archive INTERFACE ${dependencies} Boost::headers Threads::Threads)
endforeach()
target_link_libraries(vrk_boost_log_archive INTERFACE rt)
target_link_libraries(vrk_boost_log_setup_archive INTERFACE rt)

foreach(component IN LISTS VRK_BOOST_COMPONENTS)
  add_library(vrk_boost_${component} INTERFACE)
  target_link_libraries(vrk_boost_${component} INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:VRK_STATIC_BOOST>>,vrk_boost_${component}_archive,Boost::${component}>)
endforeach()

# Compiles the sources into two static libraries, <name>_shared_boost for Boost.Log's shared build
# and <name>_static_boost for its archive, and makes the interface library <name> pick the one of
# the Boost that the program or library being linked takes. The sources include Boost.Log's
# headers; the libraries link the given libraries publicly.
function(vrk_boost_log_units name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  foreach(build IN ITEMS shared static)
    add_library(${name}_${build}_boost STATIC ${arg_SOURCES})
    target_include_directories(${name}_${build}_boost PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}_${build}_boost PUBLIC ${arg_LIBRARIES})
  endforeach()
  set_target_properties(${name}_static_boost PROPERTIES VRK_STATIC_BOOST ON)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:VRK_STATIC_BOOST>>,${name}_static_boost,${name}_shared_boost>)
endfunction()
