# Fails when a library or the platform layer includes a header of a folder above it. Run as
#   cmake -DROOT=<source folder> [-DEXPECT=<list>] -P CheckLayers.cmake
# Each finding reads "<file>: <included header>". With EXPECT the script passes exactly when
# the findings are that list (the check's own test).
#
# Layers, lowest first. A folder may include its own headers, those of lower layers and the
# test support (tests/). Folders of one layer do not include each other. The programs stand
# above every library and are not checked.
set(_layer_Platform 0)
set(_layer_Glimra 1)
set(_layer_Mirvane 2)
set(_layer_Quenta 3)
set(_layer_NewNameTable 4)
set(_layer_Druve 4)
set(_layer_Lomdex 5)
set(_layer_Perivo 6)
set(_layer_Tovrel 7)
set(_layer_Email 7)
set(_layer_Sorvik 7)
set(_checked Platform Glimra Mirvane Quenta NewNameTable Druve Lomdex Perivo)

if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()

set(_findings "")
foreach(_folder IN LISTS _checked)
    file(GLOB_RECURSE _files RELATIVE ${ROOT} ${ROOT}/${_folder}/*.h ${ROOT}/${_folder}/*.cpp)
    foreach(_file IN LISTS _files)
        file(STRINGS ${ROOT}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z]+/")
        foreach(_line IN LISTS _includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" _header "${_line}")
            string(REGEX REPLACE "/.*$" "" _top "${_header}")
            if(_top STREQUAL _folder OR NOT DEFINED _layer_${_top})
                continue()
            endif()
            if(NOT _layer_${_top} LESS _layer_${_folder})
                list(APPEND _findings "${_file}: ${_header}")
            endif()
        endforeach()
    endforeach()
endforeach()

list(SORT _findings)
if(DEFINED EXPECT)
    set(_expected ${EXPECT})
    list(SORT _expected)
    if(NOT _findings STREQUAL _expected)
        string(REPLACE ";" "\n  " _got "${_findings}")
        string(REPLACE ";" "\n  " _want "${_expected}")
        message(FATAL_ERROR "found:\n  ${_got}\nexpected:\n  ${_want}")
    endif()
    return()
endif()
if(_findings)
    string(REPLACE ";" "\n  " _text "${_findings}")
    message(FATAL_ERROR "headers of a higher layer included:\n  ${_text}")
endif()
