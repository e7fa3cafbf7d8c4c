# tovrel_link_path(<target> <libraries> <out>): how the target reaches one of the libraries
# through what it links, as "<target> > <linked> > … > <library>", or "" when it does not. Linked
# targets are followed through their LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES (a generator
# expression that names one target, such as $<LINK_ONLY:x>, is read as that target); Qt's own
# targets are not followed.
#
# TOVREL_WINDOW_LIBRARIES: what only window targets link: Qt Widgets, the Qt libraries over it,
# and the drawing libraries.
set(TOVREL_WINDOW_LIBRARIES Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt6::WebEngineWidgets Qt6::OpenGLWidgets
    PlatformForms Glimra Mirvane)

function(_tovrel_link_walk target libraries out)
    get_property(_seen GLOBAL PROPERTY _tovrel_link_seen)
    if(target IN_LIST _seen)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY _tovrel_link_seen ${target})
    set(_libs "")
    get_target_property(_imported ${target} IMPORTED)
    if(NOT _imported)
        foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(_these ${target} ${_property})
            if(_these)
                list(APPEND _libs ${_these})
            endif()
        endforeach()
    endif()
    set(_path "")
    foreach(_lib IN LISTS _libs)
        string(REGEX REPLACE "^\\$<[A-Z_]+:([^$<>]+)>$" "\\1" _lib "${_lib}")
        if(_lib IN_LIST libraries)
            set(_path "${target} > ${_lib}")
            break()
        endif()
        if(TARGET ${_lib} AND NOT _lib MATCHES "^Qt[0-9]*::")
            _tovrel_link_walk(${_lib} "${libraries}" _below)
            if(_below)
                set(_path "${target} > ${_below}")
                break()
            endif()
        endif()
    endforeach()
    set(${out} "${_path}" PARENT_SCOPE)
endfunction()

function(tovrel_link_path target libraries out)
    set_property(GLOBAL PROPERTY _tovrel_link_seen "")
    _tovrel_link_walk(${target} "${libraries}" _path)
    set(${out} "${_path}" PARENT_SCOPE)
endfunction()
