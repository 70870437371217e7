#pragma once

#include "zelt/core/Log.h"

// ZELT_LOG_AS(error, operation) << "text";
// A record written by a helper on behalf of an operation: its prefix names that operation, as the
// operation's own records do, instead of the helper. The operation hands its own __func__ down
// (as ZELT_LOG and ZELT_TRACE_SCOPE take theirs), so no name is typed by hand; the record keeps
// the pointer, which __func__ allows. Like ZELT_LOG, nothing is built while logging is off.
#define ZELT_LOG_AS(severity, operation)                                                                   \
    for (::zelt::core::log::detail::Record zeltLogRecord_(::zelt::core::log::severity, __FILE__, __LINE__, \
                                                          (operation));                                    \
         zeltLogRecord_.pending(); zeltLogRecord_.flush())                                                 \
    zeltLogRecord_.stream()
