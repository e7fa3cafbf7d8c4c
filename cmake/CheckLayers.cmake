# Fails when a library or the platform layer includes a header of a folder above it, or when a
# folder includes one that a rule keeps it from. Run as
#   cmake -DROOT=<source folder> [-DRULES=<list>] [-DEXPECT=<list>] -P CheckLayers.cmake
# A rule "<folder>: <folder> <folder>…" keeps the code under the first folder from including
# headers under the others (used inside a program, e.g. "Tovrel/panels: Tovrel/main"); its
# tests/ and bench/ start the program through its start-up and are left out. A rule
# "<folder>/*: …" holds for each folder directly under <folder> but the kept ones (e.g.
# "Tovrel/*: Tovrel/main": no folder of the shell but main/ includes main/). A kept folder inside
# the first one is left out of it ("Quenta: Quenta/windows": the library's logic includes
# nothing of its windows, which include each other).
# Each finding reads "<file>: <included header>"; a relative include ("../x/y.h") is resolved
# from the including file's folder, and the finding names it as written, then as resolved. With
# EXPECT the script passes exactly when the findings are that list (the check's own test).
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

# The headers the sources under folder include, as "<file>|<header>|<written>": header is the
# path from ROOT (a relative include resolved from the file's folder; one that climbs out of
# ROOT is left out), written the include as it stands.
function(_includes_under folder out)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    set(found "")
    foreach(file IN LISTS files)
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*([<\"][A-Za-z]+/|\"\\.)")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" written "${line}")
            set(header "${written}")
            if(written MATCHES "^\\.")
                get_filename_component(dir ${file} DIRECTORY)
                cmake_path(ABSOLUTE_PATH written BASE_DIRECTORY ${ROOT}/${dir} NORMALIZE OUTPUT_VARIABLE header)
                cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${ROOT})
                if(header MATCHES "^\\.\\./")
                    continue()
                endif()
            endif()
            list(APPEND found "${file}|${header}|${written}")
        endforeach()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# "<file>: <header>", or "<file>: <written> (<header>)" for a relative include.
function(_finding entry out)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 header)
    list(GET parts 2 written)
    if(written STREQUAL header)
        set(${out} "${file}: ${header}" PARENT_SCOPE)
    else()
        set(${out} "${file}: ${written} (${header})" PARENT_SCOPE)
    endif()
endfunction()

set(_findings "")
foreach(_folder IN LISTS _checked)
    _includes_under(${_folder} _entries)
    foreach(_entry IN LISTS _entries)
        string(REGEX REPLACE "^[^|]*\\|([^|/]*)/.*$" "\\1" _top "${_entry}")
        if(_top STREQUAL _folder OR NOT DEFINED _layer_${_top})
            continue()
        endif()
        if(NOT _layer_${_top} LESS _layer_${_folder})
            _finding("${_entry}" _text)
            list(APPEND _findings "${_text}")
        endif()
    endforeach()
endforeach()

# The findings of one folder under one rule: its includes of the kept folders' headers.
function(_rule_findings from kept out)
    set(found "")
    _includes_under(${from} entries)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^${from}/([^|]*/)?(tests|bench)/")
            continue()
        endif()
        # A kept folder inside the folder holds its own code, which the rule does not look at.
        set(inside FALSE)
        foreach(to IN LISTS kept)
            if(entry MATCHES "^${to}/")
                set(inside TRUE)
            endif()
        endforeach()
        if(inside)
            continue()
        endif()
        foreach(to IN LISTS kept)
            if(entry MATCHES "^[^|]*\\|${to}/")
                _finding("${entry}" text)
                list(APPEND found "${text}")
            endif()
        endforeach()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The rules arrive with their separators escaped (one command-line argument).
set(_rules ${RULES})
foreach(_rule IN LISTS _rules)
    if(NOT _rule MATCHES "^[ \t]*([^ \t:]+):(([ \t]+[^ \t:]+)+)[ \t]*$")
        message(FATAL_ERROR "a rule reads \"<folder>: <folder> <folder>…\", not \"${_rule}\"")
    endif()
    set(_from ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" _kept)
    string(REGEX REPLACE "[ \t]+" ";" _kept "${_kept}")
    # "<folder>/*": each folder directly under it but the kept ones themselves.
    set(_froms ${_from})
    if(_from MATCHES "^(.+)/\\*$")
        set(_parent ${CMAKE_MATCH_1})
        file(GLOB _children LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/${_parent}/*)
        set(_froms "")
        foreach(_child IN LISTS _children)
            list(FIND _kept ${_child} _at)
            if(IS_DIRECTORY ${ROOT}/${_child} AND _at EQUAL -1)
                list(APPEND _froms ${_child})
            endif()
        endforeach()
    endif()
    foreach(_one IN LISTS _froms)
        _rule_findings(${_one} "${_kept}" _found)
        list(APPEND _findings ${_found})
    endforeach()
endforeach()

# A header two rules keep a folder from is one finding.
list(REMOVE_DUPLICATES _findings)
list(SORT _findings)
include(${CMAKE_CURRENT_LIST_DIR}/CheckFindings.cmake)
tovrel_check_findings("${_findings}" "${_findings}" "headers included across a layer or a rule")
