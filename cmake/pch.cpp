// The source each precompiled header set is built with (cmake/precompiled_headers.cmake).
