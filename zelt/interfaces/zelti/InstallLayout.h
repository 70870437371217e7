#pragma once

// The two install layouts differ only in these paths. They are constant-initialised
// pointers, so units may read them during static initialisation in any order.
// VRK_INSTALL_LAYOUT is set by the build (1 or 2).

#ifndef VRK_INSTALL_LAYOUT
#define VRK_INSTALL_LAYOUT 1
#endif

namespace cli::layout {

#if VRK_INSTALL_LAYOUT == 1
inline constexpr const char* installDirectory = "/opt/korvanta/vrk/";
inline constexpr const char* featuresLibraryFileName = "Korvanta.SSDFeatures.so.2.0.0";
inline constexpr const char* firmwareModuleDirectory = "/opt/korvanta/vrk/FirmwareModules";
#elif VRK_INSTALL_LAYOUT == 2
inline constexpr const char* installDirectory = "/opt/korvanta/lib64/";
inline constexpr const char* featuresLibraryFileName = "libKorvanta_SSDFeatures.so";
inline constexpr const char* firmwareModuleDirectory = "/opt/korvanta/data/";
#else
#error "VRK_INSTALL_LAYOUT must be 1 or 2"
#endif

inline constexpr const char* configurationFileName = "vrk_config.xml";

} // namespace cli::layout
