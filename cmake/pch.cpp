// The source each precompiled header set is built with (cmake/build_speed.cmake).
