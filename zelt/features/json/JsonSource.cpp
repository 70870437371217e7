// Boost.JSON compiled into this library once, header-only: the program gains no shared library.
#include <boost/json/src.hpp>
