# Included after project() by the release preset: every executable is linked with debug
# information, which then moves into <exe>.debug beside it; the executable is stripped and keeps a
# link to that file, so a debugger given both finds the symbols of a crash.
foreach(lang C CXX)
  list(APPEND CMAKE_${lang}_LINK_EXECUTABLE
    "${CMAKE_COMMAND} -DIMAGE=<TARGET> -DOBJCOPY=${CMAKE_OBJCOPY} -DOBJDUMP=${CMAKE_OBJDUMP} -P ${CMAKE_CURRENT_LIST_DIR}/SplitDebugInfo.cmake")
endforeach()
