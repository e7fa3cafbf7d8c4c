# Helpers shared by every component folder.

# tovrel_add_tests(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# Builds one GoogleTest executable and registers each test case with CTest.
# Every test process runs headless with its own temporary HOME (see tests/support).
function(tovrel_add_tests name)
    if(NOT TOVREL_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    # The test bodies themselves build with light optimisation and line tables, in half the time
    # of -O2 -g; the code they test keeps the build's flags. An assertion as the body of an if
    # is no dangling else: the test macros guard their own.
    target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>" -Wno-dangling-else)
    target_link_libraries(${name} PRIVATE TovrelTestSupport ${T_LIBS})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}" TIMEOUT 300)
endfunction()

# tovrel_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(tovrel_add_bench name)
    if(NOT TOVREL_BUILD_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
endfunction()
