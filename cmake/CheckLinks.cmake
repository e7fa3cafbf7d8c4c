# Fails when a logic target links what only window targets link (tovrel_link_path in
# LinkWidgets.cmake, run when the build is configured). Run as
#   cmake -DFOUND=<list> [-DEXPECT=<list>] -P CheckLinks.cmake
# FOUND: each logic target's path to such a library. With EXPECT the script passes exactly when
# the paths are that list (the check's own test).
include(${CMAKE_CURRENT_LIST_DIR}/CheckFindings.cmake)
tovrel_check_findings("${FOUND}" "${FOUND}" "logic targets that link windows or drawing")
