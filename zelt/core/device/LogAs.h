#pragma once

#include "zelt/core/Log.h"

// ZELT_LOG_AS(error, "sendCommand") << "text";
// A record written by a helper on behalf of an operation: its prefix names that operation, as the
// operation's own records do, instead of the helper. Like ZELT_LOG, nothing is built while
// logging is off. The function name must be a literal (the record keeps the pointer).
#define ZELT_LOG_AS(severity, function)                                                                          \
    for (::zelt::core::log::detail::Record zeltLogRecord_(::zelt::core::log::severity, __FILE__, __LINE__,     \
                                                          "" function);                                       \
         zeltLogRecord_.pending(); zeltLogRecord_.flush())                                                       \
    zeltLogRecord_.stream()
